// Texture palette files: a header, a table of images and their pixel data,
// bound in place (offsets become pointers) and turned into texture objects.
#pragma once

#include "host/gx/GX.h"

constexpr u32 TPL_VERSION = 0x0020AF30;

struct TPLHeader {
    u16 height;
    u16 width;
    u32 format;
    u32 data;  // offset in the file, a pointer once bound
    u32 wrapS, wrapT;
    u32 minFilter, magFilter;
    f32 lodBias;
    u8 edgeLODEnable, minLOD, maxLOD, unpacked;
};
static_assert(sizeof(TPLHeader) == 36, "image header is 36 bytes");

struct TPLDescriptor {
    u32 textureHeader;  // offset, a pointer once bound
    u32 clutHeader;     // 0 when the image has no palette
};

struct TPLPalette {
    u32 versionNumber;
    u32 numDescriptors;
    u32 descriptorArray;  // offset, a pointer once bound
};
static_assert(sizeof(TPLPalette) == 12, "palette header is 12 bytes");

// Offset of the pixel data in a one-image file: the headers, rounded up to 64.
constexpr u32 TPL_ONE_IMAGE_DATA_OFFSET = 64;

// Turns the offsets of a loaded file into addresses (once; a file already
// bound is left alone). The file stays where it is.
void TPLBind(TPLPalette* palette);
// The image of entry `id`, or null when there is none.
TPLHeader* TPLGetHeader(TPLPalette* palette, u32 id);
// Fills a texture object with entry `id` of a bound file.
void TPLGetGXTexObjFromPalette(TPLPalette* palette, GXTexObj* obj, u32 id);
