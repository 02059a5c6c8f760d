// DXT decoder. The colour part is always read in the console layout and
// written as a console RGBA8 tile. Alpha, red and green parts of a block
// with a colour part go into the same tile, so a pixel stays whole; without a
// colour part they are written linearly, rows `rowoutbytes` apart, four
// pixels further on for each block.
#include <cstring>

#include "render/qxdxt/qxdxt.h"
#include "render/qxdxt/qxdxtBlock.h"

using namespace qxdxtblock;

namespace {

// Nibble n decodes to n * 17, the even pixel from the low nibble.
void DecodeExplicit(const uint8_t* part, uint8_t values[16])
{
    for (int j = 0; j < 8; ++j) {
        values[2 * j] = uint8_t((part[j] & 0x0F) * 17);
        values[2 * j + 1] = uint8_t((part[j] >> 4) * 17);
    }
}

// Eight interpolated steps when a0 > a1, else six and the two extremes.
void DecodeInterpolated(const uint8_t* part, uint8_t values[16])
{
    const uint32_t a0 = part[0], a1 = part[1];
    uint32_t steps[8] = {a0, a1};
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i) steps[1 + i] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (uint32_t i = 1; i <= 4; ++i) steps[1 + i] = ((5 - i) * a0 + i * a1 + 2) / 5;
        steps[6] = 0;
        steps[7] = 255;
    }
    for (int group = 0; group < 2; ++group) {
        const uint8_t* p = part + 2 + 3 * group;
        const uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
        for (int k = 0; k < 8; ++k) values[group * 8 + k] = uint8_t(steps[(bits >> (3 * k)) & 7]);
    }
}

// One console DXT1 colour part to one 64-byte RGBA8 tile.
void DecodeColour(const uint8_t* part, uint8_t* tile)
{
    const uint32_t c0 = uint32_t(part[0]) << 8 | part[1], c1 = uint32_t(part[2]) << 8 | part[3];
    ARGB palette[4];
    BuildPalette(c0, c1, c1 < c0, palette);
    for (int k = 0; k < 16; ++k) {
        const ARGB p = palette[(part[4 + k / 4] >> (6 - 2 * (k % 4))) & 3];
        tile[2 * k] = p.a, tile[2 * k + 1] = p.r, tile[32 + 2 * k] = p.g, tile[33 + 2 * k] = p.b;
    }
}

void Unswap(uint8_t* part, int32_t mode)
{
    if (mode & QXDXT_SWAP) unSwapOne(part), unSwapOne(part + 4);
}

}  // namespace

void undxt(void* curOutput, void* curInput, int32_t rowoutbytes, uint32_t numblocks, int32_t mode,
           qxcoreloopcallback coreloopcallback)
{
    uint8_t* out = static_cast<uint8_t*>(curOutput);
    uint8_t* in = static_cast<uint8_t*>(curInput);
    const uint32_t perRow = uint32_t(rowoutbytes) / 16;
    const bool colour = (mode & QXDXT_NOCOLOR) == 0;
    for (uint32_t i = 0; i < numblocks; ++i) {
        if (coreloopcallback) coreloopcallback();
        // Byte offsets within a pixel of the linear output.
        uint8_t* linear = out + 16 * i;
        if (!colour)
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 4; ++col) {
                    uint8_t* p = linear + row * rowoutbytes + 4 * col;
                    p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 0;
                }
        struct Part {
            int32_t bit;
            int byteInPixel;  // 0 a, 1 r, 2 g
            uint8_t values[16];
            bool present;
        } parts[3] = {{QXDXT_EXPLICITALPHA | QXDXT_INTERPALPHA, 0, {}, false}, {QXDXT_RED, 1, {}, false},
                      {QXDXT_GREEN, 2, {}, false}};
        for (Part& part : parts) {
            if (!(mode & part.bit)) continue;
            Unswap(in, mode);
            if (part.bit != (QXDXT_EXPLICITALPHA | QXDXT_INTERPALPHA) || (mode & QXDXT_INTERPALPHA))
                DecodeInterpolated(in, part.values);
            else
                DecodeExplicit(in, part.values);
            part.present = true;
            in += 8;
        }
        uint8_t* tile = out + 64 * i;
        if (colour) {
            uint8_t* part = in + WiiBlockOffset(i, perRow);
            Unswap(part, mode);
            DecodeColour(part, tile);
        }
        for (const Part& part : parts) {
            if (!part.present) continue;
            for (int k = 0; k < 16; ++k) {
                uint8_t* p = colour ? tile + (part.byteInPixel < 2 ? 2 * k + part.byteInPixel : 32 + 2 * k)
                                    : linear + (k / 4) * rowoutbytes + 4 * (k % 4) + part.byteInPixel;
                *p = part.values[k];
            }
        }
    }
}
