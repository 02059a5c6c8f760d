// Texture writer: mip levels, palette building and packing.
#include "lib/GXTextureWriter.h"

#include <algorithm>

#include "host/gx/GXTexFormat.h"

namespace {

// Tells which formats need the luminance step in Stored. GXTextureWrite's image format and the
// palette's entry format are both tested here.
bool IsIntensity(u32 format) {
    return format == GX_TF_I4 || format == GX_TF_I8 || format == GX_TF_IA4 || format == GX_TF_IA8;
}

// The colour a format stores: intensity formats keep the luminance in red.
GXColor Stored(u32 format, GXColor c) {
    // Alpha is left as it is, because IA4 and IA8 store it beside the luminance.
    if (IsIntensity(format)) c.r = GXHostLuminance(c);
    return c;
}

// Averages 2 x 2 boxes. A 5 x 1 image becomes 2 x 1: column 1 averages source columns 2 and 3, and
// column 4 is dropped.
std::vector<GXColor> HalfSize(const std::vector<GXColor>& src, u32 w, u32 h) {
    const u32 nw = std::max<u32>(w / 2, 1), nh = std::max<u32>(h / 2, 1);
    std::vector<GXColor> out(nw * nh);
    for (u32 y = 0; y < nh; ++y)
        for (u32 x = 0; x < nw; ++x) {
            u32 sum[4] = {};
            for (u32 k = 0; k < 4; ++k) {
                // The low bit of k steps in x, the high bit in y. The clamps matter once a side is
                // 1: the same texel is then read twice, so the divisor stays 4.
                const GXColor c = src[std::min(2 * y + k / 2, h - 1) * w + std::min(2 * x + k % 2, w - 1)];
                sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
            }
            // Adding 2 rounds to nearest. Four times 255 gives 1022 / 4 = 255, so the result still
            // fits a byte.
            out[y * nw + x] = {u8((sum[0] + 2) / 4), u8((sum[1] + 2) / 4), u8((sum[2] + 2) / 4), u8((sum[3] + 2) / 4)};
        }
    return out;
}

u32 Distance(GXColor a, GXColor b) {
    const int d[4] = {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    return u32(d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
}

// Palette entries from the level's texels, first met first.
std::vector<u16> BuildPalette(const std::vector<GXColor>& texels, u32 size, u32 entryFormat) {
    std::vector<u16> palette;
    for (const GXColor& c : texels) {
        // Entries are compared after packing, so colours that differ only in bits the entry format
        // drops share one slot.
        const u16 e = u16(GXHostPack(entryFormat, Stored(entryFormat, c)));
        if (palette.size() < size && std::find(palette.begin(), palette.end(), e) == palette.end())
            palette.push_back(e);
    }
    // The palette has its full 16 or 256 entries however few colours were met.
    palette.resize(size, 0);
    return palette;
}

u32 NearestEntry(const std::vector<u16>& palette, u32 entryFormat, GXColor c) {
    // The colour goes through the same packing loss as the entries, so one that is in the palette
    // has distance 0. On a tie the lowest index wins.
    const GXColor want = GXHostUnpack(entryFormat, GXHostPack(entryFormat, Stored(entryFormat, c)));
    u32 best = 0;
    for (u32 i = 1; i < palette.size(); ++i)
        if (Distance(GXHostUnpack(entryFormat, palette[i]), want) < Distance(GXHostUnpack(entryFormat, palette[best]), want))
            best = i;
    return best;
}

}  // namespace

GXTextureData GXTextureWrite(const GXColor* rgba, u32 width, u32 height, u32 format, u32 levels, u32 tlutFormat) {
    GXTextureData out;
    if (width == 0 || height == 0) return out;
    const bool indexed = format == GX_TF_C4 || format == GX_TF_C8;
    const u32 entryFormat = GXHostTlutTexFormat(tlutFormat);
    std::vector<GXColor> level(rgba, rgba + width * height);
    // Built once, from level 0 only; the smaller levels are matched to this same palette.
    if (indexed) out.palette = BuildPalette(level, format == GX_TF_C4 ? 16 : 256, entryFormat);
    u32 w = width, h = height;
    for (u32 n = 0; n < std::max<u32>(levels, 1); ++n) {
        const size_t at = out.image.size();
        out.image.resize(at + GXHostLevelSize(w, h, format));
        // Taken after the resize, which may move the storage.
        u8* dst = out.image.data() + at;
        if (indexed) {
            for (u32 y = 0; y < h; ++y)
                for (u32 x = 0; x < w; ++x)
                    GXHostWriteTexel(dst, w, format, x, y, NearestEntry(out.palette, entryFormat, level[y * w + x]));
        } else {
            // A separate copy, so that the next level is averaged from the full colours and not
            // from luminance values.
            std::vector<GXColor> stored(level.size());
            std::transform(level.begin(), level.end(), stored.begin(), [&](GXColor c) { return Stored(format, c); });
            GXHostEncodeImage(stored.data(), w, h, format, dst);
        }
        // An 8 x 2 image ends after 8 x 2, 4 x 1, 2 x 1 and 1 x 1, even if more levels are asked
        // for.
        if (w == 1 && h == 1) break;
        // HalfSize needs this level's w and h, so they are halved only afterwards.
        level = HalfSize(level, w, h);
        w = std::max<u32>(w / 2, 1), h = std::max<u32>(h / 2, 1);
    }
    return out;
}
