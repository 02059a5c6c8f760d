// Interim: the DXT1 helpers the car stable's pictures use, until the
// renderer's texture codec lands. A plain codec: each 4x4 block keeps the
// darkest and brightest texel of its colour box as its two end colours.
#pragma once

// Fills `size` bytes with white DXT1 blocks.
void SetToWhiteDXT(void* dst, int size);
// Compresses width x height 32-bit texels (r, g, b, a bytes) into DXT1 blocks.
void CompressDXT(void* dst, const void* src, int width, int height);
// Expands DXT1 blocks into width x height 32-bit texels (r, g, b, a bytes).
void UncompressDXT(void* dst, const void* src, int width, int height);
