// Scene set-up shared by the rasteriser's tests and its benchmark: a
// full-screen orthographic view and images encoded from a colour function.
#pragma once

#include <vector>

#include "host/gx/GX.h"
#include "host/gx/GXRaster.h"
#include "host/gx/GXTexFormat.h"
#include "host/gx/MTX.h"

// width x height pixels, one unit a pixel, y down; depths 0 (near) to 1 (far)
// at z 0 to -1; the identity as position and normal matrix 0, the scissor
// the whole frame buffer.
inline void GXFullScreenView(f32 width, f32 height) {
    Mtx44 p;
    C_MTXOrtho(p, 0, height, 0, width, 0, 1);
    GXSetProjection(p, GX_ORTHOGRAPHIC);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadPosMtxImm(identity, GX_PNMTX0);
    GXLoadNrmMtxImm(identity, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetViewport(0, 0, width, height, 0, 1);
    GXSetScissor(0, 0, GX_EFB_WIDTH, GX_EFB_HEIGHT);
}

// An image of colour(x, y) encoded in a texture format.
template <typename F>
void Encode(u8* out, u32 width, u32 height, u32 format, F colour) {
    std::vector<GXColor> texels(width * height);
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) texels[y * width + x] = colour(x, y);
    GXHostEncodeImage(texels.data(), width, height, format, out);
}
