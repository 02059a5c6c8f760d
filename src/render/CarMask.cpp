// The car mask: region tables, the saved palette and recoloured copies.
#include "render/CarMask.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "render/TextureInfo.h"

// Turns the car mask's palette into a per-region paint switch. InitCarMaskTexture keeps a pointer
// to the mask and saves its untouched palette; CreateCarMaskTexture then makes copies that share
// the image but own their palette. ApplyCarMask and ResetCarMask rewrite a copy's palette, working
// from the saved one, so they need InitCarMaskTexture to have run. The remaining functions
// translate picking pixels to regions, and regions to part slots and back.
const int ALPHA_TO_CAR_MASK[16] = {-1, 0, 3, 1, 8, 2, 11, 6, 4, 7, 9, 5, 10, 12, -1, -1};
// The table is its own inverse: 2 and 6, 3 and 8, and 4 and 9 swap, and the other regions map to
// themselves.
const int MIRROR_CARMASKID[CARMASKID_NUM] = {0, 1, 6, 8, 9, 5, 2, 7, 3, 4, 10, 11, 12};

TextureInfo* MaskTexture = nullptr;
unsigned short MaskPaletteData[16];
int MaskPaletteOrder[16];

namespace {

constexpr int kPaletteBytes = sizeof(MaskPaletteData);

// The low five bits of a palette entry carry its region code.
int EntryRegion(unsigned short entry) { return ALPHA_TO_CAR_MASK[(((entry & 0x1F) * 8) + 4) / 16]; }

// The checks are repeated in the return value, so callers still turn a wrong texture away where an
// assertion does not stop the program.
bool IsMaskTexture(const TextureInfo* pTexture)
{
    bAssertMsg(pTexture, "pTexture");
    if (pTexture == nullptr) return false;
    bAssertMsg(pTexture->ImageCompressionType == TEXCOMP_4BIT, "pTexture->ImageCompressionType == TEXCOMP_4BIT");
    bAssertMsg(pTexture->PaletteData, "pTexture->PaletteData");
    bAssertMsg(pTexture->NumPaletteEntries == 16, "pTexture->NumPaletteEntries == 16");
    return pTexture->ImageCompressionType == TEXCOMP_4BIT && pTexture->PaletteData != nullptr &&
           pTexture->NumPaletteEntries == 16;
}

void Prepare(TextureInfo* pTexture, u16* palette)
{
    // The graphics chip reads main memory, not the CPU cache, so new palette entries must be
    // written back before the texture is set up again.
    DCFlushRange(palette, kPaletteBytes);
    pTexture->Init(false);
}

}  // namespace

void InitCarMaskTexture(TextureInfo* pTexture)
{
    if (!IsMaskTexture(pTexture)) return;
    MaskTexture = pTexture;
    // This copy is the lasting source of the region codes, because ApplyCarMask overwrites them in
    // the palettes it recolours.
    std::memcpy(MaskPaletteData, pTexture->PaletteData, kPaletteBytes);
    for (int e = 0; e < 16; ++e) MaskPaletteOrder[e] = EntryRegion(MaskPaletteData[e]);
}

// The saved palette stays, so existing copies can still be recoloured or reset.
void DeinitCarMaskTexture() { MaskTexture = nullptr; }

TextureInfo* GetCarMaskTexture() { return MaskTexture; }

TextureInfo* CreateCarMaskTexture()
{
    bAssertMsg(MaskTexture, "MaskTexture");
    if (MaskTexture == nullptr) return nullptr;
    auto* palette = static_cast<u16*>(operator new(kPaletteBytes, kMemCategory_Render, "CarMaskPalette", 0, 32, 0));
    bAssert(palette != nullptr);
    if (palette == nullptr) return nullptr;
    std::memcpy(palette, MaskTexture->PaletteData, kPaletteBytes);
    TextureInfo* copy = eCreateTextureInfo();
    // The image is shared, not copied, so the mask's pixels must outlive every copy made here.
    copy->Setup("CAR_MASK", MaskTexture->ImageData, MaskTexture->Width, MaskTexture->Height, TEXCOMP_4BIT, palette, 16,
                MaskTexture->AlphaUsageType, MaskTexture->AlphaBlendType, 0);
    copy->PaletteSize = MaskTexture->PaletteSize;
    copy->PaletteCompressionType = MaskTexture->PaletteCompressionType;
    copy->PlatInfo->Format = MaskTexture->PlatInfo->Format;
    Prepare(copy, palette);
    return copy;
}

