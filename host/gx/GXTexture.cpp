// Texture and palette objects, their getters, loading them into texture
// maps, texture-memory regions and image sizes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"
#include "host/gx/GXTexFormat.h"

namespace {

// Fills in texture and palette objects in memory, and turns the loading of one into a log record
// followed by encoded commands. The object setters touch only the object, so a change reaches the
// command stream at the next GXLoadTexObj or GXLoadTlut. Both loads ask a replaceable callback for
// a region of texture memory, and the default callbacks hand out entries of two static tables. The
// palette region is shared state: GXLoadTlut stores the palette's format in it and GXLoadTexObj
// reads it back, so a palette must be loaded before the colour-index texture that uses it. Image
// and palette addresses are kept as 32 bits.
u32 Bits(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

// The library's own regions: one cache region per texture map, one palette
// region per palette slot.
GXTexRegion sTexRegions[GX_MAX_TEXMAP];
// GX_BIGTLUT3 is itself a valid slot, hence the extra entry and the inclusive comparisons against
// it.
GXTlutRegion sTlutRegions[GX_BIGTLUT3 + 1];

// The mask keeps the index within 0 to 7. GXLoadTexObj has already turned away larger maps before
// it asks for a region.
GXTexRegion* DefaultTexRegion(const GXTexObj*, GXTexMapID map) { return &sTexRegions[map & 7]; }
// A slot past the last gives null, which both loads test for: GXLoadTlut then sends nothing, and
// GXLoadTexObj leaves out its palette command.
GXTlutRegion* DefaultTlutRegion(u32 tlut) { return tlut <= GX_BIGTLUT3 ? &sTlutRegions[tlut] : nullptr; }

// Neither callback pointer is ever null, because the setters put the default in place of a null.
// The loads therefore call them without a test, and test only the region returned.
GXTexRegionCallback sTexRegionCallback = DefaultTexRegion;
GXTlutRegionCallback sTlutRegionCallback = DefaultTlutRegion;

bool IsColourIndex(u32 format) { return format == GX_TF_C4 || format == GX_TF_C8 || format == GX_TF_C14X2; }

// Kept apart from GXInitTexCacheRegion so that the reset can fill the regions without writing log
// records.
void SetTexRegion(GXTexRegion* region, GXBool is32bMipmap, u32 tmemEven, GXTexCacheSize sizeEven, u32 tmemOdd,
                  GXTexCacheSize sizeOdd) {
    region->tmemEven = tmemEven;
    region->tmemOdd = tmemOdd;
    region->sizeEven = static_cast<u8>(sizeEven);
    region->sizeOdd = static_cast<u8>(sizeOdd);
    region->is32bMipmap = is32bMipmap;
    region->pad = 0;
}

// The format is only a starting value until GXLoadTlut stores that of a real palette. Setting up a
// region again therefore forgets the format of the palette loaded through it.
void SetTlutRegion(GXTlutRegion* region, u32 tmem, GXTlutSize size) {
    region->tmem = tmem;
    region->size = size;
    region->format = GX_TL_IA8;
}

}  // namespace

// Map i gets 32K at i * 0x8000 and another 32K at 0x80000 above that, so map 2 has 0x10000 and
// 0x90000. The spacing equals the region size, which keeps neighbouring maps from overlapping.
void GXHostResetTextureCallbacks() {
    for (u32 i = 0; i < GX_MAX_TEXMAP; ++i)
        SetTexRegion(&sTexRegions[i], GX_FALSE, i * 0x8000, GX_TEXCACHE_32K, 0x80000 + i * 0x8000, GX_TEXCACHE_32K);
    // This also puts every palette format back to GX_TL_IA8, so palettes have to be loaded again
    // after a reset.
    for (u32 i = 0; i <= GX_BIGTLUT3; ++i) SetTlutRegion(&sTlutRegions[i], GX_HOST_TLUT_BASE + i * GX_HOST_TLUT_STEP, GX_TLUT_256);
    sTexRegionCallback = DefaultTexRegion;
    sTlutRegionCallback = DefaultTlutRegion;
}

namespace {
// Runs the reset during static initialisation, so the tables are filled before main starts. A
// static constructor in another source file may run earlier and would still find the regions
// zeroed.
struct RegionStart {
    RegionStart() { GXHostResetTextureCallbacks(); }
} sRegionStart;
}  // namespace

// Starts from a fresh object, so earlier LOD, filter and palette settings are lost. Call the other
// setters after this one.
void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, GXTexFmt format, GXTexWrapMode wrapS,
                  GXTexWrapMode wrapT, GXBool mipmap) {
    *obj = GXTexObj();
    obj->image = Bits(image);
    obj->width = width;
    obj->height = height;
    obj->format = static_cast<u8>(format);
    obj->wrapS = static_cast<u8>(wrapS);
    obj->wrapT = static_cast<u8>(wrapT);
    obj->flags = mipmap ? GX_TEXOBJ_MIPMAP : 0;
    obj->minFilter = mipmap ? GX_LIN_MIP_LIN : GX_LINEAR;
    obj->magFilter = GX_LINEAR;
    // Every level down to 1 x 1.
    const u32 size = std::max<u32>(std::max<u32>(width, height), 1);
    // The level number of the 1 x 1 image: 64 x 32 gives log2(64) = 6, and 100 x 50 gives 6.64,
    // floored to 6. The lower bound of 1 on the size keeps log2 away from zero.
    obj->maxLOD = mipmap ? std::floor(std::log2(f32(size))) : 0.0f;
    obj->maxAniso = GX_ANISO_1;
}

