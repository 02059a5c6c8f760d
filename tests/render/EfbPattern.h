// Fills the embedded frame buffer of the host rasteriser (installed here)
// with colour(x, y) and a cleared depth, for tests that copy or read it.
#pragma once

#include <vector>

#include "host/gx/GXHostState.h"
#include "host/gx/GXRaster.h"

template <typename F>
void FillEfbWith(F colour)
{
    GXHostSetBackEnd(GXHostRasteriser());
    std::vector<GXColor> c(GX_EFB_WIDTH * GX_EFB_HEIGHT);
    std::vector<u32> z(GX_EFB_WIDTH * GX_EFB_HEIGHT, 0xFFFFFF);
    for (u32 y = 0; y < GX_EFB_HEIGHT; ++y)
        for (u32 x = 0; x < GX_EFB_WIDTH; ++x) c[y * GX_EFB_WIDTH + x] = colour(x, y);
    GXHostEfbWrite(c.data(), z.data());
}