// Meant for textures from CreateCarMaskTexture: it frees the palette allocated there and leaves
// the shared image to the mask. The palette pointer is cleared before the record is given back.
void DestroyCarMaskTexture(TextureInfo* pTexture)
{
    if (pTexture == nullptr) return;
    operator delete(pTexture->PaletteData);
    pTexture->PaletteData = nullptr;
    eDestroyTextureInfo(pTexture);
}

void ApplyCarMask(TextureInfo* pTexture, unsigned short mask)
{
    if (!IsMaskTexture(pTexture)) return;
    auto* palette = static_cast<u16*>(pTexture->PaletteData);
    for (int e = 0; e < 16; ++e) {
        // The region comes from the saved palette, since every colour written below has zero in
        // its low five bits and would read back as code 0, no region. A saved entry with low bits
        // 6 gives (6 * 8 + 4) / 16 = 3, the hood.
        const int region = EntryRegion(MaskPaletteData[e]);
        // Entries without a region keep the colour they have.
        if (region == CARMASKID_INVALID) continue;
        // The top bit marks an opaque entry with five bits per channel. With mask 0x0004 (left
        // door), the left door's entry becomes 0xFC00, red, and the right door's, whose mirror is
        // the left, 0x83E0, green.
        unsigned short value = 0x8000;
        if (mask & (1u << region)) value |= 0x7C00;
        if (mask & (1u << MIRROR_CARMASKID[region])) value |= 0x03E0;
        palette[e] = value;
    }
    Prepare(pTexture, palette);
}

void ResetCarMask(TextureInfo* pTexture)
{
    if (!IsMaskTexture(pTexture)) return;
    auto* palette = static_cast<u16*>(pTexture->PaletteData);
    std::memcpy(palette, MaskPaletteData, kPaletteBytes);
    Prepare(pTexture, palette);
}

// Adding 4 before the division lets a code survive small errors in the pixel: top bytes 44 to 59
// all give code 3, the hood.
CAR_MASK_ID ARGBToCarMaskID(unsigned int argb)
{
    const unsigned int v = argb >> 24;
    const unsigned int code = (v + 4) / 16;
    // 255 is "no car"; 252 to 254 round past the table's end and show no region either.
    if (v == 255 || code >= 16) return CARMASKID_INVALID;
    return static_cast<CAR_MASK_ID>(ALPHA_TO_CAR_MASK[code]);
}

CAR_SLOT_ID MaskIdToCarSlotId(CAR_MASK_ID id)
{
    switch (id) {
    case CARMASKID_HOOD: return CARSLOTID_HOOD;
    case CARMASKID_REAR:
    case CARMASKID_SPOILER: return CARSLOTID_SPOILER;
    case CARMASKID_TOP: return CARSLOTID_ROOF_SCOOP;
    case CARMASKID_WHEEL: return CARSLOTID_FRONT_WHEEL;
    // The bumpers, doors and front and rear sides all share the rear bumper slot; an id outside
    // the regions gives CARSLOTID_MISC.
    default: return id >= 0 && id < CARMASKID_NUM ? CARSLOTID_REAR_BUMPER : CARSLOTID_MISC;
    }
}

unsigned int CarSlotIdToMaskBitSet(CAR_SLOT_ID slot)
{
    switch (slot) {
    case CARSLOTID_FRONT_WHEEL: return 1u << CARMASKID_WHEEL;
    // Bits 0, 2 to 6, 8 and 9: exactly the regions that MaskIdToCarSlotId sends to this slot by
    // default. Keep the two in step.
    case CARSLOTID_REAR_BUMPER: return 0x37D;
    case CARSLOTID_ROOF_SCOOP: return 1u << CARMASKID_TOP;
    case CARSLOTID_HOOD: return 1u << CARMASKID_HOOD;
    case CARSLOTID_SPOILER: return (1u << CARMASKID_REAR) | (1u << CARMASKID_SPOILER);
    default: return 0;
    }
}
