// The display-list builder: state commands written into the current list
// object with the graphics calls' own encoder.
#include "host/gx/GD.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "host/gx/GXHostLog.h"
#include "host/gx/GXStream.h"

namespace {

// Each setter here does two things in turn: it logs its call with the arguments, then encodes a
// command and hands it to Write, which appends it to the list object held in sCurrent. The log
// entry is made even if no list is current or the command does not fit, so the log and the list
// can differ. A list must go through GDInitGDLObj and then GDSetCurrent before commands reach it.
GDLObj* sCurrent = nullptr;
// Keeps the low 32 bits of an address, the width a command carries, so an address is kept whole
// only below 4 GiB.
u32 Bits(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

// Writes a whole command or, when it does not fit, nothing but the flag.
void Write(const GXCommand& c) {
    // Without a current list the command is dropped and no flag is set.
    GDLObj* dl = sCurrent;
    if (!dl) return;
    // The flag is sticky: with 3 bytes left, a 5-byte command sets it, and a later 2-byte one is
    // dropped too although it would fit. This keeps a list from continuing past a gap. The cast
    // relies on ptr never passing top.
    if (dl->overflowed || static_cast<u32>(dl->top - dl->ptr) < c.size) {
        dl->overflowed = TRUE;
        return;
    }
    std::memcpy(dl->ptr, c.bytes, c.size);
    dl->ptr += c.size;
}

}  // namespace

void GDInitGDLObj(GDLObj* obj, void* start, u32 length) {
    if (start) std::memset(start, GX_OP_NOP, length);
    obj->start = static_cast<u8*>(start);
    // A null start gives an empty list with ptr equal to top, so the first command written
    // overflows.
    obj->length = start ? length : 0;
    obj->ptr = obj->start;
    obj->top = obj->start + obj->length;
    obj->overflowed = FALSE;
}

// Keeps the pointer, not a copy: the object must outlive its time as the current list. Null
// detaches it.
void GDSetCurrent(GDLObj* obj) { sCurrent = obj; }
GDLObj* GDGetCurrent() { return sCurrent; }
u32 GDGetCurrOffset() { return sCurrent ? static_cast<u32>(sCurrent->ptr - sCurrent->start) : 0; }

void GDPadCurr32() {
    GDLObj* dl = sCurrent;
    if (!dl) return;
    while ((GDGetCurrOffset() & 31) && dl->ptr < dl->top) *dl->ptr++ = GX_OP_NOP;
    // Reached unaligned only if the buffer ran out first. In a 64-byte buffer, offset 37 gets 27
    // no-ops and ends at 64; in a 40-byte one it gets 3, stops at 40 and is flagged.
    if (GDGetCurrOffset() & 31) dl->overflowed = TRUE;
}

void GDFlushCurrToMem() {}

void GDSetVtxDescv(const GXVtxDescList* list) {
    std::vector<double> args;
    for (const GXVtxDescList* l = list; l && l->attr != GX_VA_NULL; ++l) {
        args.push_back(l->attr);
        args.push_back(l->type);
    }
    GXHostRecordv("GDSetVtxDescv", args.data(), args.size());
    Write(GXEncodeVtxDesc(GXHostDescFromList(list)));
}

void GDSetArray(GXAttr attr, const void* base, u8 stride) {
    GXHostRecord("GDSetArray", {double(attr), double(Bits(base)), double(stride)});
    // Attributes from GX_VA_MAX_ATTR up are logged but put nothing in the list.
    if (attr < GX_VA_MAX_ATTR) Write(GXEncode(GX_OP_ARRAY, {GXHostFmtSlot(attr), Bits(base), stride}));
}

void GDSetCullMode(GXCullMode mode) {
    GXHostRecord("GDSetCullMode", {double(mode)});
    Write(GXEncode(GX_OP_CULLMODE, {mode}));
}

void GDSetTexLookupMode(GXTexMapID map, GXTexWrapMode wrapS, GXTexWrapMode wrapT, GXTexFilter minFilter,
                        GXTexFilter magFilter, f32 minLOD, f32 maxLOD, f32 lodBias, GXBool biasClamp,
                        GXBool edgeLOD, GXAnisotropy maxAniso) {
    GXHostRecord("GDSetTexLookupMode", {double(map), double(wrapS), double(wrapT), double(minFilter),
                                        double(magFilter), minLOD, maxLOD, lodBias, double(biasClamp),
                                        double(edgeLOD), double(maxAniso)});
    Write(GXEncode(GX_OP_TEXLOOKUP,
                   {map, wrapS, wrapT, minFilter, magFilter, minLOD, maxLOD, lodBias, biasClamp, edgeLOD, maxAniso}));
}

void GDSetTexCoordScale2(GXTexCoordID coord, u16 scaleS, GXBool biasS, GXBool wrapS, u16 scaleT, GXBool biasT,
                         GXBool wrapT) {
    GXHostRecord("GDSetTexCoordScale2", {double(coord), double(scaleS), double(biasS), double(wrapS),
                                         double(scaleT), double(biasT), double(wrapT)});
    // Each axis packs its two switches into one word, bias in bit 0 and wrap in bit 1: wrap alone
    // gives 2, both give 3.
    Write(GXEncode(GX_OP_TEXCOORDSCALE, {coord, scaleS, u32((biasS ? 1 : 0) | (wrapS ? 2 : 0)), scaleT,
                                         u32((biasT ? 1 : 0) | (wrapT ? 2 : 0))}));
}

void GDSetTexImgAttr(GXTexMapID map, u16 width, u16 height, GXTexFmt format) {
    GXHostRecord("GDSetTexImgAttr", {double(map), double(width), double(height), double(format)});
    Write(GXEncode(GX_OP_TEXIMGATTR, {map, width, height, format}));
}

void GDSetTexImgPtr(GXTexMapID map, const void* image) {
    GXHostRecord("GDSetTexImgPtr", {double(map), double(Bits(image))});
    Write(GXEncode(GX_OP_TEXIMGPTR, {map, Bits(image)}));
}

void GDSetTexCached(GXTexMapID map, u32 tmemEven, GXTexCacheSize sizeEven, u32 tmemOdd, GXTexCacheSize sizeOdd) {
    GXHostRecord("GDSetTexCached", {double(map), double(tmemEven), double(sizeEven), double(tmemOdd), double(sizeOdd)});
    Write(GXEncode(GX_OP_TEXCACHED, {map, tmemEven, sizeEven, tmemOdd, sizeOdd}));
}

void GDSetTexTlut(GXTexMapID map, u32 tmem, GXTlutFmt format) {
    GXHostRecord("GDSetTexTlut", {double(map), double(tmem), double(format)});
    Write(GXEncode(GX_OP_TEXTLUT, {map, tmem, format}));
}

void GDLoadTlut(const void* palette, u32 tmem, GXTlutSize size) {
    GXHostRecord("GDLoadTlut", {double(Bits(palette)), double(tmem), double(size)});
    // The command holds the palette's address; the colours themselves are not read here.
    Write(GXEncode(GX_OP_LOADTLUT, {Bits(palette), tmem, size}));
}
