#include "devlink/ZYLWiiScreenshot.h"

#include <cstring>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/MoskInterface.h"
#include "host/gx/GXRenderMode.h"

namespace Mosk {

char screenshotName[32] = {};

namespace {
constexpr int kSourceLineBytes = kScreenshotWidth * 2;
constexpr int kLineBufferSize = kScreenshotLineBytes + 1;

int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void SetLeU16(unsigned char* buffer, unsigned int value)
{
    buffer[0] = static_cast<unsigned char>(value);
    buffer[1] = static_cast<unsigned char>(value >> 8);
}
}  // namespace

void MoskScreenshot::DoScreenshot()
{
    mIsTakingScreenshot = true;
    std::strcpy(screenshotName, "test");
}

void SetLeU32(unsigned char* buffer, unsigned int value)
{
    for (int i = 0; i < 4; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
}

void AddBmpHeader(unsigned char* buffer, int width, int height)
{
    std::memset(buffer, 0, kBmpHeaderSize);
    buffer[0] = 'B';
    buffer[1] = 'M';
    SetLeU32(buffer + 2, static_cast<unsigned int>(width * height * 3 + kBmpHeaderSize));
    SetLeU32(buffer + 10, kBmpHeaderSize);
    SetLeU32(buffer + 14, 40);
    SetLeU32(buffer + 18, static_cast<unsigned int>(width));
    SetLeU32(buffer + 22, static_cast<unsigned int>(height));
    SetLeU16(buffer + 26, 1);
    SetLeU16(buffer + 28, 24);
}

void YUV422To444Line(const unsigned char* source, unsigned char* destination, int count)
{
    const int pairs = (count + 1) / 2;
    for (int p = 0; p < pairs; ++p) {
        const unsigned char* in = source + 4 * p;
        unsigned char* out = destination + 6 * p;
        int cb = in[1], cr = in[3];
        out[0] = in[0];
        out[1] = static_cast<unsigned char>(cb);
        out[2] = static_cast<unsigned char>(cr);
        if (p + 1 < pairs) {
            cb = (cb + in[5]) >> 1;
            cr = (cr + in[7]) >> 1;
        }
        out[3] = in[2];
        out[4] = static_cast<unsigned char>(cb);
        out[5] = static_cast<unsigned char>(cr);
    }
}

void YUV444ToRGBLine(const unsigned char* source, unsigned char* destination, int count)
{
    for (int i = 0; i < count; ++i) {
        const int y = source[3 * i], cb = source[3 * i + 1] - 128, cr = source[3 * i + 2] - 128;
        const int base = 1164 * y - 18624;
        destination[3 * i + 0] = static_cast<unsigned char>(Clamp255((base + 2018 * cb + 500) / 1000));
        destination[3 * i + 1] = static_cast<unsigned char>(Clamp255((base - 813 * cr - 391 * cb + 500) / 1000));
        destination[3 * i + 2] = static_cast<unsigned char>(Clamp255((base + 1596 * cr + 500) / 1000));
    }
}

void TransferScreenshot(const void* frameBuffer)
{
    ScreenshotPlugin* plugin = MoskInterface::GetScreenshotPlugin();
    if (plugin == nullptr) return;
    if (frameBuffer == nullptr) {
        plugin->FinishScreenshot();
        return;
    }
    unsigned char* line = new (kMemCategory_Debug, "ZYLWiiScreenshot", 0) unsigned char[kLineBufferSize];
    if (line == nullptr) return;
    std::memset(line, 0, kLineBufferSize);
    AddBmpHeader(line, kScreenshotWidth, kScreenshotHeight);
    plugin->SendScreenshotData(line, kBmpHeaderSize);
    const unsigned char* source = static_cast<const unsigned char*>(frameBuffer);
    for (int y = kScreenshotHeight - 1; y >= 0; --y) {
        std::memset(line, 0, kLineBufferSize);
        YUV422To444Line(source + y * kSourceLineBytes, line, kScreenshotWidth);
        YUV444ToRGBLine(line, line, kScreenshotWidth);
        plugin->SendScreenshotData(line, kScreenshotLineBytes);
    }
    plugin->FinishScreenshot();
    delete[] line;
}

void MoskScreenShotService(const void* frameBuffer, const GXRenderModeObj* mode)
{
    const bool fits = mode != nullptr && mode->fbWidth == kScreenshotWidth && mode->xfbHeight >= kScreenshotHeight;
    MoskScreenShotService(fits ? frameBuffer : nullptr);
}

void MoskScreenShotService(const void* frameBuffer)
{
    if (screenshotName[0] == 0) return;
    TransferScreenshot(frameBuffer);
    screenshotName[0] = 0;
}

}  // namespace Mosk
