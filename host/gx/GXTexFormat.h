// Texture and copy formats: where each texel lies in an image and how its
// bits become a colour. One implementation of every layout, shared by the
// processor's texture fetch, the copy encoders and the texture writer of
// tools/lib (host/gx/README.md describes the layouts).
#pragma once

#include "host/gx/GXEnum.h"

// A layout's tile: its size in texels and bytes, and the bits of one texel.
// RGBA8 and Z24X8 keep a texel's first two bytes in the tile's first 32
// bytes and its last two in the second 32.
struct GXHostTexLayout {
    u8 tileWidth, tileHeight;
    u8 tileBytes;
    u8 bits;
};
GXHostTexLayout GXHostLayoutOf(u32 format);
// Bytes of one level of width x height, rounded up to whole tiles.
u32 GXHostLevelSize(u32 width, u32 height, u32 format);

// A texel's raw value (not CMPR): 4, 8 or 16 bits as stored, RGBA8 and
// Z24X8 as A << 24 | R << 16 | G << 8 | B.
u32 GXHostReadTexel(const void* image, u32 width, u32 format, u32 x, u32 y);
void GXHostWriteTexel(void* image, u32 width, u32 format, u32 x, u32 y, u32 raw);

// A raw texel or palette entry as a colour, and back. Intensity formats
// decode to (I, I, I, I) or (I, I, I, A) and take their intensity from red
// when packing. Palette formats map onto the texel format of the same bits
// (GXHostTlutTexFormat).
GXColor GXHostUnpack(u32 format, u32 raw);
u32 GXHostPack(u32 format, GXColor colour);
u32 GXHostTlutTexFormat(u32 tlutFormat);
// The intensity of a colour: (77 R + 150 G + 29 B + 128) >> 8.
u8 GXHostLuminance(GXColor colour);

// CMPR: 8 x 8 tiles of four 4 x 4 blocks of 8 bytes (top left, top right,
// bottom left, bottom right); a block is two big-endian RGB565 endpoints
// and four row bytes, the left texel's index in the top two bits.
u32 GXHostCmprBlockOffset(u32 width, u32 blockX, u32 blockY);
void GXHostDecodeCmprBlock(const u8* block, GXColor out[16]);
// Endpoints: the largest and smallest RGB565 value among the texels; any
// texel with alpha below 128 makes it a three-colour block with that texel
// transparent; each texel takes the nearest palette colour.
void GXHostEncodeCmprBlock(const GXColor in[16], u8* block);

// A palette for colour-index images: `entries` raw values in host order.
struct GXHostPalette {
    const u16* data;
    u32 entries;
    u32 format;  // GXTlutFmt
};
// An index at or past `entries` reads transparent black.
GXColor GXHostPaletteColour(const GXHostPalette& palette, u32 index);

// One level into width x height colours, row by row.
void GXHostDecodeImage(const void* image, u32 width, u32 height, u32 format, const GXHostPalette* palette,
                       GXColor* out);
// Colours into one level of a direct format (not C4 or C8), padding whole
// tiles with zero bytes.
void GXHostEncodeImage(const GXColor* in, u32 width, u32 height, u32 format, void* out);
// A copy of frame-buffer colours and 24-bit depths (`depth` may be null for
// colour formats) into one of the seven copy formats: RGBA8, RGB565, RGB5A3,
// I8 (luminance), R8 (red, laid out like I8), RA8 (IA8 with red as
// intensity) and Z24X8 (the depth in R, G, B with 0xFF in alpha).
bool GXHostEncodeCopy(const GXColor* colour, const u32* depth, u32 width, u32 height, u32 format, void* out);