void GXInitTexObjCI(GXTexObj* obj, const void* image, u16 width, u16 height, GXTexFmt format,
                    GXTexWrapMode wrapS, GXTexWrapMode wrapT, GXBool mipmap, u32 tlut) {
    GXInitTexObj(obj, image, width, height, format, wrapS, wrapT, mipmap);
    // Has to follow GXInitTexObj, which overwrites the flags. The flag makes GXLoadTexObj send the
    // palette command whatever the format is.
    obj->flags |= GX_TEXOBJ_CI;
    obj->tlut = tlut;
}

void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter, f32 minLOD, f32 maxLOD,
                     f32 lodBias, GXBool biasClamp, GXBool edgeLOD, GXAnisotropy maxAniso) {
    obj->minFilter = static_cast<u8>(minFilter);
    obj->magFilter = static_cast<u8>(magFilter);
    obj->minLOD = minLOD;
    obj->maxLOD = maxLOD;
    obj->lodBias = lodBias;
    // Replaces just the two bits given here; the mipmap and colour-index flags set at
    // initialisation must survive.
    obj->flags = static_cast<u8>((obj->flags & ~(GX_TEXOBJ_BIAS_CLAMP | GX_TEXOBJ_EDGE_LOD)) |
                                 (biasClamp ? GX_TEXOBJ_BIAS_CLAMP : 0) | (edgeLOD ? GX_TEXOBJ_EDGE_LOD : 0));
    obj->maxAniso = static_cast<u8>(maxAniso);
}

// Hands the object's present LOD, bias, clamp and anisotropy values back to GXInitTexObjLOD, so
// only the filters change. The object must already be initialised.
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter) {
    GXInitTexObjLOD(obj, minFilter, magFilter, obj->minLOD, obj->maxLOD, obj->lodBias, GXGetTexObjBiasClamp(obj),
                    GXGetTexObjEdgeLOD(obj), GXGetTexObjMaxAniso(obj));
}

void GXInitTexObjMaxAniso(GXTexObj* obj, GXAnisotropy maxAniso) { obj->maxAniso = static_cast<u8>(maxAniso); }
// Size, format and wrap modes stay, so the new image must have the layout of the old one.
void GXInitTexObjData(GXTexObj* obj, const void* image) { obj->image = Bits(image); }
void GXInitTexObjTlut(GXTexObj* obj, u32 tlut) { obj->tlut = tlut; }

