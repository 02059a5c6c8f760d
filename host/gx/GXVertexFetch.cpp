// Vertex fetch: attributes in descriptor order, direct or indexed, widened
// from their component types with their fraction bits.
#include "host/gx/GXVertexFetch.h"

#include <bit>
#include <cmath>

#include "host/gx/GXHostWrite.h"

namespace {

// Decodes one vertex of the command stream into floats and 8-bit colours. GXHostFetchVertex takes
// the attributes in a fixed order and moves a single stream pointer past each, so a wrong size or
// order at one attribute would misread all that follow. For each attribute Element finds the
// bytes, in the stream or in an indexed array, and Component or Colour converts them. An index
// that leads outside readable memory ends the fetch with false.
f32 Component(const u8* p, u32 type, u32 frac) {
    f32 v;
    switch (type) {
    case GX_U8: v = p[0]; break;
    case GX_S8: v = static_cast<s8>(p[0]); break;
    case GX_U16: v = GXHostRead<u16>(p); break;
    case GX_S16: v = GXHostRead<s16>(p); break;
    // Floats ignore the fraction bits. Integers are divided by 2^frac: a GX_S16 of 384 with 8
    // fraction bits becomes 1.5.
    default: return GXHostRead<f32>(p);
    }
    // v is a whole number below 2^16: times 2^-frac it stays a normal
    // float, exactly what ldexp gives, for every fraction up to 100.
    if (frac <= 100) return v * std::bit_cast<f32>((127 - frac) << 23);
    // Past 127 the exponent built above would go negative, so large fractions take the slower
    // call.
    return std::ldexp(v, -static_cast<int>(frac));
}

u32 ComponentBytes(u32 type) { return type == GX_U8 || type == GX_S8 ? 1 : type == GX_F32 ? 4 : 2; }

// Widens an n-bit field to 8 bits by repeating its top bits.
u8 WidenChannel(u32 v, u32 bits) { return static_cast<u8>((v << (8 - bits)) | (v >> (2 * bits - 8))); }

GXColor Colour(const u8* p, u32 type) {
    switch (type) {
    case GX_RGB565: {
        const u16 v = GXHostRead<u16>(p);
        // Repeating the top bits maps the full range onto 0 to 255: a 5-bit 20 becomes 160 | 5 =
        // 165, and 31 becomes 255.
        return {WidenChannel(v >> 11, 5), WidenChannel((v >> 5) & 63, 6), WidenChannel(v & 31, 5), 255};
    }
    case GX_RGB8: return {p[0], p[1], p[2], 255};
    case GX_RGBA4: {
        const u16 v = GXHostRead<u16>(p);
        // Times 17 writes a 4-bit value into both halves of the byte: 10 becomes 170, or 0xAA.
        return {u8((v >> 12) * 17), u8(((v >> 8) & 15) * 17), u8(((v >> 4) & 15) * 17), u8((v & 15) * 17)};
    }
    case GX_RGBA6: {
        // Put together by bytes, lowest first, because the element is three bytes long and a
        // 32-bit read would run past it.
        const u32 v = p[0] | (p[1] << 8) | (p[2] << 16);
        return {WidenChannel(v >> 18, 6), WidenChannel((v >> 12) & 63, 6), WidenChannel((v >> 6) & 63, 6),
                WidenChannel(v & 63, 6)};
    }
    default: {  // RGBX8, RGBA8: 0xRRGGBBAA
        const u32 v = GXHostRead<u32>(p);
        return {u8(v >> 24), u8(v >> 16), u8(v >> 8), type == GX_RGBX8 ? u8(255) : u8(v)};
    }
    }
}

// Where an attribute's element is: in the stream, or at its index in the array.
const u8* Element(const GXHostState& s, GXAttr attr, u32 type, u32 slot, const u8*& p, u32 size, bool* ok) {
    // p is a reference to the caller's stream pointer. Direct data moves it by the whole element,
    // an index only by its own one or two bytes.
    if (type == GX_DIRECT) {
        const u8* at = p;
        p += size;
        return at;
    }
    u32 index;
    if (type == GX_INDEX8) index = *p++;
    else {
        index = GXHostRead<u16>(p);
        p += 2;
    }
    const u32 address = s.arrayBase[slot] + index * s.arrayStride[slot];
    // Tests the full element, not just its first byte. Base 0x1000, stride 12 and index 3 give
    // 0x1024, and all `size` bytes from there must be readable.
    if (!GXHostIsReadable(address, size)) {
        GXHostFault("GX: index %u of attribute %u reads outside memory (0x%08X); primitive dropped", index,
                    static_cast<u32>(attr), address);
        *ok = false;
        // Callers must look at ok before they use the pointer.
        return nullptr;
    }
    return reinterpret_cast<const u8*>(static_cast<uintptr_t>(address));
}

}  // namespace

