// The optimised world drawing: each model records its vertex arrays, each
// polygon group its texture set-up and the light map its two palettes once
// at load, so a race frame replaces that set-up by three display-list calls.
#include "core/Korb.hpp"
#include "host/gx/GD.h"
#include "host/gx/GX.h"
#include "render/TextureInfo.h"
#include "render/TextureMemory.h"
#include "render/Vantor.h"
#include "render/VtxAttrMan.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/LayerStages.h"

namespace Rendering {

namespace {

// Each paletted list loads its colours to this one address, so a palette survives only until the
// next such list runs.
constexpr u32 kPaletteTmem = 0xf0000;
constexpr u32 kLightmapEven = 0x60000;
constexpr u32 kLightmapOdd = 0x68000;
// 256 entries of two bytes each; the light map's second palette starts right after the first.
constexpr u32 kPaletteBytes = 512;

// Writes into whichever GD list is current, so the caller selects one first and checks PlatInfo.
// Sizes, filters and data pointers are baked in as values: a texture that moves or changes
// afterwards needs its list recorded again.
void RecordTexture(TextureInfo* texture)
{
    const GXTexObj* obj = &texture->PlatInfo->ImageInfos.obj;
    GDSetCullMode((texture->Flags & kTextureTwoSided) != 0 ? GX_CULL_NONE : GX_CULL_FRONT);
    const GXTexWrapMode wrapS = GXGetTexObjWrapS(obj), wrapT = GXGetTexObjWrapT(obj);
    GDSetTexLookupMode(GX_TEXMAP0, wrapS, wrapT, GXGetTexObjMinFilt(obj), GXGetTexObjMagFilt(obj),
                       GXGetTexObjMinLOD(obj), GXGetTexObjMaxLOD(obj), GXGetTexObjLODBias(obj),
                       GXGetTexObjBiasClamp(obj), GXGetTexObjEdgeLOD(obj), GXGetTexObjMaxAniso(obj));
    const u16 w = GXGetTexObjWidth(obj), h = GXGetTexObjHeight(obj);
    // The GX library normally derives this scale from the bound texture. Raw list commands bypass
    // that, so the size must be recorded here or the coordinates would keep the scale of an
    // earlier texture.
    GDSetTexCoordScale2(GX_TEXCOORD0, w, wrapS == GX_REPEAT ? GX_TRUE : GX_FALSE, GX_FALSE, h,
                        wrapT == GX_REPEAT ? GX_TRUE : GX_FALSE, GX_FALSE);
    const GXTexFmt format = GXGetTexObjFmt(obj);
    GDSetTexImgAttr(GX_TEXMAP0, w, h, format);
    GDSetTexImgPtr(GX_TEXMAP0, GXGetTexObjData(obj));
    if (format == GX_TF_C4 || format == GX_TF_C8) {
        GDSetTexCached(GX_TEXMAP0, 0, GX_TEXCACHE_32K, 0x8000, GX_TEXCACHE_32K);
        const int numColors = texture->NumPaletteEntries;
        // Only these counts fit the load below: anything but 16 is loaded as 256 entries, which
        // would read beyond a shorter palette.
        bAssertMsg(numColors == 16 || numColors == 256, "numColors == 16 || numColors == 256");
        GDSetTexTlut(GX_TEXMAP0, kPaletteTmem, GX_TL_RGB5A3);
        GDLoadTlut(texture->PaletteData, kPaletteTmem, numColors == 16 ? GX_TLUT_16 : GX_TLUT_256);
    } else {
        GDSetTexCached(GX_TEXMAP0, 0x80000, GX_TEXCACHE_32K, 0, GX_TEXCACHE_NONE);
    }
}

}  // namespace

// Records the vertex arrays once for the model, then one texture list per polygon group. It needs
// the texture table already resolved, because the pointers found there are followed now and not at
// draw time.
void GDOptInitModel(eModel* model)
{
    if (model == nullptr || model->Solid == nullptr || model->GDOptDLVtx == nullptr) return;
    eSolid* solid = model->Solid;
    const eSolidPlatInfo* plat = solid->PlatInfo;
    if (plat == nullptr || plat->NumStrips == 0) return;
    // The first strip's format stands for the whole model; the assertion in the group loop checks
    // it against the first strip of each group.
    const u16 format = plat->StripEntryTable[0].VtxDescAndFmt;
    u8* base = plat->StripDataStart;

    GDLObj list;
    GDInitGDLObj(&list, model->GDOptDLVtx, kGDOptListSize);
    GDSetCurrent(&list);
    VtxAttrMan::instance()->setCurrentGD(format);
    GDSetArray(GX_VA_POS, base + plat->DataOffset0, (format & 7) == 1 ? 12 : 6);
    if ((format & kStripHasNormals) != 0) GDSetArray(GX_VA_NRM, base + plat->DataOffset1, 4);
    // Bits 0x800 to 0x4000 announce up to four coordinate sets. All of them index the same array,
    // four bytes per entry.
    for (int i = 0; i < 4; ++i)
        if ((format & (0x800 << i)) != 0) GDSetArray(GXAttr(GX_VA_TEX0 + i), base + plat->DataOffset3, 4);
    // A display list must be a multiple of 32 bytes long. The padding comes before the flush so
    // that it reaches main memory too, where the graphics processor reads the list.
    GDPadCurr32();
    bAssert(!list.overflowed);
    GDFlushCurrToMem();

    eStripEntry* strip = plat->StripEntryTable;
    for (int i = 0; i < plat->PolygroupNum; ++i) {
        bAssertMsg(format == strip->VtxDescAndFmt, "vtxDescAndFmt == stripEntry->VtxDescAndFmt");
        const int t = strip->TextureNumber;
        TextureInfo* texture = t >= 0 && t < solid->NumTextureTableEntries ? solid->pTextureTable[t].pTextureInfo
                                                                           : nullptr;
        if (strip->GDOptDLDiffuse != nullptr) {
            // A group whose texture is not loaded keeps a list of no-ops.
            GDLObj groupList;
            GDInitGDLObj(&groupList, strip->GDOptDLDiffuse, kGDOptListSize);
            GDSetCurrent(&groupList);
            if (texture != nullptr && texture->PlatInfo != nullptr) RecordTexture(texture);
            GDPadCurr32();
            bAssert(!groupList.overflowed);
            GDFlushCurrToMem();
        }
        // The sizes count strip entries, and a group's first entry carries its texture and list.
        // Sizes 3 and 2 put the groups at entries 0 and 3.
        strip += plat->PolygroupSizeDataList[i];
    }
    // The list objects live on this stack frame, so no later GD call may find one still current.
    GDSetCurrent(nullptr);
}

// Puts both light map textures in one list: maps 6 and 7 share image, size and cache regions and
// differ only in palette. For i = 1 the palette is read from byte 512 on.
void GDOptInitModelLmap(eModel* model)
{
    TextureInfo* lightmap = model != nullptr ? model->LightMapTextureInfo : nullptr;
    if (lightmap == nullptr || model->GDOptDLLmap == nullptr || lightmap->PlatInfo == nullptr) return;
    const GXTexObj* obj = &lightmap->PlatInfo->ImageInfos.obj;
    GDLObj list;
    GDInitGDLObj(&list, model->GDOptDLLmap, kGDOptLmapListSize);
    GDSetCurrent(&list);
    const u16 w = u16(lightmap->Width), h = u16(lightmap->Height);
    for (int i = 0; i < 2; ++i) {
        const GXTexMapID map = GXTexMapID(GX_TEXMAP6 + i);
        if (i == 0) GDSetTexCoordScale2(GX_TEXCOORD1, w, GX_FALSE, GX_FALSE, h, GX_FALSE, GX_FALSE);
        // The highest level is one less than the count: four levels give 3, and a count of zero is
        // held at 0.
        GDSetTexLookupMode(map, GX_CLAMP, GX_CLAMP, GX_LIN_MIP_NEAR, GX_LINEAR, 0.0f,
                           float(lightmap->NumMipMapLevels > 0 ? lightmap->NumMipMapLevels - 1 : 0), 0.0f, GX_FALSE,
                           GX_FALSE, GX_ANISO_1);
        GDSetTexImgAttr(map, w, h, GXGetTexObjFmt(obj));
        GDSetTexCached(map, kLightmapEven, GX_TEXCACHE_32K, kLightmapOdd, GX_TEXCACHE_32K);
        GDSetTexImgPtr(map, lightmap->ImageData);
        const u32 tlut = TextureMemory::getTlutAddr(6 + i);
        GDSetTexTlut(map, tlut, GX_TL_IA8);
        GDLoadTlut(static_cast<const u8*>(lightmap->PaletteData) + i * kPaletteBytes, tlut, GX_TLUT_256);
    }
    GDPadCurr32();
    bAssert(!list.overflowed);
    GDFlushCurrToMem();
    GDSetCurrent(nullptr);
}

}  // namespace Rendering
