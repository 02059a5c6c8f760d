// The JPEG encoder of the development tools: a frame of 8-bit RGBA pixels,
// alpha ignored, to a baseline JPEG file image. The pixels lie either in rows
// top to bottom or as the graphics processor's RGBA8 texture: 4 x 4 tiles of
// 64 bytes, alpha-red pairs then green-blue pairs (what a frame-buffer copy
// holds). Quality runs from 1 to 1000 (tenths of a percent; 500 is middling).
#pragma once

#include "host/os/OSTypes.h"

enum {
    JPEG_ENC_PIXELS_RGBA_ROWS = 0,
    JPEG_ENC_PIXELS_RGBA8_TILES = 6,
};

enum {
    JPEG_ENC_ERROR_ARGUMENT = -1,  // no pixels, a size of 0 or over 0xFFFF, an unknown layout, a quality off the scale
    JPEG_ENC_ERROR_OUTPUT = -2,    // the output buffer is too small
    JPEG_ENC_ERROR_ENCODER = -3,   // the encoder failed
};

// The size in bytes of the encoded frame (at most 0x7FFFFFFF), or a negative error.
s32 JPEGEncGetOutputSize(const u8* rgba, int width, int height, int pixels, int quality);

// Encodes into `out` (`outSize` bytes); 0 with the size in `encodedSize`, or
// a negative error (`encodedSize` then 0).
s32 JPEGEncEncode(const u8* rgba, int width, int height, int pixels, int quality, u8* out, u32 outSize,
                  u32* encodedSize);