// On false, out may be partly filled and must not be used. p is a copy, so the caller has to step
// to the next vertex itself.
bool GXHostFetchVertex(const GXHostState& s, u32 fmtIndex, const u8* p, GXHostVertex* out) {
    const GXHostVtxDesc& d = s.vtxDesc;
    const GXHostVtxFmt& fmt = s.vtxFmt[fmtIndex & 7];
    bool ok = true;
    *out = GXHostVertex();
    // Matrix indices are single bytes in the stream itself and come before the position.
    if (d.type[GX_VA_PNMTXIDX]) out->posMtxIndex = *p++;
    for (u32 i = 0; i < 8; ++i)
        if (d.type[GX_VA_TEX0MTXIDX + i]) out->texMtxIndex[i] = *p++;

    // Position.
    if (d.type[GX_VA_POS]) {
        const GXHostAttrFmt& f = fmt.attr[GX_VA_POS];
        // With two components, z keeps the value the fresh vertex gave it.
        const u32 n = f.cnt == GX_POS_XY ? 2 : 3, cb = ComponentBytes(f.type);
        const u8* e = Element(s, GX_VA_POS, d.type[GX_VA_POS], GX_VA_POS, p, n * cb, &ok);
        if (!ok) return false;
        for (u32 c = 0; c < n; ++c) out->pos[c] = Component(e + c * cb, f.type, f.frac);
    }

    // Normal, or normal, binormal and tangent.
    const GXHostAttrFmt& nf = fmt.attr[GX_VA_NRM];
    const u32 vectors = GXHostNormalCount(d, nf);
    if (vectors) {
        // GX_VA_NBT wins if both are described, but the component format comes from GX_VA_NRM
        // either way.
        const u32 type = d.type[GX_VA_NBT] ? d.type[GX_VA_NBT] : d.type[GX_VA_NRM];
        const u32 cb = ComponentBytes(nf.type);
        // True when normal, binormal and tangent each have an index of their own.
        const bool three = type != GX_DIRECT && vectors == 3 && nf.cnt == GX_NRM_NBT3;
        // Three separate indices make three passes of one vector. Otherwise one pass reads all the
        // vectors as one element, which is 3 * 3 * 2 = 18 bytes for three vectors of GX_S16.
        for (u32 v = 0; v < vectors; v += three ? 1 : vectors) {
            const u32 group = three ? 1 : vectors;
            const u8* e = Element(s, GX_VA_NRM, type, GX_VA_NRM, p, group * 3 * cb, &ok);
            if (!ok) return false;
            for (u32 g = 0; g < group; ++g)
                for (u32 c = 0; c < 3; ++c) out->normal[v + g][c] = Component(e + (g * 3 + c) * cb, nf.type, nf.frac);
        }
    }

    // Colours.
    for (u32 i = 0; i < 2; ++i) {
        const u32 attr = GX_VA_CLR0 + i;
        if (!d.type[attr]) continue;
        const GXHostAttrFmt& f = fmt.attr[attr];
        const u32 size = GXHostAttrElementSize(static_cast<GXAttr>(attr), d, f);
        const u8* e = Element(s, static_cast<GXAttr>(attr), d.type[attr], attr, p, size, &ok);
        if (!ok) return false;
        out->colour[i] = Colour(e, f.type);
    }

    // Texture coordinates.
    for (u32 i = 0; i < 8; ++i) {
        const u32 attr = GX_VA_TEX0 + i;
        if (!d.type[attr]) continue;
        const GXHostAttrFmt& f = fmt.attr[attr];
        // A single-component coordinate leaves the second value as the fresh vertex had it.
        const u32 n = f.cnt == GX_TEX_S ? 1 : 2, cb = ComponentBytes(f.type);
        const u8* e = Element(s, static_cast<GXAttr>(attr), d.type[attr], attr, p, n * cb, &ok);
        if (!ok) return false;
        for (u32 c = 0; c < n; ++c) out->tex[i][c] = Component(e + c * cb, f.type, f.frac);
    }
    return true;
}
