// The display-list builder: writes state commands straight into a buffer of
// the game's (the current list object), in the same command stream format
// as the graphics calls (GX.h). A write that does not fit sets the object's
// overflow flag and writes nothing.
#pragma once

#include "host/gx/GXEnum.h"

struct GDLObj {
    u8* start;
    u32 length;
    u8* ptr;   // next byte to write
    u8* top;   // end of the buffer
    BOOL overflowed;
};

// Clears the buffer to no-ops: a list called with its buffer's size reads
// no-ops past what was written.
void GDInitGDLObj(GDLObj* obj, void* start, u32 length);
void GDSetCurrent(GDLObj* obj);
GDLObj* GDGetCurrent();
u32 GDGetCurrOffset();
// Pads the current list with no-ops to a multiple of 32 bytes.
void GDPadCurr32();
// Writes the current list back from the data cache (nothing to do on the host).
void GDFlushCurrToMem();

void GDSetVtxDescv(const GXVtxDescList* list);
void GDSetArray(GXAttr attr, const void* base, u8 stride);
void GDSetCullMode(GXCullMode mode);
void GDSetTexLookupMode(GXTexMapID map, GXTexWrapMode wrapS, GXTexWrapMode wrapT, GXTexFilter minFilter,
                        GXTexFilter magFilter, f32 minLOD, f32 maxLOD, f32 lodBias, GXBool biasClamp,
                        GXBool edgeLOD, GXAnisotropy maxAniso);
void GDSetTexCoordScale2(GXTexCoordID coord, u16 scaleS, GXBool biasS, GXBool wrapS, u16 scaleT, GXBool biasT,
                         GXBool wrapT);
void GDSetTexImgAttr(GXTexMapID map, u16 width, u16 height, GXTexFmt format);
void GDSetTexImgPtr(GXTexMapID map, const void* image);
void GDSetTexCached(GXTexMapID map, u32 tmemEven, GXTexCacheSize sizeEven, u32 tmemOdd, GXTexCacheSize sizeOdd);
void GDSetTexTlut(GXTexMapID map, u32 tmem, GXTlutFmt format);
void GDLoadTlut(const void* palette, u32 tmem, GXTlutSize size);
