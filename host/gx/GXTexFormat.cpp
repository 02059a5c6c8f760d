// Texture and copy formats: tile addressing, texel packing, the CMPR block
// codec, and whole-level decoding and encoding built on them.
#include "host/gx/GXTexFormat.h"

#include <algorithm>
#include <cstring>

namespace {

// Fields widen to 8 bits by repeating their top bits, and narrow by truncation,
// so narrowing a widened field gives it back.
u8 Widen(u32 v, u32 bits) {
    // Full scale stays full scale: five bits of 31 give 248 | 7 = 255, and 16 gives 128 | 4 = 132.
    // Multiplying four bits by 17 is the same repeat, 0xA becoming 0xAA.
    switch (bits) {
    case 3: return u8(v << 5 | v << 2 | v >> 1);
    case 4: return u8(v * 17);
    case 5: return u8(v << 3 | v >> 2);
    case 6: return u8(v << 2 | v >> 4);
    default: return u8(v);
    }
}
u32 Narrow(u8 v, u32 bits) { return u32(v) >> (8 - bits); }

GXColor Rgb565(u32 raw) {
    return {Widen(raw >> 11 & 31, 5), Widen(raw >> 5 & 63, 6), Widen(raw & 31, 5), 255};
}
u32 Rgb565Of(GXColor c) { return Narrow(c.r, 5) << 11 | Narrow(c.g, 6) << 5 | Narrow(c.b, 5); }

// Alpha takes no part. The largest sum, 3 * 255 * 255 = 195075, fits an int easily.
u32 SquaredDistance(GXColor a, GXColor b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return u32(dr * dr + dg * dg + db * db);
}

// The four colours of a CMPR block from its endpoints.
void CmprPalette(u32 c0, u32 c1, GXColor pal[4]) {
    pal[0] = Rgb565(c0);
    pal[1] = Rgb565(c1);
    // The order of the endpoints is the mode switch: c0 above c1 means four opaque colours,
    // anything else means three colours and a transparent fourth. Swapping them changes the
    // picture, not just the order of the palette.
    if (c0 > c1) {
        // Two thirds and one third, in 16-bit fixed point.
        auto third = [](u8 a, u8 b) { return u8((43691u * a + 21845u * b) >> 16); };
        // The weights add up to 65536, so equal endpoints come back unchanged. Endpoints of 255
        // and 0 give 170 here and, by truncation, 84 below.
        pal[2] = {third(pal[0].r, pal[1].r), third(pal[0].g, pal[1].g), third(pal[0].b, pal[1].b), 255};
        pal[3] = {third(pal[1].r, pal[0].r), third(pal[1].g, pal[0].g), third(pal[1].b, pal[0].b), 255};
    } else {
        pal[2] = {u8((pal[0].r + pal[1].r) / 2), u8((pal[0].g + pal[1].g) / 2), u8((pal[0].b + pal[1].b) / 2), 255};
        pal[3] = {0, 0, 0, 0};
    }
}

}  // namespace

// The values are tile width, tile height, bytes per tile and bits per texel, and they must agree:
// 8 * 8 texels of 4 bits are 32 bytes. An 8 by 8 CMPR tile holds four blocks of 8 bytes. Any
// format not listed is treated as 16-bit.
GXHostTexLayout GXHostLayoutOf(u32 format) {
    switch (format) {
    case GX_TF_I4: case GX_TF_C4: case GX_TF_CMPR: case GX_CTF_R4: return {8, 8, 32, 4};
    case GX_TF_I8: case GX_TF_IA4: case GX_TF_C8: case GX_TF_Z8: case GX_CTF_RA4: case GX_CTF_A8:
    case GX_CTF_R8: case GX_CTF_G8: case GX_CTF_B8: return {8, 4, 32, 8};
    case GX_TF_RGBA8: case GX_TF_Z24X8: return {4, 4, 64, 32};
    default: return {4, 4, 32, 16};  // IA8, RGB565, RGB5A3, C14X2, Z16, RA8, RG8, GB8
    }
}

