// The high-resolution screenshot, rendered tile by tile through the
// projections and written a strip of tiles at a time.
#include "render/HighResScreenshot.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/hostio/cHIOFile.h"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "platform/input/KeyboardManager.h"
#include "render/FrameSync.h"
#include "render/RenderEngine.h"
#include "render/RenderServices.h"
#include "render/VideoOutput.h"

namespace Rendering {

// Renders an enlarged picture as N by N tiles and writes it to a TGA file. Key actions only set
// the tile count or raise a flag; update, called once a frame, registers the keys the first time
// and runs Take when the flag is up. Take draws a tile, reads it back from the embedded buffer
// into a strip and writes the strip after each row of tiles. The header stores sizes low byte
// first, so a width of 1920 (0x780) becomes 0x80, 0x07.
void MakeTgaHeader(u8 header[kTgaHeaderSize], u16 width, u16 height)
{
    std::memset(header, 0, kTgaHeaderSize);
    header[2] = 2;  // uncompressed true colour
    header[12] = u8(width), header[13] = u8(width >> 8);
    header[14] = u8(height), header[15] = u8(height >> 8);
    header[16] = 24;
    header[17] = 0x28;  // top-left origin
}

namespace {

void RegisterKeys()
{
    using KM = KeyboardManager;
    KM::AddFunction(KM::eKey_PrintScreen, "High-Res Screenshot", HighResScreenshot::take, KM::eKeyboardMode_Rendering);
    // Key actions take no arguments, so each count is baked into its own function. Entry i belongs
    // to keypad key i + 1, which makes the order of this table matter.
    static const struct {
        const char* label;
        bool (*action)();
    } kResolutions[9] = {
        {"High-Res 1X", HighResScreenshot::setResolution<1>}, {"High-Res 2X", HighResScreenshot::setResolution<2>},
        {"High-Res 3X", HighResScreenshot::setResolution<3>}, {"High-Res 4X", HighResScreenshot::setResolution<4>},
        {"High-Res 5X", HighResScreenshot::setResolution<5>}, {"High-Res 6X", HighResScreenshot::setResolution<6>},
        {"High-Res 7X", HighResScreenshot::setResolution<7>}, {"High-Res 8X", HighResScreenshot::setResolution<8>},
        {"High-Res 9X", HighResScreenshot::setResolution<9>},
    };
    for (int i = 0; i < 9; ++i)
        KM::AddFunction(KM::eKey(KM::eKey_Keypad1 + i), kResolutions[i].label, kResolutions[i].action,
                        KM::eKeyboardMode_Rendering);
}

void Take()
{
    // Copied once, so the header, the strip size and the tile loops agree.
    const int n = HighResScreenshot::msNumSubRects;
    const u32 efbW = u32(VideoOutput::efbSizeX()), efbH = u32(VideoOutput::efbSizeY());
    const u32 imageW = efbW * u32(n), imageH = efbH * u32(n);
    // The host's file service places it in its output folder.
    cHIOFile file(kHighResScreenshotName, cHIOFile::kWriteGenName);
    u8 header[kTgaHeaderSize];
    MakeTgaHeader(header, u16(imageW), u16(imageH));
    file.write(header, int(kTgaHeaderSize));
    // One row of tiles at three bytes a pixel, not the whole picture: with 640 by 480 tiles and n
    // = 3, 1920 * 480 * 3 = 2764800 bytes.
    const u32 stripSize = imageW * efbH * 3;
    u8* strip = static_cast<u8*>(operator new(stripSize, kMemCategory_Debug, "High-Res Screenshot", 0));
    bAssert(strip != nullptr);
    FrameSync* sync = FrameSync::instance();
    // Closes the frame the caller has open, as each tile needs its own. The newFrame after the
    // loops opens one again for the caller to end.
    sync->endFrame();
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            sync->newFrame();
            Engine::updateProjections(true, n, n, column, row);
            LayerManager::renderScreenshot();
            // The pixels can be read only once drawing has finished, and before endFrame, whose
            // copy clears the embedded buffer.
            GXDrawDone();
            for (u32 y = 0; y < efbH; ++y)
                for (u32 x = 0; x < efbW; ++x) {
                    u32 argb = 0;
                    GXPeekARGB(u16(x), u16(y), &argb);
                    // With 640-wide tiles and n = 3, pixel x = 0, y = 2 of column 1 lands at (2 *
                    // 1920 + 640) * 3 = 13440.
                    u8* p = strip + ((y * imageW) + u32(column) * efbW + x) * 3;
                    // TGA stores blue, green, red; alpha is dropped.
                    p[0] = u8(argb), p[1] = u8(argb >> 8), p[2] = u8(argb >> 16);
                }
            sync->endFrame();
        }
        file.write(strip, int(stripSize));
    }
    file.CloseFile();
    operator delete(strip);
    sync->newFrame();
    Engine::updateProjections(true, 0, 0, 0, 0);
}

}  // namespace

void HighResScreenshot::update()
{
    if (!msInitialized) {
        RegisterKeys();
        msInitialized = true;
    }
    if (msTakeScreenshot) Take();
    // Cleared after the picture, so a request raised while it was being taken is dropped too.
    msTakeScreenshot = false;
}

}  // namespace Rendering
