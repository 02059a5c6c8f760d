// Pieces the DXT encoder and decoder share: the pixel, colour conversion,
// palettes and the console's tiled block placement.
#pragma once

#include <cstdint>

namespace qxdxtblock {

// One pixel in memory order; as a 32-bit value a<<24 | r<<16 | g<<8 | b.
struct ARGB {
    uint8_t a, r, g, b;
};

inline uint32_t Value(ARGB p) { return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b; }

// Truncates to RGB565, without rounding.
inline uint32_t c8to5(uint32_t rgb888) { return ((rgb888 >> 8) & 0xF800) | ((rgb888 >> 5) & 0x7E0) | ((rgb888 >> 3) & 0x1F); }

// Expands RGB565 by bit replication, alpha 255.
inline ARGB c5to8(uint32_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return {255, uint8_t(r * 8 + r / 4), uint8_t(g * 4 + g / 16), uint8_t(b * 8 + b / 4)};
}

// Two thirds of the first plus one third of the second, in 16-bit fixed point.
inline uint8_t TwoThirds(uint32_t ch0, uint32_t ch1) { return uint8_t((43691 * ch0 + 21845 * ch1) >> 16); }

// The four palette entries of two endpoints: four-colour mode interpolates
// thirds; three-colour mode has the floor average and transparent black.
inline void BuildPalette(uint32_t c0, uint32_t c1, bool fourColour, ARGB palette[4])
{
    const ARGB e0 = c5to8(c0), e1 = c5to8(c1);
    palette[0] = e0;
    palette[1] = e1;
    if (fourColour) {
        palette[2] = {255, TwoThirds(e0.r, e1.r), TwoThirds(e0.g, e1.g), TwoThirds(e0.b, e1.b)};
        palette[3] = {255, TwoThirds(e1.r, e0.r), TwoThirds(e1.g, e0.g), TwoThirds(e1.b, e0.b)};
    } else {
        palette[2] = {255, uint8_t((e0.r + e1.r) / 2), uint8_t((e0.g + e1.g) / 2), uint8_t((e0.b + e1.b) / 2)};
        palette[3] = {0, 0, 0, 0};
    }
}

// Byte offset of block i in a console CMPR texture of `blocksPerRow` blocks
// (even) per row: 8x8-pixel tiles of four blocks, tiles row-major.
inline uint32_t WiiBlockOffset(uint32_t i, uint32_t blocksPerRow)
{
    const uint32_t bx = i % blocksPerRow, by = i / blocksPerRow;
    return (by / 2) * blocksPerRow * 16 + (bx / 2) * 32 + (by % 2) * 16 + (bx % 2) * 8;
}

// Swaps the two bytes of each 16-bit half of the 32-bit word at `p`.
inline void SwapOne(uint8_t* p)
{
    const uint8_t t0 = p[0], t2 = p[2];
    p[0] = p[1];
    p[1] = t0;
    p[2] = p[3];
    p[3] = t2;
}
inline void unSwapOne(uint8_t* p) { SwapOne(p); }

}  // namespace qxdxtblock