// Both sides round up to whole tiles, so a 10 by 5 RGB565 level takes 3 * 2 tiles of 32 bytes, 192
// in all. A side of zero gives size 0.
u32 GXHostLevelSize(u32 width, u32 height, u32 format) {
    const GXHostTexLayout l = GXHostLayoutOf(format);
    return (width + l.tileWidth - 1) / l.tileWidth * ((height + l.tileHeight - 1) / l.tileHeight) * l.tileBytes;
}

namespace {
// The byte offset of the tile holding texel (x, y), and the texel's index in it.
u32 TileOffset(const GXHostTexLayout& l, u32 width, u32 x, u32 y, u32* within) {
    *within = y % l.tileHeight * l.tileWidth + x % l.tileWidth;
    // The row length also counts a partial last tile. For width 10 in 4 by 4 tiles of 32 bytes,
    // texel (5, 6) is in tile 1 * 3 + 1 = 4, at byte 128, with index 2 * 4 + 1 = 9 inside it.
    return (y / l.tileHeight * ((width + l.tileWidth - 1) / l.tileWidth) + x / l.tileWidth) * l.tileBytes;
}

// Reads the raw texel at `within`, its index inside its tile (row-major).
u32 ReadRawIn(const GXHostTexLayout& l, const u8* tile, u32 within) {
    switch (l.bits) {
    // The even texel of a pair is in the high half of the byte.
    case 4: return within % 2 ? tile[within / 2] & 15 : tile[within / 2] >> 4;
    case 8: return tile[within];
    // 16-bit texels are read in host order, unlike the 32-bit ones below, which are put together
    // byte by byte.
    case 16: {
        u16 v;
        std::memcpy(&v, tile + within * 2, 2);
        return v;
    }
    default: {
        // A 64-byte tile is two halves: pairs of alpha and red first, pairs of green and blue 32
        // bytes later. Texel 3 uses bytes 6, 7, 38 and 39, and the result reads 0xAARRGGBB.
        const u8* p = tile + within * 2;
        return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[32]) << 8 | p[33];
    }
    }
}

u32 ReadRaw(const GXHostTexLayout& l, const void* image, u32 width, u32 x, u32 y) {
    u32 within;
    const u32 tile = TileOffset(l, width, x, y, &within);
    return ReadRawIn(l, static_cast<const u8*>(image) + tile, within);
}
}  // namespace

// Gives the stored bits, not a colour; for C4 and C8 they are a palette index. CMPR texels depend
// on their block's endpoints and are read with GXHostDecodeCmprBlock instead.
u32 GXHostReadTexel(const void* image, u32 width, u32 format, u32 x, u32 y) {
    return ReadRaw(GXHostLayoutOf(format), image, width, x, y);
}

namespace {
// Writes a raw texel at `within`, its index inside its tile (row-major).
[[gnu::always_inline]] inline void WriteRaw(const GXHostTexLayout& l, u8* tile, u32 within, u32 raw) {
    switch (l.bits) {
    case 4: {
        u8& b = tile[within / 2];
        // Two texels share the byte, so the other one's half is kept.
        b = within % 2 ? u8((b & 0xF0) | (raw & 15)) : u8((b & 15) | (raw & 15) << 4);
        break;
    }
    case 8: tile[within] = u8(raw); break;
    case 16: {
        const u16 v = u16(raw);
        std::memcpy(tile + within * 2, &v, 2);
        break;
    }
    default: {
        u8* p = tile + within * 2;
        // The exact mirror of ReadRawIn's split halves; change both together.
        p[0] = u8(raw >> 24), p[1] = u8(raw >> 16), p[32] = u8(raw >> 8), p[33] = u8(raw);
    }
    }
}
}  // namespace

void GXHostWriteTexel(void* image, u32 width, u32 format, u32 x, u32 y, u32 raw) {
    const GXHostTexLayout l = GXHostLayoutOf(format);
    u32 within;
    const u32 tile = TileOffset(l, width, x, y, &within);
    WriteRaw(l, static_cast<u8*>(image) + tile, within, raw);
}