// Widens the stored 32 bits with zeros, which gives the original pointer back only if it lay below
// 4 GB.
void* GXGetTexObjData(const GXTexObj* obj) { return reinterpret_cast<void*>(static_cast<uintptr_t>(obj->image)); }
u16 GXGetTexObjWidth(const GXTexObj* obj) { return obj->width; }
u16 GXGetTexObjHeight(const GXTexObj* obj) { return obj->height; }
GXTexFmt GXGetTexObjFmt(const GXTexObj* obj) { return static_cast<GXTexFmt>(obj->format); }
GXBool GXGetTexObjMipMap(const GXTexObj* obj) { return (obj->flags & GX_TEXOBJ_MIPMAP) ? GX_TRUE : GX_FALSE; }
GXTexWrapMode GXGetTexObjWrapS(const GXTexObj* obj) { return static_cast<GXTexWrapMode>(obj->wrapS); }
GXTexWrapMode GXGetTexObjWrapT(const GXTexObj* obj) { return static_cast<GXTexWrapMode>(obj->wrapT); }
GXTexFilter GXGetTexObjMinFilt(const GXTexObj* obj) { return static_cast<GXTexFilter>(obj->minFilter); }
GXTexFilter GXGetTexObjMagFilt(const GXTexObj* obj) { return static_cast<GXTexFilter>(obj->magFilter); }
f32 GXGetTexObjMinLOD(const GXTexObj* obj) { return obj->minLOD; }
f32 GXGetTexObjMaxLOD(const GXTexObj* obj) { return obj->maxLOD; }
f32 GXGetTexObjLODBias(const GXTexObj* obj) { return obj->lodBias; }
GXBool GXGetTexObjBiasClamp(const GXTexObj* obj) { return (obj->flags & GX_TEXOBJ_BIAS_CLAMP) ? GX_TRUE : GX_FALSE; }
GXBool GXGetTexObjEdgeLOD(const GXTexObj* obj) { return (obj->flags & GX_TEXOBJ_EDGE_LOD) ? GX_TRUE : GX_FALSE; }
GXAnisotropy GXGetTexObjMaxAniso(const GXTexObj* obj) { return static_cast<GXAnisotropy>(obj->maxAniso); }
u32 GXGetTexObjTlut(const GXTexObj* obj) { return obj->tlut; }

void GXLoadTexObj(const GXTexObj* obj, GXTexMapID map) {
    const GXTexObj& o = *obj;
    GXHostRecord("GXLoadTexObj",
                 {double(o.image), double(o.width), double(o.height), double(o.format), double(o.wrapS),
                  double(o.wrapT), double(GXGetTexObjMipMap(obj)), double(o.minFilter), double(o.magFilter),
                  o.minLOD, o.maxLOD, o.lodBias, double(GXGetTexObjBiasClamp(obj)), double(GXGetTexObjEdgeLOD(obj)),
                  double(o.maxAniso), double(o.tlut), double(map)});
    // The record above is written first, so a load with a bad map shows in the log although it
    // sends nothing.
    if (map >= GX_MAX_TEXMAP) return;
    GXHostEmit(GXEncode(GX_OP_TEXLOOKUP, {map, o.wrapS, o.wrapT, o.minFilter, o.magFilter, o.minLOD, o.maxLOD,
                                          o.lodBias, GXGetTexObjBiasClamp(obj), GXGetTexObjEdgeLOD(obj),
                                          o.maxAniso}));
    GXHostEmit(GXEncode(GX_OP_TEXIMGATTR, {map, o.width, o.height, o.format}));
    GXHostEmit(GXEncode(GX_OP_TEXIMGPTR, {map, o.image}));
    // A callback may return null; the cache command is then left out while the rest of the load
    // goes ahead.
    if (const GXTexRegion* r = sTexRegionCallback(obj, map))
        GXHostEmit(GXEncode(GX_OP_TEXCACHED, {map, r->tmemEven, r->sizeEven, r->tmemOdd, r->sizeOdd}));
    // Either sign is enough: an indexed format set through plain GXInitTexObj, or the flag from
    // GXInitTexObjCI. The format sent is the one the region holds now, from the last GXLoadTlut,
    // as the texture object has none for its palette.
    if (IsColourIndex(o.format) || (o.flags & GX_TEXOBJ_CI))
        if (const GXTlutRegion* t = sTlutRegionCallback(o.tlut))
            GXHostEmit(GXEncode(GX_OP_TEXTLUT, {map, t->tmem, t->format}));
}

