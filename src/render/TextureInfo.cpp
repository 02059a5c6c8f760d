// Textures built at run time and the scroll of scrolling textures.
#include "render/TextureInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"

namespace {
// Smallest n with 2^n >= size.
s8 ShiftFor(int size)
{
    // A size of 100 gives 7, since 128 is the first power of two to hold it; 1 or less gives 0.
    // The limit of 30 keeps the shift within a signed int.
    s8 n = 0;
    while ((1 << n) < size && n < 30) ++n;
    return n;
}

struct FormatOfType {
    int Type;
    u32 Format;
    int (*Size)(int w, int h);
};

// Setup asserts on a type without a row here, such as TEXCOMP_24BIT. The 4-bit rows round an odd
// width up to whole bytes: 5 x 4 pixels take 3 * 4 = 12 bytes.
const FormatOfType kFormats[] = {
    {TEXCOMP_4BIT, GX_TF_C4, [](int w, int h) { return ((w + 1) / 2) * h; }},
    {TEXCOMP_8BIT, GX_TF_C8, [](int w, int h) { return w * h; }},
    {TEXCOMP_16BIT, GX_TF_RGB5A3, [](int w, int h) { return 2 * w * h; }},
    {TEXCOMP_16BIT_3555, GX_TF_RGB5A3, [](int w, int h) { return 2 * w * h; }},
    {TEXCOMP_16BIT_1555, GX_TF_RGB565, [](int w, int h) { return 2 * w * h; }},
    {TEXCOMP_16BIT_565, GX_TF_RGB565, [](int w, int h) { return 2 * w * h; }},
    {TEXCOMP_32BIT, GX_TF_RGBA8, [](int w, int h) { return 4 * w * h; }},
    {TEXCOMP_DXT, GX_TF_CMPR, [](int w, int h) { return w * h / 2; }},
    {TEXCOMP_DXTC1, GX_TF_CMPR, [](int w, int h) { return w * h / 2; }},
    {TEXCOMP_I4, GX_TF_I4, [](int w, int h) { return ((w + 1) / 2) * h; }},
    {TEXCOMP_IA4, GX_TF_IA4, [](int w, int h) { return w * h; }},
    {TEXCOMP_I8, GX_TF_I8, [](int w, int h) { return w * h; }},
    {TEXCOMP_IA8, GX_TF_IA8, [](int w, int h) { return 2 * w * h; }},
};
}  // namespace

// The image and palette are kept as pointers, not copied, and eDestroyTextureInfo frees neither.
// PlatInfo must be in place first, as eCreateTextureInfo leaves it.
void TextureInfo::Setup(const char* name, void* image_data, int image_width, int image_height, int comp_type,
                        void* palette_data, int num_palette_entries, int alpha_usage, int alpha_blend, int)
{
    bAssert(PlatInfo);
    const FormatOfType* kind = nullptr;
    for (const FormatOfType& f : kFormats)
        if (f.Type == comp_type) kind = &f;
    bAssertMsg(kind != nullptr, "TextureInfo::Setup: unknown compression type %d\n", comp_type);
    ShiftWidth = ShiftFor(image_width);
    ShiftHeight = ShiftFor(image_height);
    PlatInfo->Format = kind->Format;
    const int size = kind->Size(image_width, image_height);

    // The stored name is cut to 34 characters and a terminator, while NameHash below covers the
    // full name, so names that differ only past the cut still hash separately.
    const size_t length = std::min<size_t>(std::strlen(name), MAX_DEBUG_NAME - 1);
    std::memcpy(DebugName, name, length);
    DebugName[length] = '\0';
    // A 5-character name gives 7, making a record of 89 + 7 = 96 bytes; the longest, 34, gives 35,
    // the whole array.
    DebugNameSize = static_cast<s8>(TextureDebugNameSize(static_cast<int>(length)));
    NameHash = bStringHash(name);

    Width = static_cast<s16>(image_width);
    Height = static_cast<s16>(image_height);
    ImagePlacement = PalettePlacement = 0;
    ImageSize = BaseImageSize = size;
    // With a size of 0, IsLoaded asks only for the image, even when a palette was passed.
    PaletteSize = 0;
    ImageCompressionType = static_cast<u8>(comp_type);
    PaletteCompressionType = 0;
    NumPaletteEntries = static_cast<s16>(num_palette_entries);
    NumMipMapLevels = 1;
    AlphaUsageType = static_cast<s8>(alpha_usage);
    AlphaBlendType = static_cast<s8>(alpha_blend);
    ApplyAlphaSorting = RenderingOrder = TilableUV = Flags = ScrollType = 0;
    OffsetS = OffsetT = 0;
    ScaleS = ScaleT = 256;
    pTexturePack = nullptr;
    ImageData = image_data;
    PaletteData = palette_data;
}

float TextureInfo::GetScroll(float time, float rate, int scroll_type, float time_step)
{
    if (scroll_type == 0) return 0.0f;
    // Stepped scrolling counts whole steps, so the rate applies per step: time 5 with step 2 is 2
    // steps, and a rate of 0.25 gives 0.5. The step must not be 0 here.
    if (scroll_type == 2) time = std::trunc(time / time_step);
    const float x = time * rate;
    // Truncation keeps the sign, so a negative rate scrolls backwards: -1.25 gives -0.25.
    return x - std::trunc(x);
}

TextureInfo* eCreateTextureInfo()
{
    void* memory = operator new(sizeof(TextureInfo), kMemCategory_Render, "TextureInfo", 0);
    void* platMemory = operator new(sizeof(TextureInfoPlatInfo), kMemCategory_Render, "TextureInfoPlatInfo", 0);
    bAssert(memory != nullptr && platMemory != nullptr);
    TextureInfo* texture = static_cast<TextureInfo*>(memory);
    texture->SetPlatInfo(new (platMemory) TextureInfoPlatInfo());
    return texture;
}

void eDestroyTextureInfo(TextureInfo* texture)
{
    if (texture == nullptr) return;
    if (texture->PlatInfo != nullptr) {
        // Placement new built this record, so its destructor is called by hand. It goes before the
        // texture, which holds the pointer to it.
        texture->PlatInfo->~TextureInfoPlatInfo();
        operator delete(texture->PlatInfo);
    }
    operator delete(texture);
}
