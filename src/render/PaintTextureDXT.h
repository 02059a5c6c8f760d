// DXT1 helpers on raw image memory for the car paint and logo pictures: fill
// with white, compress a 32-bit image at paint quality, expand it again. Both
// images are in the console's tiled layout.
#pragma once

// Fills `size` bytes (a multiple of 8) with white DXT1 blocks.
void SetToWhiteDXT(void* dst, int size);
// Compresses width x height RGBA8 texels into DXT1 blocks, keeping the main
// loop alive while it works.
void CompressDXT(void* dst, const void* src, int width, int height);
// Expands DXT1 blocks into width x height RGBA8 texels.
void UncompressDXT(void* dst, const void* src, int width, int height);
