// A texture as the renderer draws it: the record every look-up returns, its
// console-side graphics objects, and the records of a texture pack's index.
// Records live inside loaded chunks and are used in place, so their layouts
// are the file's (pointer slots are 32-bit and patched at load).
#pragma once

#include <cstddef>

#include "core/CoreTypes.h"
#include "host/gx/GXEnum.h"

struct TextureInfo;
class TexturePack;

// Compression types of a texture's image (and of its palette).
enum TextureCompressionType {
    TEXCOMP_DEFAULT = 0,
    TEXCOMP_4BIT = 4,
    TEXCOMP_8BIT = 8,
    TEXCOMP_16BIT = 0x10,
    TEXCOMP_16BIT_1555 = 0x11,
    TEXCOMP_16BIT_565 = 0x12,
    TEXCOMP_16BIT_3555 = 0x13,
    TEXCOMP_24BIT = 0x18,
    TEXCOMP_32BIT = 0x20,
    TEXCOMP_DXT = 0x21,
    TEXCOMP_S3TC = 0x22,
    TEXCOMP_DXTC1 = 0x22,
    TEXCOMP_DXTC3 = 0x24,
    TEXCOMP_DXTC5 = 0x26,
    TEXCOMP_DXTN = 0x27,
    TEXCOMP_I4 = 0x28,
    TEXCOMP_DXTC1_AIR = 0x29,
    TEXCOMP_DXTC1_AIG = 0x2A,
    TEXCOMP_DXTC1_AIB = 0x2B,
    TEXCOMP_IA4 = 0x2C,
    TEXCOMP_I8 = 0x50,
    TEXCOMP_IA8 = 0x58,
    TEXCOMP_8BIT_16 = 0x80,
    TEXCOMP_8BIT_64 = 0x81,
    TEXCOMP_8BIT_IA8 = 0x82,
    TEXCOMP_4BIT_IA8 = 0x83,
    TEXCOMP_4BIT_RGB24_A8 = 0x8C,
    TEXCOMP_8BIT_RGB24_A8 = 0x8D,
    TEXCOMP_4BIT_RGB16_A8 = 0x8E,
    TEXCOMP_8BIT_RGB16_A8 = 0x8F,
};

// The graphics-library objects built from a texture. The second palette and
// texture object serve only two-palette lightmaps.
struct TextureInfoPlatInfoOBJ {
    GXTlutObj objClut;
    GXTlutObj objClut1;
    GXTexObj obj;
    GXTexObj obj1;
};
static_assert(sizeof(TextureInfoPlatInfoOBJ) == 88);

// The console side of a texture. A pack stores one per texture with only
// `Format` set. Bits 0-27 of `Format`: the graphics texture format; bit 28,
// 29, 30: the texture needs channel-swap table 3, 2, 1 (30 wins over 29, 29
// over 28); bit 31: palette entries are IA8 pairs, else RGB5A3.
struct TextureInfoPlatInfo {
    TextureInfoPlatInfo() : NodeNext(nullptr), NodePrev(nullptr), ImageInfos{}, pActiveBucket(nullptr), Format(0) {}

    // Builds the graphics objects from the texture; 0 when this is null.
    int SetImage(TextureInfo* texture, bool nearest);
    // Palettised: formats C4, C8 and C14X2.
    bool HasClut() const;
    u32 GraphicsFormat() const { return Format & 0x0FFFFFFFu; }

    void* NodeNext;  // list node; not linked by this platform
    void* NodePrev;
    TextureInfoPlatInfoOBJ ImageInfos;
    void* pActiveBucket;
    u32 Format;
};
static_assert(sizeof(TextureInfoPlatInfo) == 104);
static_assert(offsetof(TextureInfoPlatInfo, ImageInfos) == 8 && offsetof(TextureInfoPlatInfo, pActiveBucket) == 96 &&
              offsetof(TextureInfoPlatInfo, Format) == 100);

// The platform half of a texture: its calls work on the record's `PlatInfo`.
struct TextureInfoPlatInterface {
    void SetPlatInfo(TextureInfoPlatInfo* plat);
    // Prepares newly arrived data for the graphics processor.
    void Init(bool nearest);
    void Close() {}
    void UnlockImage(void*) {}
    // Texture-animation frames: the image and palette pointers of a frame.
    void* CreateAnimData();
    void ReleaseAnimData(void* frame);
    void SetAnimData(void* frame);
};

