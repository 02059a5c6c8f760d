// The race's fixed texture-memory layout and the region callbacks that hand it out.
#include "render/TextureMemory.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "main/GameFlowManager.h"

namespace Rendering {

namespace {

// Splits texture memory into fixed cache regions and palette slots, and hands them out through the
// graphics library's two region callbacks while a race runs. The constructor prepares every region
// and notes the library's own callbacks. After that, update switches between the two pairs
// whenever racing starts or stops, and shutdown restores the library's. The callbacks find the
// regions through the single instance, so it must exist for as long as they are installed.
constexpr u32 kSlotStride = 0x10000;
constexpr u32 kOddBank = 0x80000;
constexpr u32 kHalfCache = 0x8000;
constexpr u32 kTlutBase = 0xF0000;
constexpr u32 kTlutStride = 0x2000;

// Even and odd cache of a region type on a slot (odd none when `hasOdd` is false).
struct Layout {
    bool is32bMipmap;
    bool evenHigh;  // even cache in the upper bank
    int odd;        // 0 none, 1 upper bank, 2 lower bank, 3 lower bank + 32 KB
};
// Indexed by the type worked out in texRegionCallback: 0 plain, 1 RGBA8, 2 colour-indexed, and the
// same three with mipmaps from 3 on.
constexpr Layout kLayouts[TextureMemory::kNumRegionTypes] = {
    {false, false, 0}, {false, false, 1}, {false, false, 0}, {false, true, 2}, {true, false, 1}, {false, false, 3},
};

void InitRegion(GXTexRegion* region, const Layout& layout, u32 slot)
{
    // For slot 1, the last layout puts the even cache at 0x10000 and the odd at 0x18000; the
    // fourth puts them at 0x90000 and 0x10000.
    const u32 low = slot * kSlotStride;
    const u32 even = layout.evenHigh ? kOddBank + low : low;
    u32 odd = 0;
    GXTexCacheSize oddSize = GX_TEXCACHE_32K;
    switch (layout.odd) {
    case 1: odd = kOddBank + low; break;
    case 2: odd = low; break;
    case 3: odd = low + kHalfCache; break;
    default: oddSize = GX_TEXCACHE_NONE; break;
    }
    GXInitTexCacheRegion(region, layout.is32bMipmap ? GX_TRUE : GX_FALSE, even, GX_TEXCACHE_32K, odd, oddSize);
}

bool IsColourIndexed(GXTexFmt fmt) { return fmt == GX_TF_C4 || fmt == GX_TF_C8; }

}  // namespace

void TextureMemory::init()
{
    bAssert(msInstance == nullptr);
    void* memory = operator new(sizeof(TextureMemory), kMemCategory_Render, "TextureMemory", 0);
    bAssert(memory != nullptr);
    msInstance = new (memory) TextureMemory();
}

void TextureMemory::shutdown()
{
    if (msInstance == nullptr) return;
    // The library's callbacks return before the instance is freed, since ours would reach into it.
    GXSetTexRegionCallback(msInstance->mOriginalTexRegionCallback);
    GXSetTlutRegionCallback(msInstance->mOriginalTlutRegionCallback);
    ::operator delete(msInstance);
    msInstance = nullptr;
}

TextureMemory* TextureMemory::instance()
{
    bAssert(msInstance != nullptr);
    return msInstance;
}

TextureMemory::TextureMemory()
{
    for (int type = 0; type < kNumRegionTypes; ++type)
        for (u32 slot = 0; slot < kNumRegionSlots; ++slot) InitRegion(&mTexRegions[type][slot], kLayouts[type], slot);
    // This takes the address range of slot 6's lower bank, 6 * 0x10000, as two 32 KB halves.
    GXInitTexCacheRegion(&mTexRegionLightmap, GX_FALSE, 0x60000, GX_TEXCACHE_32K, 0x68000, GX_TEXCACHE_32K);
    for (u32 i = 0; i < msMaxTlut; ++i) GXInitTlutRegion(&mTlutRegions[i], getTlutAddr(i), GX_TLUT_256);
    // Matches the library's callbacks being left installed below, so the first update in a race
    // makes the switch.
    mInGame = false;
    GXTexModeSync();
    // Only the library's callbacks are wanted here: each is read by
    // installing ours and putting it straight back.
    mOriginalTexRegionCallback = GXSetTexRegionCallback(texRegionCallback);
    GXSetTexRegionCallback(mOriginalTexRegionCallback);
    mOriginalTlutRegionCallback = GXSetTlutRegionCallback(tlutRegionCallback);
    GXSetTlutRegionCallback(mOriginalTlutRegionCallback);
    GXInvalidateTexAll();
}

void TextureMemory::update()
{
    const bool racing = TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING;
    // Repeated calls in the same state end here, without the costly wait below.
    if (racing == mInGame) return;
    mInGame = racing;
    // Waits for the graphics processor to finish, so that no earlier drawing still depends on the
    // regions being swapped out.
    GXDrawDone();
    GXTexModeSync();
    GXSetTexRegionCallback(racing ? texRegionCallback : mOriginalTexRegionCallback);
    GXSetTlutRegionCallback(racing ? tlutRegionCallback : mOriginalTlutRegionCallback);
    // Texels cached under the old layout would be wrong under the new one.
    GXInvalidateTexAll();
}

unsigned int TextureMemory::getTlutAddr(unsigned int i)
{
    bAssert(i < msMaxTlut);
    return kTlutBase + i * kTlutStride;
}

GXTexRegion* TextureMemory::texRegionCallback(const GXTexObj* obj, GXTexMapID id)
{
    const GXTexFmt fmt = GXGetTexObjFmt(obj);
    const bool isCI = IsColourIndexed(fmt);
    bAssert(id <= GX_TEXMAP7);
    bAssert(fmt != GX_TF_C14X2);
    bAssert((id != GX_TEXMAP7) || isCI);
    // Map 7 and a colour-indexed map 6 use the lightmap region, which accepts C8 only.
    if ((isCI && id == GX_TEXMAP6) || id == GX_TEXMAP7) {
        bAssert(fmt == GX_TF_C8);
        return &instance()->mTexRegionLightmap;
    }
    // A mipmapped RGBA8 texture gives 3 + 1 = 4, the one layout with is32bMipmap set. RGBA8 and
    // colour-indexed exclude each other, so the result stays within 0 to 5.
    const int type = (GXGetTexObjMipMap(obj) ? 3 : 0) + (fmt == GX_TF_RGBA8 ? 1 : 0) + (isCI ? 2 : 0);
    return &instance()->mTexRegions[type][id];
}

// An index past the last palette slot wraps round and shares an earlier one.
GXTlutRegion* TextureMemory::tlutRegionCallback(u32 index) { return &instance()->mTlutRegions[index % msMaxTlut]; }

}  // namespace Rendering