namespace {
// GXHostUnpack, inlined where the format is known.
[[gnu::always_inline]] inline GXColor Unpack(u32 format, u32 raw) {
    // Intensity formats without alpha copy the intensity into alpha too. Indexed formats fall to
    // the default and give transparent black, since they need a palette.
    switch (format) {
    case GX_TF_I4: { const u8 i = Widen(raw & 15, 4); return {i, i, i, i}; }
    case GX_TF_I8: case GX_CTF_R8: { const u8 i = u8(raw); return {i, i, i, i}; }
    case GX_TF_IA4: { const u8 i = Widen(raw & 15, 4); return {i, i, i, Widen(raw >> 4 & 15, 4)}; }
    case GX_TF_IA8: case GX_CTF_RA8: { const u8 i = u8(raw); return {i, i, i, u8(raw >> 8)}; }
    case GX_TF_RGB565: return Rgb565(raw);
    case GX_TF_RGB5A3:
        // The top bit picks the form: set, it is opaque with five bits a channel; clear, it has
        // three bits of alpha and four a channel. 0xFFFF and 0x7FFF both unpack to opaque white.
        if (raw & 0x8000) return {Widen(raw >> 10 & 31, 5), Widen(raw >> 5 & 31, 5), Widen(raw & 31, 5), 255};
        return {Widen(raw >> 8 & 15, 4), Widen(raw >> 4 & 15, 4), Widen(raw & 15, 4), Widen(raw >> 12 & 7, 3)};
    case GX_TF_RGBA8: case GX_TF_Z24X8: return {u8(raw >> 16), u8(raw >> 8), u8(raw), u8(raw >> 24)};
    default: return {0, 0, 0, 0};
    }
}
}  // namespace

GXColor GXHostUnpack(u32 format, u32 raw) { return Unpack(format, raw); }

// Intensity formats take the red channel as it is, which undoes GXHostUnpack, where all channels
// are equal. A format not listed packs to 0.
u32 GXHostPack(u32 format, GXColor c) {
    switch (format) {
    case GX_TF_I4: return Narrow(c.r, 4);
    case GX_TF_I8: case GX_CTF_R8: return c.r;
    case GX_TF_IA4: return Narrow(c.a, 4) << 4 | Narrow(c.r, 4);
    case GX_TF_IA8: case GX_CTF_RA8: return u32(c.a) << 8 | c.r;
    case GX_TF_RGB565: return Rgb565Of(c);
    case GX_TF_RGB5A3:
        // Alpha of 224 and up narrows to 7 and is stored as opaque, which gains a bit for each
        // colour channel; 223 narrows to 6 and takes the form with alpha.
        if (Narrow(c.a, 3) == 7) return 0x8000 | Narrow(c.r, 5) << 10 | Narrow(c.g, 5) << 5 | Narrow(c.b, 5);
        return Narrow(c.a, 3) << 12 | Narrow(c.r, 4) << 8 | Narrow(c.g, 4) << 4 | Narrow(c.b, 4);
    case GX_TF_RGBA8: case GX_TF_Z24X8: return u32(c.a) << 24 | u32(c.r) << 16 | u32(c.g) << 8 | c.b;
    default: return 0;
    }
}

u32 GXHostTlutTexFormat(u32 tlutFormat) {
    switch (tlutFormat) {
    case GX_TL_IA8: return GX_TF_IA8;
    case GX_TL_RGB565: return GX_TF_RGB565;
    default: return GX_TF_RGB5A3;
    }
}

// The weights sum to 256 and 128 rounds, so white stays 255 and the result cannot overflow a byte.
u8 GXHostLuminance(GXColor c) { return u8((77u * c.r + 150u * c.g + 29u * c.b + 128) >> 8); }

// Coordinates count 4 by 4 blocks, and each tile holds two rows of two blocks. At width 16, block
// (3, 1) is in tile 1, lower right: 32 + 16 + 8 = 56.
u32 GXHostCmprBlockOffset(u32 width, u32 blockX, u32 blockY) {
    const u32 tilesPerRow = (width + 7) / 8;
    return (blockY / 2 * tilesPerRow + blockX / 2) * 32 + blockY % 2 * 16 + blockX % 2 * 8;
}

