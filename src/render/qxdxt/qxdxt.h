// DXT block codec: 32-bit images to DXT1, DXT3, DXT5, their alpha-only forms
// and DXN, and console-layout DXT1 back to 32-bit tiles. No state: every call
// works on its arguments alone, so it may run on any thread.
#pragma once

#include <cstdint>

// Called inside the codec's loops so that a long compression lets the
// caller's frame loop go on running.
typedef void (*qxcoreloopcallback)();

// `mode` is the format selector (mode & 0x7FF) and these layout bits.
constexpr int32_t QXDXT_NOCOLOR = 0x10;         // the block has no colour part
constexpr int32_t QXDXT_GREEN = 0x80;           // interpolated green-channel part
constexpr int32_t QXDXT_EXPLICITALPHA = 0x100;  // explicit (4-bit) alpha part
constexpr int32_t QXDXT_INTERPALPHA = 0x200;    // interpolated alpha part
constexpr int32_t QXDXT_RED = 0x400;            // interpolated red-channel part
constexpr int32_t QXDXT_SWAP = 0x800;           // swap the bytes of every 16-bit half-word
constexpr int32_t QXDXT_WII = 0x1000;           // console layout

// The six formats' selectors.
constexpr int32_t QXDXT_DXT1 = 0x000;
constexpr int32_t QXDXT_DXT3 = 0x100;
constexpr int32_t QXDXT_DXT3A = 0x110;
constexpr int32_t QXDXT_DXT5 = 0x200;
constexpr int32_t QXDXT_DXT5A = 0x210;
constexpr int32_t QXDXT_DXN = 0x490;

// Encodes `numblocks` blocks. In the linear layout the blocks are a run of one
// block row, `rowbytes` between source rows; in the console layout (DXT1 with
// QXDXT_WII) the source is a tiled RGBA8 texture `rowbytes` / 4 pixels wide
// and the output a tiled CMPR texture. Returns the sum of the colour fitting
// errors, 0 for the formats without colour, -1 (nothing written) for a
// selector that is not one of the six formats.
int32_t qxdxt(void* curOutput, const void* curInput, int32_t rowbytes, uint32_t numblocks, int32_t mode,
              int32_t quality, qxcoreloopcallback coreloopcallback);

// Decodes `numblocks` blocks; the colour part is always read in the console
// layout and each block written as one 64-byte RGBA8 tile. With QXDXT_SWAP
// the input is unswapped in place.
void undxt(void* curOutput, void* curInput, int32_t rowoutbytes, uint32_t numblocks, int32_t mode,
           qxcoreloopcallback coreloopcallback);
