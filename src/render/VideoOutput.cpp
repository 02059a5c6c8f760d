// The video mode from the console's settings: TV format, scan mode, aspect ratio.
#include "render/VideoOutput.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "main/VideoMode.h"

namespace {
// Chooses a GX render mode from the console's settings, adjusts its size and position and hands it
// to VI, all inside the constructor that init runs. The static queries read the stored mode, or a
// default when there is no instance. A second init needs a shutdown first, and shutdown frees the
// object without touching the video hardware.
constexpr u16 kFullVideoWidth = 720;
}

void VideoOutput::init()
{
    bAssert(msInstance == nullptr);
    void* memory = operator new(sizeof(VideoOutput), kMemCategory_Render, "VideoOutput", 0);
    bAssert(memory != nullptr);
    msInstance = new (memory) VideoOutput();
}

void VideoOutput::shutdown()
{
    ::operator delete(msInstance);
    msInstance = nullptr;
}

VideoOutput::VideoOutput()
{
    // Blocks until the system settings can be read; the aspect ratio and 60 Hz queries below
    // depend on them.
    while (SCCheckStatus() != SC_STATUS_READY) {
    }
    // Progressive output needs both the user's setting and a component cable.
    const bool progressive = VIGetScanMode() == VI_PROGRESSIVE && VIGetDTVStatus() != 0;
    mWidescreen = SCGetAspectRatio() == SC_ASPECT_RATIO_16x9;
    u32 format = VIGetTvFormat();
    // A PAL console set to 60 Hz leaves the PAL branch and takes a 480-line mode.
    if (format == VI_PAL && SCGetEuRgb60Mode() == 1) format = VI_EURGB60;

    if (format == VI_PAL) {
        mRenderModeObj = GXPal528IntDf;
        SetVideoMode(MODE_PAL);
        // Only 480 lines are rendered; the copy to the external frame buffer stretches them to
        // 574, about 1.2 times.
        mRenderModeObj.efbHeight = 480;
        mRenderModeObj.xfbHeight = 574;
        mRenderModeObj.viHeight = 574;
        mRenderModeObj.viWidth = mWidescreen ? 704 : 702;
    } else {
        if (format == VI_EURGB60) {
            mRenderModeObj = progressive ? GXEurgb60Hz480ProgSoft : GXEurgb60Hz480IntDf;
            SetVideoMode(MODE_PAL60);
        } else {
            mRenderModeObj = progressive ? GXNtsc480ProgSoft : GXNtsc480IntDf;
            SetVideoMode(MODE_NTSC);
        }
        mRenderModeObj.viWidth = 712;
    }
    mRenderModeObj.viYOrigin = 0;
    // Centres the picture: a width of 712 gives an origin of 4, 704 gives 8 and 702 gives 9.
    mRenderModeObj.viXOrigin = static_cast<u16>((kFullVideoWidth - mRenderModeObj.viWidth) / 2);

    const VIGamma gamma = VIGetDTVStatus() != 0 ? VI_GM_0_9 : VI_GM_1_0;
    VIWaitForRetrace();
    VIConfigure(&mRenderModeObj);
    VISetGamma(gamma);
    VISetBlack(TRUE);  // black until the first frame is shown
    // VI settings are held back until this flush and take effect at a retrace, hence the waits
    // after it.
    VIFlush();
    VIWaitForRetrace();
    VIWaitForRetrace();
}

// Until the video is configured, the console's start-up mode (NTSC
// interlaced, 4:3) answers.
bool VideoOutput::widescreen() { return msInstance != nullptr && msInstance->mWidescreen; }
// The pointer leads into the instance, so it must not be kept past shutdown.
const GXRenderModeObj* VideoOutput::renderMode() { return msInstance != nullptr ? &msInstance->mRenderModeObj : &GXNtsc480IntDf; }
int VideoOutput::efbSizeX() { return renderMode()->fbWidth; }
int VideoOutput::efbSizeY() { return renderMode()->efbHeight; }
