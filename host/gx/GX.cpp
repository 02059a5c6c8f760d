// The graphics processor recorder: every call goes into the call log.
#include "host/gx/GX.h"

#include "host/gx/GXHostLog.h"

// Graphics calls are turned into log entries: each passes its own name and its arguments, as
// doubles, to GXHostRecord and draws nothing. Texture set-up is the exception, as it fills the
// caller's GXTexObj without logging, and the values show up in the log when GXLoadTexObj is
// called. The matrix helpers at the end only compute into the caller's array, which can then be
// passed to the matrix calls.
void GXDrawDone() { GXHostRecord("GXDrawDone"); }
void GXAbortFrame() { GXHostRecord("GXAbortFrame"); }
void GXFlush() { GXHostRecord("GXFlush"); }

void GXClearVtxDesc() { GXHostRecord("GXClearVtxDesc"); }
// Integers and enums need the explicit double(), since a braced list refuses that narrowing; f32
// values widen without a cast.
void GXSetVtxDesc(GXAttr attr, GXAttrType type) { GXHostRecord("GXSetVtxDesc", {double(attr), double(type)}); }
void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, u32 count, GXCompType type, u8 frac) {
    GXHostRecord("GXSetVtxAttrFmt", {double(fmt), double(attr), double(count), double(type), double(frac)});
}
void GXSetNumChans(u8 count) { GXHostRecord("GXSetNumChans", {double(count)}); }
void GXSetChanCtrl(GXChannelID chan, BOOL lighting, GXColorSrc ambSrc, GXColorSrc matSrc, u32 lightMask,
                   u32 diffuse, u32 attenuation) {
    GXHostRecord("GXSetChanCtrl", {double(chan), double(lighting), double(ambSrc), double(matSrc),
                                   double(lightMask), double(diffuse), double(attenuation)});
}
void GXSetNumTexGens(u8 count) { GXHostRecord("GXSetNumTexGens", {double(count)}); }
void GXSetTexCoordGen(GXTexCoordID coord, GXTexGenType type, GXTexGenSrc src, u32 mtx) {
    GXHostRecord("GXSetTexCoordGen", {double(coord), double(type), double(src), double(mtx)});
}
void GXSetNumTevStages(u8 count) { GXHostRecord("GXSetNumTevStages", {double(count)}); }
void GXSetTevOrder(GXTevStageID stage, GXTexCoordID coord, GXTexMapID map, GXChannelID color) {
    GXHostRecord("GXSetTevOrder", {double(stage), double(coord), double(map), double(color)});
}
void GXSetTevOp(GXTevStageID stage, GXTevMode mode) { GXHostRecord("GXSetTevOp", {double(stage), double(mode)}); }
void GXSetBlendMode(GXBlendMode type, GXBlendFactor src, GXBlendFactor dst, GXLogicOp op) {
    GXHostRecord("GXSetBlendMode", {double(type), double(src), double(dst), double(op)});
}
void GXSetZMode(BOOL compareEnable, GXCompare func, BOOL updateEnable) {
    GXHostRecord("GXSetZMode", {double(compareEnable), double(func), double(updateEnable)});
}
void GXSetCullMode(GXCullMode mode) { GXHostRecord("GXSetCullMode", {double(mode)}); }
void GXLoadPosMtxImm(const Mtx m, u32 id) {
    // Logs only the diagonal and the translation column, so two matrices that differ just in their
    // other terms leave the same entry.
    GXHostRecord("GXLoadPosMtxImm", {m[0][0], m[0][3], m[1][1], m[1][3], m[2][2], m[2][3], double(id)});
}
void GXSetCurrentMtx(u32 id) { GXHostRecord("GXSetCurrentMtx", {double(id)}); }
void GXSetProjection(const Mtx44 m, GXProjectionType type) {
    // These six terms are all that MTXOrtho varies; the others, such as the bottom row, do not
    // reach the log.
    GXHostRecord("GXSetProjection", {m[0][0], m[0][3], m[1][1], m[1][3], m[2][2], m[2][3], double(type)});
}

// Keeps the image pointer without reading the pixels. The unnamed parameters, both wrap modes and
// the mipmap switch, are ignored.
void GXInitTexObj(GXTexObj* obj, const void* image, u16 width, u16 height, u32 format, u32, u32, BOOL) {
    obj->image = image;
    obj->width = width;
    obj->height = height;
    obj->format = format;
    // Resets both filters, so GXInitTexObjFilter has to come after this call to have an effect.
    obj->minFilter = obj->magFilter = GX_LINEAR;
}
void GXInitTexObjFilter(GXTexObj* obj, GXTexFilter minFilter, GXTexFilter magFilter) {
    obj->minFilter = minFilter;
    obj->magFilter = magFilter;
}
void GXLoadTexObj(const GXTexObj* obj, GXTexMapID map) {
    // Logs the object as it stands now; a later change to it shows only at the next load. The
    // image address is left out.
    GXHostRecord("GXLoadTexObj", {double(obj->width), double(obj->height), double(obj->format),
                                  double(obj->minFilter), double(obj->magFilter), double(map)});
}

void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 count) {
    GXHostRecord("GXBegin", {double(prim), double(fmt), double(count)});
}
void GXPosition3f32(f32 x, f32 y, f32 z) { GXHostRecord("GXPosition3f32", {x, y, z}); }
// A double holds every 32-bit integer exactly, so the packed colour can be recovered from the log:
// 0xFF8000FF is kept as 4286578943.
void GXColor1u32(u32 rgba) { GXHostRecord("GXColor1u32", {double(rgba)}); }
void GXTexCoord2f32(f32 s, f32 t) { GXHostRecord("GXTexCoord2f32", {s, t}); }
void GXEnd() { GXHostRecord("GXEnd"); }

void MTXIdentity(Mtx m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

// Maps l..r to -1..1, b..t to -1..1, and z from -n to -f onto -1..0. Each pair of bounds must
// differ, as their differences are divisors. With l = 0, r = 640, t = 0, b = 480, m[1][1] is
// -1/240 and m[1][3] is 1, so y = 0 lands on 1 and y = 480 on -1.
void MTXOrtho(Mtx44 m, f32 t, f32 b, f32 l, f32 r, f32 n, f32 f) {
    // Clears all sixteen terms first, because only seven are set below and the caller's array may
    // hold old values.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] = 0.0f;
    m[0][0] = 2.0f / (r - l);
    m[0][3] = -(r + l) / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[1][3] = -(t + b) / (t - b);
    m[2][2] = -1.0f / (f - n);
    m[2][3] = -f / (f - n);
    m[3][3] = 1.0f;
}
