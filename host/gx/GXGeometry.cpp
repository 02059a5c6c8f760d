// Vertex descriptors, formats, arrays and immediate vertices.
#include <cstdint>

#include "host/gx/GX.h"
#include "host/gx/GXHostLog.h"
#include "host/gx/GXHostWrite.h"

namespace {
// Turns vertex state calls and immediate vertex values into encoded commands and raw bytes, and
// logs the calls with their arguments as doubles. The descriptor and format setters change the
// CPU-side state reached through GXHostCpuDesc and GXHostCpuFmt, then emit a command carrying the
// same values, so both must change together. Immediate values go through Vertex, which packs them
// back to back in host byte order and passes them to GXHostEmitVertex; GXBegin and GXEnd bracket
// them.
template <typename... T>
void Vertex(const char* name, T... values) {
    const double args[] = {double(values)...};
    GXHostRecordv(name, args, sizeof...(T));
    // Four bytes a value is the upper bound, so no argument type may be wider. Only the n bytes
    // filled are emitted: three s16 values use 6 of 12.
    u8 bytes[sizeof...(T) * 4];
    u32 n = 0;
    ((std::memcpy(bytes + n, &values, sizeof(T)), n += sizeof(T)), ...);
    GXHostEmitVertex(bytes, n);
}
}  // namespace

void GXClearVtxDesc() {
    GXHostRecord("GXClearVtxDesc");
    GXHostCpuDesc() = GXHostVtxDesc();
    GXHostEmit(GXEncodeVtxDesc(GXHostCpuDesc()));
}

void GXSetVtxDesc(GXAttr attr, GXAttrType type) {
    GXHostRecord("GXSetVtxDesc", {double(attr), double(type)});
    if (attr >= GX_VA_MAX_ATTR) return;
    GXHostCpuDesc().type[attr] = static_cast<u8>(type & 3);
    // The command carries the whole descriptor, not just the attribute that changed.
    GXHostEmit(GXEncodeVtxDesc(GXHostCpuDesc()));
}

void GXSetVtxDescv(const GXVtxDescList* list) {
    std::vector<double> args;
    // A null list counts as empty: the descriptor is then emitted unchanged.
    for (const GXVtxDescList* l = list; l && l->attr != GX_VA_NULL; ++l) {
        args.push_back(l->attr);
        args.push_back(l->type);
        // An entry out of range is still logged, but leaves the descriptor alone; later entries
        // apply.
        if (l->attr < GX_VA_MAX_ATTR) GXHostCpuDesc().type[l->attr] = static_cast<u8>(l->type & 3);
    }
    GXHostRecordv("GXSetVtxDescv", args.data(), args.size());
    GXHostEmit(GXEncodeVtxDesc(GXHostCpuDesc()));
}

void GXSetVtxAttrFmt(GXVtxFmt fmt, GXAttr attr, GXCompCnt count, GXCompType type, u8 frac) {
    GXHostRecord("GXSetVtxAttrFmt", {double(fmt), double(attr), double(count), double(type), double(frac)});
    if (attr >= GX_VA_MAX_ATTR || fmt >= GX_MAX_VTXFMT) return;
    const u32 slot = GXHostFmtSlot(attr);
    // Checked before anything is stored, so a refused format leaves both the CPU copy and the
    // stream as they were.
    if (!GXHostValidAttrFmt(slot, count, type)) {
        GXHostFault("GX: attribute %u cannot have count %u and type %u; format not changed", u32(attr), u32(count),
                    u32(type));
        return;
    }
    GXHostCpuFmt(fmt).attr[slot] = {u8(count), u8(type), frac};
    GXHostEmit(GXEncode(GX_OP_VTXATTRFMT, {fmt, slot, count, type, frac}));
}

