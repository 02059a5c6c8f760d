// Tiling of 32-bit images, one band of four rows at a time through a
// scratch copy, so that an image can be tiled in place.
#include "render/Swizzle.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"

LazyStaticBuffers sLazyStatic;

namespace {
constexpr u32 kCopyBufSize = 4 * kSwizzleMaxWidth * 4;
}

void eSwizzle32Bit(void* dest, const void* src, u32 XSize, u32 YSize)
{
    bAssertMsg(XSize <= kSwizzleMaxWidth, "XSize <= 1024");
    // A row that fills no whole band of four would be left unconverted:
    // one-row lookups go through eSwizzle32BitRow.
    bAssertMsg(XSize % 4 == 0 && YSize % 4 == 0 && YSize != 0, "XSize and YSize multiples of 4");
    if (sLazyStatic.mSwizzleCopyBuf == nullptr) {
        sLazyStatic.mSwizzleCopyBuf = operator new(kCopyBufSize, kMemCategory_Render, "Swizzle copy buffer", 0, 32, 0);
        bAssert(sLazyStatic.mSwizzleCopyBuf != nullptr);
    }
    const u8* in = static_cast<const u8*>(src);
    u8* out = static_cast<u8*>(dest);
    u8* band = static_cast<u8*>(sLazyStatic.mSwizzleCopyBuf);
    const u32 bandBytes = XSize * 16;
    for (u32 y = 0; y + 4 <= YSize; y += 4, in += bandBytes) {
        std::memcpy(band, in, bandBytes);
        for (u32 x = 0; x + 4 <= XSize; x += 4, out += 64) {
            for (u32 r = 0; r < 4; ++r)
                for (u32 p = 0; p < 4; ++p) {
                    const u8* s = band + (r * XSize + x + p) * 4;
                    const u32 at = 2 * (4 * r + p);
                    out[at] = s[0], out[at + 1] = s[1], out[at + 32] = s[2], out[at + 33] = s[3];
                }
            // Each tile leaves the data cache as it is finished.
            DCFlushRangeNoSync(out, 64);
        }
    }
    // The graphics processor reads the tiles next: one sync for them all.
    PPCSync();
}

void eSwizzle32BitRow(void* dest, const void* row, u32 XSize)
{
    // The texture's tiles are four rows high however tall the image: the row
    // is repeated down them, which is also what the sampler reads below it.
    u8* out = static_cast<u8*>(dest);
    const u32 rowBytes = XSize * 4;
    if (out != row) std::memmove(out, row, rowBytes);
    for (u32 r = 1; r < 4; ++r) std::memcpy(out + r * rowBytes, out, rowBytes);
    eSwizzle32Bit(out, out, XSize, 4);
}
