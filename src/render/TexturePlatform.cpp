// Texture objects, binding and channel swaps.
#include "render/TexturePlatform.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "host/gx/GX.h"
#include "host/os/OSReport.h"
#include "render/RenderState.h"
#include "render/TextureInfo.h"
#include "render/DebugTool.h"

// Turns a texture's description into GX objects and binds those objects to texture maps. Init
// flushes the pixel data and has SetImage fill the objects; eSetTexture and eSetTextureLightmap
// load them later, and skip the load when sTexCache shows the map already holds that texture.
// eSetTexture also notes which swap table the format needs, and eSetChannelSwapForMap passes that
// on to a TEV stage, so the map has to be bound first. The two swap arrays and sTexCache mirror
// hardware state, so GX calls made elsewhere for the same state would leave them out of step.
TextureInfo* sTexCache[8];
u8 gTexMapSwapMode[8];
u8 gTevStageSwapMode[16];

namespace {
constexpr u32 kFormatSwap3 = 1u << 28;
constexpr u32 kFormatSwap2 = 1u << 29;
constexpr u32 kFormatSwap1 = 1u << 30;
constexpr u32 kFormatPaletteIA8 = 1u << 31;
constexpr s8 kFlagSharpMips = 0x10;

// n & (n - 1) clears the lowest set bit: 64 & 63 is 0, while 96 & 95 leaves 64. The n > 0 test is
// needed because zero would pass the bit test.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

GXTexWrapMode Wrap(bool repeats) { return repeats ? GX_REPEAT : GX_CLAMP; }

// The swap table a texture's format asks for: bit 30 wins over 29, 29 over 28.
u8 SwapTableOf(u32 format)
{
    if ((format & kFormatSwap1) != 0) return 1;
    if ((format & kFormatSwap2) != 0) return 2;
    if ((format & kFormatSwap3) != 0) return 3;
    return 0;
}

// One animation frame as a pair of borrowed pointers. Freeing the frame leaves the image and
// palette alone, and both must outlive it.
struct AnimFrame {
    void* ImageData;
    void* PaletteData;
};

void SetLOD(GXTexObj* obj, const TextureInfo* t, bool mipmap, bool nearest, bool palettised)
{
    if (!mipmap) {
        const GXTexFilter filter = nearest ? GX_NEAR : GX_LINEAR;
        GXInitTexObjLOD(obj, filter, filter, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
        return;
    }
    // Levels count from 0, so five levels give a highest level of 4, or 3 under the alpha rule; a
    // two-level texture keeps its level 1.
    int maxLevel = t->NumMipMapLevels - 1;
    // Alpha-tested textures drop their smallest level, which would fade out.
    if (t->AlphaUsageType != 0 && maxLevel > 1) --maxLevel;
    // GX_LIN_MIP_NEAR filters inside the one closest level, while GX_LIN_MIP_LIN also blends
    // between two levels.
    GXTexFilter minFilter = palettised ? GX_LIN_MIP_NEAR : GX_LIN_MIP_LIN;
    GXTexFilter magFilter = GX_LINEAR;
    if (nearest) minFilter = magFilter = GX_NEAR;
    float bias = 0.0f;
    GXBool biasClamp = GX_TRUE;
    GXAnisotropy aniso = GX_ANISO_1;
    // The negative bias moves sampling towards larger, sharper levels. It needs a highest level of
    // at least 2 after the alpha rule: three levels qualify without alpha use, but with it they
    // come down to 1 and do not.
    if ((t->Flags & kFlagSharpMips) != 0 && !nearest && !palettised && maxLevel > 1) {
        bias = -1.2f;
        biasClamp = GX_FALSE;
        aniso = GX_ANISO_4;
    }
    GXInitTexObjLOD(obj, minFilter, magFilter, 0.0f, static_cast<float>(maxLevel), bias, biasClamp, GX_TRUE, aniso);
}
}  // namespace

bool TextureInfoPlatInfo::HasClut() const
{
    const u32 format = GraphicsFormat();
    return format == GX_TF_C4 || format == GX_TF_C8 || format == GX_TF_C14X2;
}

// Only fills the stored objects; nothing reaches the hardware until a bind. The objects hold the
// image and palette addresses, so this must run again whenever either pointer changes, as
// SetAnimData does.
int TextureInfoPlatInfo::SetImage(TextureInfo* t, bool nearest)
{
    if (t->PlatInfo == nullptr) return 0;
    TextureInfoPlatInfoOBJ& o = ImageInfos;
    // GX can repeat only power-of-two sizes, so a texture 96 wide is clamped in S even if its
    // tiling bit is set.
    const GXTexWrapMode wrapS = Wrap((t->TilableUV & 1) != 0 && IsPowerOfTwo(t->Width));
    const GXTexWrapMode wrapT = Wrap((t->TilableUV & 2) != 0 && IsPowerOfTwo(t->Height));
    const bool mipmap = t->NumMipMapLevels > 1;
    const GXTexFmt format = static_cast<GXTexFmt>(GraphicsFormat());
    const GXTlutFmt paletteFormat = (Format & kFormatPaletteIA8) != 0 ? GX_TL_IA8 : GX_TL_RGB5A3;
    const u16 w = static_cast<u16>(t->Width);
    const u16 h = static_cast<u16>(t->Height);
    if (t->ImageCompressionType == TEXCOMP_8BIT_RGB24_A8) {
        GXInitTlutObj(&o.objClut, t->PaletteData, GX_TL_IA8, 256);
        // The two palettes lie back to back. Each has 256 two-byte entries, 512 bytes, so with a
        // PaletteSize of 1024 the second starts at byte 512. Both texture objects share the same
        // indices and differ in their palette slot, 6 or 7.
        GXInitTlutObj(&o.objClut1, static_cast<char*>(t->PaletteData) + t->PaletteSize / 2, GX_TL_IA8, 256);
        GXInitTexObjCI(&o.obj, t->ImageData, w, h, format, wrapS, wrapT, mipmap, 6);
        GXInitTexObjCI(&o.obj1, t->ImageData, w, h, format, wrapS, wrapT, mipmap, 7);
        SetLOD(&o.obj, t, mipmap, nearest, true);
        SetLOD(&o.obj1, t, mipmap, nearest, true);
        return 1;
    }
    if (HasClut()) {
        GXInitTlutObj(&o.objClut, t->PaletteData, paletteFormat, GraphicsFormat() == GX_TF_C4 ? 16 : 256);
        // Slot 0 is provisional: eSetTexture rebuilds the object with the slot of the map it binds
        // to.
        GXInitTexObjCI(&o.obj, t->ImageData, w, h, format, wrapS, wrapT, mipmap, 0);
        SetLOD(&o.obj, t, mipmap, nearest, true);
        return 1;
    }
    GXInitTexObj(&o.obj, t->ImageData, w, h, format, wrapS, wrapT, mipmap);
    SetLOD(&o.obj, t, mipmap, nearest, false);
    return 1;
}

void TextureInfoPlatInterface::SetPlatInfo(TextureInfoPlatInfo* plat) { static_cast<TextureInfo*>(this)->PlatInfo = plat; }

void TextureInfoPlatInterface::Init(bool nearest)
{
    TextureInfo* t = static_cast<TextureInfo*>(this);
    bAssert(t->PlatInfo != nullptr);
    t->PlatInfo->ImageInfos = {};
    bAssert(t->ImageData != 0);
    // GX takes image addresses in units of 32 bytes, so the low five bits must be zero.
    bAssert((reinterpret_cast<uintptr_t>(t->ImageData) & 0x1F) == 0);
    GXInvalidateTexAll();
    // The graphics processor reads main memory, not the CPU cache; without the flush it could draw
    // stale bytes.
    DCFlushRange(t->ImageData, static_cast<u32>(t->ImageSize));
    if (t->PaletteData != nullptr) DCFlushRange(t->PaletteData, static_cast<u32>(t->PaletteSize));
    t->PlatInfo->SetImage(t, nearest);
}

// Captures the texture's current pointers as a frame for SetAnimData to restore. The caller owns
// the result and gives it back through ReleaseAnimData.
void* TextureInfoPlatInterface::CreateAnimData()
{
    TextureInfo* t = static_cast<TextureInfo*>(this);
    void* memory = operator new(sizeof(AnimFrame), kMemCategory_Render, "TextureInfoPlatInterface::CreateAnimData", 0);
    bAssert(memory != nullptr);
    return new (memory) AnimFrame{t->ImageData, t->PaletteData};
}

void TextureInfoPlatInterface::ReleaseAnimData(void* frame) { operator delete(frame); }

void TextureInfoPlatInterface::SetAnimData(void* frame)
{
    TextureInfo* t = static_cast<TextureInfo*>(this);
    const AnimFrame* f = static_cast<const AnimFrame*>(frame);
    t->ImageData = f->ImageData;
    t->PaletteData = f->PaletteData;
    t->PlatInfo->SetImage(t, false);
}

int eSetTexture(TextureInfo* texture_info, int map)
{
    bAssert(texture_info != 0);
    TextureInfoPlatInfo* plat = texture_info->PlatInfo;
    // Set before the cache test because eResetChannelSwaps zeroes the map modes but leaves
    // sTexCache alone. A bind that returns 0 must still restore the mode.
    gTexMapSwapMode[map] = SwapTableOf(plat->Format);
    if (sTexCache[map] == texture_info) return 0;
    TextureInfoPlatInfoOBJ& o = plat->ImageInfos;
    if (plat->HasClut()) {
        // A palettised object names its palette slot, so it is rebuilt for this map. Using the map
        // number as the slot, such as slot 3 for map 3, keeps maps from overwriting each other's
        // palettes.
        GXInitTexObjCI(&o.obj, texture_info->ImageData, static_cast<u16>(texture_info->Width),
                       static_cast<u16>(texture_info->Height), static_cast<GXTexFmt>(plat->GraphicsFormat()),
                       Wrap((texture_info->TilableUV & 1) != 0), Wrap((texture_info->TilableUV & 2) != 0),
                       texture_info->NumMipMapLevels > 1, static_cast<u32>(map));
        GXLoadTlut(&o.objClut, static_cast<u32>(map));
    }
    // Mode 0 leaves the texture's own setting; other modes are one above the GX value, so 3 gives
    // GX_ANISO_4. Only objects that blend between mip levels are changed.
    const int aniso = Rendering::DebugTool::getAnisoMode();
    if (aniso != 0 && GXGetTexObjMinFilt(&o.obj) == GX_LIN_MIP_LIN)
        GXInitTexObjMaxAniso(&o.obj, static_cast<GXAnisotropy>(aniso - 1));
    GXLoadTexObj(&o.obj, static_cast<GXTexMapID>(map));
    sTexCache[map] = texture_info;
    return 1;
}

int eSetTextureLightmap(TextureInfo* texture, int mapIndex1, int mapIndex2)
{
    // The maps are fixed because SetImage built these objects with palette slots 6 and 7.
    bAssert(mapIndex1 == 6 && mapIndex2 == 7);
    bAssert(texture->ImageCompressionType == TEXCOMP_8BIT_RGB24_A8);
    // Both maps must still hold the texture; if either was rebound, both are loaded again.
    if (sTexCache[mapIndex1] == texture && sTexCache[mapIndex2] == texture) return 0;
    TextureInfoPlatInfoOBJ& o = texture->PlatInfo->ImageInfos;
    GXLoadTlut(&o.objClut, 6);
    GXLoadTlut(&o.objClut1, 7);
    GXLoadTexObj(&o.obj, static_cast<GXTexMapID>(mapIndex1));
    GXLoadTexObj(&o.obj1, static_cast<GXTexMapID>(mapIndex2));
    sTexCache[mapIndex1] = sTexCache[mapIndex2] = texture;
    return 1;
}

void eInitTexture() {}

// Makes the next bind of each map load again. The cache compares addresses only, so it cannot
// notice new contents behind the same TextureInfo.
void eClearCachedTextureState()
{
    for (TextureInfo*& t : sTexCache) t = nullptr;
}

u64 eGetTexMapSwapCode()
{
    u64 code = 0;
    // One byte per map, map 0 lowest: table 2 on map 1 adds 0x200. Widening before the shift
    // matters, as maps 4 to 7 land above bit 31.
    for (int i = 0; i < 8; ++i) code |= static_cast<u64>(gTexMapSwapMode[i]) << (8 * i);
    return code;
}

u64 eGetTevStageSwapCode()
{
    u64 code = 0;
    // Sixteen stages of four bits fill the 64 bits exactly, and the mask keeps a stage out of its
    // neighbour's bits.
    for (int i = 0; i < 16; ++i) code |= static_cast<u64>(gTevStageSwapMode[i] & 0xF) << (4 * i);
    return code;
}

void eSetStageChannelSwap(int stage, unsigned char table)
{
    if (gTevStageSwapMode[stage] == table) return;
    // Only the texture input's swap changes; the raster input stays on table 0.
    GXSetTevSwapMode(static_cast<GXTevStageID>(stage), GX_TEV_SWAP0, static_cast<GXTevSwapSel>(table));
    gTevStageSwapMode[stage] = table;
}

void eSetChannelSwapForMap(GXTevStageID stage, GXTexMapID map)
{
    // A stage without a real map, such as GX_TEXMAP_NULL, keeps its present table, and the check
    // also keeps the array index in range.
    if (map >= GX_TEXMAP0 && map <= GX_TEXMAP7) eSetStageChannelSwap(stage, gTexMapSwapMode[map]);
}

void eResetChannelSwaps(bool force)
{
    for (int stage = 0; stage < 16; ++stage) {
        // Stages already recorded as 0 are skipped unless force is set, which rewrites all sixteen
        // whatever the record says.
        if (!force && gTevStageSwapMode[stage] == 0) continue;
        GXSetTevSwapMode(static_cast<GXTevStageID>(stage), GX_TEV_SWAP0, GX_TEV_SWAP0);
        gTevStageSwapMode[stage] = 0;
    }
    for (u8& mode : gTexMapSwapMode) mode = 0;
    // The standard tables, not four identities: a texture stored in another
    // channel order is read through tables 1 to 3 after any reset.
    eLoadTevSwapTable();
}