struct TextureInfo : TextureInfoPlatInterface {
    enum { RECORD_HEAD_SIZE = 89, MAX_DEBUG_NAME = 35 };

    // True when the image (and the palette, when it has one) is in memory.
    bool IsLoaded() const { return ImageData != nullptr && (PaletteSize == 0 || PaletteData != nullptr); }
    // Converts the record's numbers from the file's byte order; the files
    // are written in this platform's order, so nothing changes here.
    void EndianSwap() {}
    // Fills a record made by eCreateTextureInfo for a texture built at run time.
    void Setup(const char* name, void* image_data, int image_width, int image_height, int comp_type,
               void* palette_data, int num_palette_entries, int alpha_usage, int alpha_blend, int unused);
    // The fractional texture-coordinate offset of a scrolling texture.
    static float GetScroll(float time, float rate, int scroll_type, float time_step);
    // Bytes a pack's record takes: its head and its name bytes.
    int GetRecordSize() const { return RECORD_HEAD_SIZE + DebugNameSize; }

    TextureInfoPlatInfo* PlatInfo;
    void* NodeNext;  // list node; 0 in the file
    void* NodePrev;
    unsigned int NameHash;
    unsigned int ClassNameHash;
    int ImagePlacement;
    int PalettePlacement;  // -1 when there is no palette
    int ImageSize;
    int PaletteSize;
    int BaseImageSize;
    s16 Width;
    s16 Height;
    s8 ShiftWidth;
    s8 ShiftHeight;
    u8 ImageCompressionType;
    u8 PaletteCompressionType;
    s16 NumPaletteEntries;
    s8 NumMipMapLevels;
    s8 TilableUV;  // bit 0 repeats in S, bit 1 in T
    s8 BiasLevel;
    s8 RenderingOrder;
    s8 ScrollType;  // 0 none, 1 continuous, 2 stepped
    s8 UsedFlag;
    s8 ApplyAlphaSorting;
    s8 AlphaUsageType;
    s8 AlphaBlendType;
    s8 Flags;
    s16 ScrollTimeStep;
    s16 ScrollSpeedS;
    s16 ScrollSpeedT;
    s16 OffsetS;
    s16 OffsetT;
    s16 ScaleS;
    s16 ScaleT;
    s16 Padding;
    TexturePack* pTexturePack;
    void* ImageData;
    void* PaletteData;
    s8 DebugNameSize;  // name bytes that follow, terminator and padding included
    char DebugName[MAX_DEBUG_NAME];
};
static_assert(sizeof(TextureInfo) == 124);
static_assert(offsetof(TextureInfo, PlatInfo) == 0 && offsetof(TextureInfo, NameHash) == 12 &&
              offsetof(TextureInfo, ImagePlacement) == 20 && offsetof(TextureInfo, BaseImageSize) == 36 &&
              offsetof(TextureInfo, Width) == 40 && offsetof(TextureInfo, ShiftWidth) == 44 &&
              offsetof(TextureInfo, NumPaletteEntries) == 48 && offsetof(TextureInfo, NumMipMapLevels) == 50 &&
              offsetof(TextureInfo, Flags) == 59 && offsetof(TextureInfo, ScrollTimeStep) == 60 &&
              offsetof(TextureInfo, ScaleT) == 72 && offsetof(TextureInfo, pTexturePack) == 76 &&
              offsetof(TextureInfo, ImageData) == 80 && offsetof(TextureInfo, PaletteData) == 84 &&
              offsetof(TextureInfo, DebugNameSize) == 88 && offsetof(TextureInfo, DebugName) == 89);

// Name bytes a record of a name of `length` characters stores (terminator and
// padding included), so that records step in whole words.
inline int TextureDebugNameSize(int length) { return ((length + 5) & ~3) - 1; }

// A new run-time texture with its own platform record; nothing else is set.
TextureInfo* eCreateTextureInfo();
void eDestroyTextureInfo(TextureInfo* texture);