void GXHostDecodeCmprBlock(const u8* block, GXColor out[16]) {
    GXColor pal[4];
    // The endpoints are stored high byte first, whatever the host's order.
    CmprPalette(u32(block[0]) << 8 | block[1], u32(block[2]) << 8 | block[3], pal);
    // Each row of four texels is one byte, the leftmost texel in the top two bits. Texel 5 comes
    // from byte 5, shifted right by 4.
    for (u32 k = 0; k < 16; ++k) out[k] = pal[block[4 + k / 4] >> (6 - 2 * (k % 4)) & 3];
}

void GXHostEncodeCmprBlock(const GXColor in[16], u8* block) {
    u32 hi = 0, lo = 0xFFFF;
    bool transparent = false;
    for (u32 k = 0; k < 16; ++k) {
        const u32 c = Rgb565Of(in[k]);
        // The endpoints are the largest and smallest packed values, so red, in the top bits,
        // weighs most in the choice.
        hi = std::max(hi, c), lo = std::min(lo, c);
        transparent |= in[k].a < 128;
    }
    // Three colours (c0 <= c1) when some texel is transparent or all are alike.
    const u32 c0 = transparent ? lo : hi, c1 = transparent ? hi : lo;
    GXColor pal[4];
    CmprPalette(c0, c1, pal);
    // In three-colour mode entry 3 decodes as transparent, so an opaque texel must not be matched
    // against it.
    const u32 choices = c0 > c1 ? 4 : 3;
    block[0] = u8(c0 >> 8), block[1] = u8(c0), block[2] = u8(c1 >> 8), block[3] = u8(c1);
    for (u32 row = 0; row < 4; ++row) {
        u8 bits = 0;
        for (u32 col = 0; col < 4; ++col) {
            const GXColor t = in[row * 4 + col];
            // Entry 3 is the transparent one here, because a transparent texel has already forced
            // c0 <= c1.
            u32 best = 3;
            if (!(transparent && t.a < 128)) {
                best = 0;
                // Only a strictly smaller distance wins, so a tie keeps the lower entry and a
                // block of one colour uses entry 0 throughout.
                for (u32 e = 1; e < choices; ++e)
                    if (SquaredDistance(t, pal[e]) < SquaredDistance(t, pal[best])) best = e;
            }
            bits = u8(bits | best << (6 - 2 * col));
        }
        block[4 + row] = bits;
    }
}

GXColor GXHostPaletteColour(const GXHostPalette& palette, u32 index) {
    // A missing palette and an index past its end both give transparent black.
    if (!palette.data || index >= palette.entries) return {0, 0, 0, 0};
    return GXHostUnpack(GXHostTlutTexFormat(palette.format), palette.data[index]);
}

namespace {
constexpr u32 ANY_FORMAT = ~0u;
// A tiled image of a format other than CMPR decoded tile by tile, in the
// order the tiles lie in memory; FORMAT is `format`, or ANY_FORMAT.
template <u32 FORMAT>
void DecodeTiles(const void* image, u32 width, u32 height, u32 format, const GXHostPalette& lookup, GXColor* out) {
    const bool indexed = format == GX_TF_C4 || format == GX_TF_C8;
    const GXHostTexLayout l = GXHostLayoutOf(format);
    // The pointer moves a whole tile with each step of the inner loop, which saves working out an
    // offset per texel but ties the loops to memory order.
    const u8* tile = static_cast<const u8*>(image);
    for (u32 ty = 0; ty < height; ty += l.tileHeight)
        for (u32 tx = 0; tx < width; tx += l.tileWidth, tile += l.tileBytes) {
            // Tiles at the right and bottom edges are cut to the image: at width 10 the third tile
            // of a row gives 2 columns, yet the pointer still steps over all of it.
            const u32 rows = std::min<u32>(l.tileHeight, height - ty), cols = std::min<u32>(l.tileWidth, width - tx);
            for (u32 yy = 0; yy < rows; ++yy)
                for (u32 xx = 0; xx < cols; ++xx) {
                    const u32 raw = ReadRawIn(l, tile, yy * l.tileWidth + xx);
                    GXColor& texel = out[size_t(ty + yy) * width + tx + xx];
                    // FORMAT is known when the template is built, so the direct formats carry no
                    // choice of format per texel.
                    if (FORMAT != ANY_FORMAT) texel = Unpack(FORMAT, raw);
                    else texel = indexed ? GXHostPaletteColour(lookup, raw) : GXHostUnpack(format, raw);
                }
        }
}
}  // namespace