void GXSetVtxAttrFmtv(GXVtxFmt fmt, const GXVtxAttrFmtList* list) {
    // Each entry is logged and checked on its own, so a refused one does not stop those after it.
    for (; list && list->attr != GX_VA_NULL; ++list)
        GXSetVtxAttrFmt(fmt, list->attr, list->cnt, list->compType, list->frac);
}

void GXSetArray(GXAttr attr, const void* base, u8 stride) {
    GXHostRecord("GXSetArray", {double(attr), GXHostAddress(base), double(stride)});
    if (attr >= GX_VA_MAX_ATTR) return;
    GXHostEmit(GXEncode(GX_OP_ARRAY, {GXHostFmtSlot(attr), u32(reinterpret_cast<uintptr_t>(base)), stride}));
}

void GXInvalidateVtxCache() {
    GXHostRecord("GXInvalidateVtxCache");
    GXHostEmit(GXEncode(GX_OP_INVVTXCACHE, {}));
}

void GXBegin(GXPrimitive prim, GXVtxFmt fmt, u16 count) {
    GXHostRecord("GXBegin", {double(prim), double(fmt), double(count)});
    GXHostBeginPrimitive(prim, fmt, count);
}

void GXEnd() {
    GXHostRecord("GXEnd");
    GXHostEndPrimitive();
}

void GXPosition3f32(f32 x, f32 y, f32 z) { Vertex("GXPosition3f32", x, y, z); }
void GXPosition2f32(f32 x, f32 y) { Vertex("GXPosition2f32", x, y); }
void GXPosition3s16(s16 x, s16 y, s16 z) { Vertex("GXPosition3s16", x, y, z); }
void GXPosition1x8(u8 index) { Vertex("GXPosition1x8", index); }
void GXPosition1x16(u16 index) { Vertex("GXPosition1x16", index); }
void GXNormal3f32(f32 x, f32 y, f32 z) { Vertex("GXNormal3f32", x, y, z); }
void GXNormal3s16(s16 x, s16 y, s16 z) { Vertex("GXNormal3s16", x, y, z); }
void GXNormal3s8(s8 x, s8 y, s8 z) { Vertex("GXNormal3s8", x, y, z); }
void GXNormal1x8(u8 index) { Vertex("GXNormal1x8", index); }
void GXNormal1x16(u16 index) { Vertex("GXNormal1x16", index); }
void GXColor4u8(u8 r, u8 g, u8 b, u8 a) {
    GXHostRecord("GXColor4u8", {double(r), double(g), double(b), double(a)});
    // Packed with red in the top byte, then emitted as one host-order word: 0x11, 0x22, 0x33, 0x44
    // becomes 0x11223344, the same bytes GXColor1u32 emits for that value.
    const u32 rgba = u32(r) << 24 | u32(g) << 16 | u32(b) << 8 | a;
    GXHostEmitVertex(&rgba, 4);
}
// Three separate bytes in the order r, g, b, with no alpha and no padding.
void GXColor3u8(u8 r, u8 g, u8 b) { Vertex("GXColor3u8", r, g, b); }
void GXColor1u32(u32 rgba) { Vertex("GXColor1u32", rgba); }
void GXColor1u16(u16 packed) { Vertex("GXColor1u16", packed); }
void GXColor1x8(u8 index) { Vertex("GXColor1x8", index); }
void GXColor1x16(u16 index) { Vertex("GXColor1x16", index); }
void GXTexCoord2f32(f32 s, f32 t) { Vertex("GXTexCoord2f32", s, t); }
void GXTexCoord2s16(s16 s, s16 t) { Vertex("GXTexCoord2s16", s, t); }
void GXTexCoord1f32(f32 s) { Vertex("GXTexCoord1f32", s); }
void GXTexCoord1x8(u8 index) { Vertex("GXTexCoord1x8", index); }
void GXTexCoord1x16(u16 index) { Vertex("GXTexCoord1x16", index); }
void GXMatrixIndex1x8(u8 index) { Vertex("GXMatrixIndex1x8", index); }
