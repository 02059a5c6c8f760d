// The game's screenshots for the developer link: a request only marks that a
// picture is wanted; at the end of the next displayed frame the display code
// hands over the external frame buffer (4:2:2 luma/chroma, 640 x 448), which
// is converted line by line into a 24-bit bottom-up BMP and streamed.
#pragma once

#include "devlink/link/ScreenshotPlugin.h"

struct GXRenderModeObj;

namespace Mosk {

class MoskScreenshot : public ScreenshotPlugin {
public:
    MoskScreenshot(ScreenshotFormat format, bool async) : ScreenshotPlugin(format, async) {}
    void DoScreenshot() override;
    // Set by the first request and kept: from then on the display code offers every frame.
    bool mIsTakingScreenshot = false;
};

constexpr int kScreenshotWidth = 640;
constexpr int kScreenshotHeight = 448;
constexpr int kBmpHeaderSize = 54;
constexpr int kScreenshotLineBytes = kScreenshotWidth * 3;

// The pending picture's name; empty while none is wanted.
extern char screenshotName[32];

// The display code's hook, after the frame has been drawn. A frame buffer
// the mode says is not 640 x 448 or more is not read: the picture then ends
// empty, so that the tool is not left waiting and can ask again.
void MoskScreenShotService(const void* frameBuffer, const GXRenderModeObj* mode);
void MoskScreenShotService(const void* frameBuffer);
void TransferScreenshot(const void* frameBuffer);
void AddBmpHeader(unsigned char* buffer, int width, int height);
void SetLeU32(unsigned char* buffer, unsigned int value);
// Pixels as (Y, Cb, Cr) triples; the second of each pair takes the chroma halfway to the next pair's.
void YUV422To444Line(const unsigned char* source, unsigned char* destination, int count);
// (Y, Cb, Cr) to (B, G, R), in place allowed.
void YUV444ToRGBLine(const unsigned char* source, unsigned char* destination, int count);

}  // namespace Mosk