void GXHostDecodeImage(const void* image, u32 width, u32 height, u32 format, const GXHostPalette* palette,
                       GXColor* out) {
    if (format == GX_TF_CMPR) {
        const u8* base = static_cast<const u8*>(image);
        for (u32 by = 0; by < (height + 3) / 4; ++by)
            for (u32 bx = 0; bx < (width + 3) / 4; ++bx) {
                GXColor texels[16];
                GXHostDecodeCmprBlock(base + GXHostCmprBlockOffset(width, bx, by), texels);
                for (u32 k = 0; k < 16; ++k) {
                    const u32 x = bx * 4 + k % 4, y = by * 4 + k / 4;
                    // Blocks may reach past the edge, and `out` holds just width * height texels.
                    if (x < width && y < height) out[y * width + x] = texels[k];
                }
            }
        return;
    }
    // Without a palette an indexed image decodes to transparent black rather than failing.
    const GXHostPalette none = {nullptr, 0, GX_TL_RGB5A3};
    const GXHostPalette& lookup = palette ? *palette : none;
    // The loop built for each direct format, its texels unpacked inline.
    switch (format) {
    case GX_TF_I4: return DecodeTiles<GX_TF_I4>(image, width, height, format, lookup, out);
    case GX_TF_I8: return DecodeTiles<GX_TF_I8>(image, width, height, format, lookup, out);
    case GX_TF_IA4: return DecodeTiles<GX_TF_IA4>(image, width, height, format, lookup, out);
    case GX_TF_IA8: return DecodeTiles<GX_TF_IA8>(image, width, height, format, lookup, out);
    case GX_TF_RGB565: return DecodeTiles<GX_TF_RGB565>(image, width, height, format, lookup, out);
    case GX_TF_RGB5A3: return DecodeTiles<GX_TF_RGB5A3>(image, width, height, format, lookup, out);
    case GX_TF_RGBA8: return DecodeTiles<GX_TF_RGBA8>(image, width, height, format, lookup, out);
    // C4 and C8 arrive here, because they need the palette lookup at run time.
    default: return DecodeTiles<ANY_FORMAT>(image, width, height, format, lookup, out);
    }
}

void GXHostEncodeImage(const GXColor* in, u32 width, u32 height, u32 format, void* out) {
    // Padding is never written below, so it is cleared first. A 4 by 4 CMPR image fills 8 bytes of
    // its 32-byte tile and the other 24 stay zero.
    std::memset(out, 0, GXHostLevelSize(width, height, format));
    if (format == GX_TF_CMPR) {
        for (u32 by = 0; by < (height + 3) / 4; ++by)
            for (u32 bx = 0; bx < (width + 3) / 4; ++bx) {
                // Texels past the edge repeat the edge, so they do not pull the endpoints.
                GXColor texels[16];
                for (u32 k = 0; k < 16; ++k) {
                    const u32 x = std::min(bx * 4 + k % 4, width - 1), y = std::min(by * 4 + k / 4, height - 1);
                    texels[k] = in[y * width + x];
                }
                GXHostEncodeCmprBlock(texels, static_cast<u8*>(out) + GXHostCmprBlockOffset(width, bx, by));
            }
        return;
    }
    // Formats that GXHostPack does not list, the indexed ones among them, come out as all zeros.
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) GXHostWriteTexel(out, width, format, x, y, GXHostPack(format, in[y * width + x]));
}

