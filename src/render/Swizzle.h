// Linear 32-bit images to the graphics processor's tiled RGBA8 layout, for
// lookup textures built at run time (road specular, bloom threshold, paint
// gradient).
#pragma once

#include "host/os/OSTypes.h"

// Scratch memory kept for the whole run once first used.
struct LazyStaticBuffers {
    void* mEnvMapDisplayList = nullptr;  // not used on this platform
    void* mSwizzleCopyBuf = nullptr;     // four rows of the widest image
};
extern LazyStaticBuffers sLazyStatic;

constexpr u32 kSwizzleMaxWidth = 1024;

// Converts an XSize x YSize image of 4-byte pixels (XSize at most 1024, both
// multiples of 4) into 4 x 4 tiles of 64 bytes: the first two bytes of each
// pixel in the first 32, the last two in the second. dest may be src.
void eSwizzle32Bit(void* dest, const void* src, u32 XSize, u32 YSize);

// A one-row image (XSize at most 1024, a multiple of 4) as one band of tiles,
// the row repeated four times: dest takes XSize x 16 bytes and may be row.
void eSwizzle32BitRow(void* dest, const void* row, u32 XSize);