void GXInitTlutObj(GXTlutObj* obj, const void* palette, GXTlutFmt format, u16 numEntries) {
    *obj = GXTlutObj();
    obj->data = Bits(palette);
    obj->format = static_cast<u8>(format);
    obj->numEntries = numEntries;
}
void* GXGetTlutObjData(const GXTlutObj* obj) { return reinterpret_cast<void*>(static_cast<uintptr_t>(obj->data)); }
GXTlutFmt GXGetTlutObjFmt(const GXTlutObj* obj) { return static_cast<GXTlutFmt>(obj->format); }
u16 GXGetTlutObjNumEntries(const GXTlutObj* obj) { return obj->numEntries; }

void GXLoadTlut(const GXTlutObj* obj, u32 tlut) {
    GXHostRecord("GXLoadTlut", {double(obj->data), double(obj->format), double(obj->numEntries), double(tlut)});
    GXTlutRegion* r = sTlutRegionCallback(tlut);
    if (!r) return;
    // Kept for later texture loads. A texture loaded before this call was sent the region's
    // previous format.
    r->format = obj->format;
    // The length counts groups of 16 entries, rounded up: 256 entries give 16, 17 give 2 and 0
    // gives 0. The last group can reach up to 15 entries past the end of the palette.
    GXHostEmit(GXEncode(GX_OP_LOADTLUT, {obj->data, r->tmem, u32((obj->numEntries + 15) / 16)}));
}

void GXInitTexCacheRegion(GXTexRegion* region, GXBool is32bMipmap, u32 tmemEven, GXTexCacheSize sizeEven,
                          u32 tmemOdd, GXTexCacheSize sizeOdd) {
    GXHostRecord("GXInitTexCacheRegion", {double(is32bMipmap), double(tmemEven), double(sizeEven), double(tmemOdd),
                                          double(sizeOdd)});
    SetTexRegion(region, is32bMipmap, tmemEven, sizeEven, tmemOdd, sizeOdd);
}

void GXInitTlutRegion(GXTlutRegion* region, u32 tmem, GXTlutSize size) {
    GXHostRecord("GXInitTlutRegion", {double(tmem), double(size)});
    SetTlutRegion(region, tmem, size);
}

GXTexRegionCallback GXSetTexRegionCallback(GXTexRegionCallback callback) {
    GXHostRecord("GXSetTexRegionCallback", {GXHostAddress(reinterpret_cast<const void*>(callback))});
    GXTexRegionCallback old = sTexRegionCallback;
    sTexRegionCallback = callback ? callback : DefaultTexRegion;
    // Never null, so a caller can pass it back later to restore the earlier state, the default
    // included.
    return old;
}

GXTlutRegionCallback GXSetTlutRegionCallback(GXTlutRegionCallback callback) {
    GXHostRecord("GXSetTlutRegionCallback", {GXHostAddress(reinterpret_cast<const void*>(callback))});
    GXTlutRegionCallback old = sTlutRegionCallback;
    sTlutRegionCallback = callback ? callback : DefaultTlutRegion;
    return old;
}

void GXInvalidateTexAll() {
    GXHostRecord("GXInvalidateTexAll");
    GXHostEmit(GXEncode(GX_OP_INVTEX, {}));
}

u32 GXGetTexBufferSize(u16 width, u16 height, u32 format, GXBool mipmap, u8 maxLOD) {
    // With mipmaps maxLOD serves as the number of levels, not the index of the last one, and 0
    // counts as 1.
    const u32 levels = mipmap ? std::max<u32>(maxLOD, 1) : 1;
    u32 w = width, h = height, total = 0;
    for (u32 level = 0; level < levels; ++level) {
        // Each level is rounded up to whole tiles, so small ones still cost a full tile. RGBA8 at
        // 8 x 8 with three levels takes 256 + 64 + 64 = 384 bytes.
        total += GXHostLevelSize(w, h, format);
        // Ends the chain at 1 x 1, so a larger maxLOD adds nothing.
        if (w == 1 && h == 1) break;
        // Each side stops at 1 on its own: 8 x 2 goes on to 4 x 1, 2 x 1 and 1 x 1.
        w = std::max<u32>(w / 2, 1);
        h = std::max<u32>(h / 2, 1);
    }
    return total;
}