namespace {
// Encodes tile by tile, in the order the tiles lie in memory, the raw texel
// `texel(at)` gives for each pixel of the image; texels beyond the image's
// edge are left as they are.
// (Specialised by the texel's bits, so that each format's loop writes its
// texels without deciding how.)
template <u32 BITS, typename Texel>
void EncodeTilesOf(const GXHostTexLayout& l, u32 width, u32 height, u8* image, Texel texel) {
    // Making the texel size a constant in this copy lets the inlined WriteRaw settle its switch
    // once instead of for each texel.
    const GXHostTexLayout fixed = {l.tileWidth, l.tileHeight, l.tileBytes, u8(BITS)};
    u8* tile = image;
    for (u32 ty = 0; ty < height; ty += l.tileHeight)
        for (u32 tx = 0; tx < width; tx += l.tileWidth, tile += l.tileBytes) {
            const u32 rows = std::min<u32>(l.tileHeight, height - ty), cols = std::min<u32>(l.tileWidth, width - tx);
            for (u32 yy = 0; yy < rows; ++yy) {
                // `at` is the pixel's index in the untiled image, the only thing the callback
                // gets, so one loop serves both colour and depth sources.
                const size_t at = size_t(ty + yy) * width + tx;
                for (u32 xx = 0; xx < cols; ++xx) WriteRaw(fixed, tile, yy * l.tileWidth + xx, texel(at + xx));
            }
        }
}
template <typename Texel>
void EncodeTiles(const GXHostTexLayout& l, u32 width, u32 height, u8* image, Texel texel) {
    switch (l.bits) {
    case 8: return EncodeTilesOf<8>(l, width, height, image, texel);
    case 16: return EncodeTilesOf<16>(l, width, height, image, texel);
    case 32: return EncodeTilesOf<32>(l, width, height, image, texel);
    default: return EncodeTilesOf<4>(l, width, height, image, texel);
    }
}
}  // namespace

// Returns false for a format it does not encode, or for Z24X8 without depth, before touching
// `out`. Z24X8 reads only `depth`, and the others only `colour`.
bool GXHostEncodeCopy(const GXColor* colour, const u32* depth, u32 width, u32 height, u32 format, void* out) {
    switch (format) {
    case GX_TF_RGBA8: case GX_TF_RGB565: case GX_TF_RGB5A3: case GX_TF_I8: case GX_CTF_R8: case GX_CTF_RA8: break;
    case GX_TF_Z24X8:
        if (!depth) return false;
        break;
    default: return false;
    }
    std::memset(out, 0, GXHostLevelSize(width, height, format));
    const GXHostTexLayout l = GXHostLayoutOf(format);
    u8* image = static_cast<u8*>(out);
    switch (format) {
    case GX_TF_Z24X8:
        // The top byte is set to 0xFF and the low 24 bits hold the depth, so unpacking gives alpha
        // 255 with the depth's high byte in red.
        EncodeTiles(l, width, height, image, [&](size_t at) { return 0xFF000000u | (depth[at] & 0xFFFFFF); });
        break;
    case GX_TF_RGB565: EncodeTiles(l, width, height, image, [&](size_t at) { return Rgb565Of(colour[at]); }); break;
    // An I8 copy stores luminance, where GXHostPack would take red: pure red becomes 77 here and
    // 255 there.
    case GX_TF_I8: EncodeTiles(l, width, height, image, [&](size_t at) { return u32(GXHostLuminance(colour[at])); }); break;
    case GX_TF_RGBA8: EncodeTiles(l, width, height, image, [&](size_t at) { return GXHostPack(GX_TF_RGBA8, colour[at]); }); break;
    case GX_TF_RGB5A3: EncodeTiles(l, width, height, image, [&](size_t at) { return GXHostPack(GX_TF_RGB5A3, colour[at]); }); break;
    case GX_CTF_R8: EncodeTiles(l, width, height, image, [&](size_t at) { return u32(colour[at].r); }); break;
    // The first switch lets only GX_CTF_RA8 get this far, so a format added there needs its own
    // case here.
    default: EncodeTiles(l, width, height, image, [&](size_t at) { return GXHostPack(GX_CTF_RA8, colour[at]); });
    }
    return true;
}
