// Writes textures for the graphics processor from linear RGBA images: any
// sampled format, with mip levels, and for colour-index formats a palette
// of IA8 or RGB5A3 entries. It lays texels out with the graphics host's own
// format code, so writer and texture fetch agree.
#pragma once

#include <vector>

#include "host/gx/GXEnum.h"

struct GXTextureData {
    std::vector<u8> image;     // every level, each padded to whole tiles
    std::vector<u16> palette;  // C4: 16 entries, C8: 256, host order; empty otherwise
};

// `levels` counts the image itself: each further level is the 2 x 2 box
// average of the one before (half the size, at least 1), down to 1 x 1 at
// most. Intensity formats store the luminance (GXHostLuminance); CMPR uses
// a simple block encoder; C4 and C8 keep the first 16 or 256 distinct
// palette colours met in level 0, in order, and give every other texel the
// nearest of them.
GXTextureData GXTextureWrite(const GXColor* rgba, u32 width, u32 height, u32 format, u32 levels = 1,
                             u32 tlutFormat = GX_TL_RGB5A3);
