// Render modes: how the embedded frame buffer, the external frame buffer
// and the video output are sized, and the copy's sample pattern and
// vertical filter. The five the game chooses from are defined here; their
// sample patterns, filters and origins are our own (host/gx/README.md).
#pragma once

#include "host/os/OSTypes.h"

struct GXRenderModeObj {
    u32 viTVmode;  // VITVMode
    u16 fbWidth;
    u16 efbHeight;
    u16 xfbHeight;
    u16 viXOrigin;
    u16 viYOrigin;
    u16 viWidth;
    u16 viHeight;
    u32 xfbMode;  // VIXFBMode
    u8 fieldRendering;
    u8 aa;
    u8 samplePattern[12][2];
    u8 vfilter[7];
};

extern GXRenderModeObj GXNtsc480IntDf;
extern GXRenderModeObj GXNtsc480ProgSoft;
extern GXRenderModeObj GXEurgb60Hz480IntDf;
extern GXRenderModeObj GXEurgb60Hz480ProgSoft;
extern GXRenderModeObj GXPal528IntDf;
