// The screenshot plug-in: the tool asks for a picture by name; the game marks
// that one is wanted, and the display code later streams the image file to
// the tool as a run of data messages between a start and a finish.
#pragma once

#include "devlink/link/MoskCore.h"

namespace Mosk {

enum ScreenshotFormat : int {
    SCREENSHOTFORMAT_TGA = 0,
    SCREENSHOTFORMAT_BMP = 1,
    SCREENSHOTFORMAT_TIFF = 2,
    SCREENSHOTFORMAT_GIF = 3,
    SCREENSHOTFORMAT_JPG = 4,
};

class ScreenshotPlugin : public Plugin {
public:
    ScreenshotPlugin(ScreenshotFormat format, bool async) : mScreenshotFormat(format), mIsAsync(async) {}
    const char* GetVersion() override { return "2.0.0"; }
    const char* GetName() override { return "Screenshot"; }
    void OnServerEnable() override;
    void OnMessage(int commandId, int payloadLength, MoskMsgReader* reader) override;
    // Makes the picture; the base plug-in has none to make.
    virtual void DoScreenshot() {}

    // Ignored while the plug-in is not enabled or a transfer is under way.
    void TakeScreenshot(const char* name);
    void StartScreenshot();
    void FinishScreenshot();
    // Streams bytes of the image in messages as large as the writer allows,
    // holding the writer so that nothing else lands among them.
    void SendScreenshotData(const void* data, int length);

    ScreenshotFormat mScreenshotFormat;
    bool mIsAsync;
    bool mIsTakingScreenshot = false;
};

}  // namespace Mosk
