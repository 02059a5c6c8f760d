// The head of the save banner file.
#include <cstddef>
#include <cstring>

#include "host/nand/NAND.h"

namespace {

// Builds the banner head by clearing it and storing each number byte-swapped, which gives
// big-endian on a little-endian host.
u32 BigWord(u32 v)
{
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

u16 BigHalf(u16 v) { return static_cast<u16>((v << 8) | (v >> 8)); }

void PutComment(u16* out, const char16_t* text)
{
    // Stops after index 30, so the last unit keeps the zero from the earlier memset; null text
    // leaves the line empty.
    for (u32 i = 0; text && text[i] && i + 1 < NAND_BANNER_COMMENT_MAX; ++i) out[i] = BigHalf(text[i]);
}

}  // namespace

void NANDInitBanner(NANDBanner* banner, u32 flag, const char16_t* title, const char16_t* comment)
{
    if (!banner) return;
    std::memset(banner, 0, offsetof(NANDBanner, bannerTexture));
    banner->signature = BigWord(NAND_BANNER_SIGNATURE);
    banner->flag = BigWord(flag);
    PutComment(banner->comment[0], title);
    PutComment(banner->comment[1], comment);
}
