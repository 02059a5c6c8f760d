// A car part drawn unwrapped: each vertex placed at its texel of the 512 x 512
// paint, its true position carried in the binormal for the brush projection.
#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "host/gx/GXStream.h"
#include "render/VtxAttrMan.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/Packets.h"

namespace Rendering {

namespace {

constexpr u16 kVtxFmtMask = 0x7;
constexpr u16 kVtxFlagIndex = 1u << 3;
constexpr u16 kPos16 = 1u << 4, kNrm16 = 1u << 5, kClr16 = 1u << 6, kTex16 = 1u << 7;
constexpr u16 kHasNrm = 1u << 8, kHasClr0 = 1u << 9, kHasClr1 = 1u << 10, kHasTex0 = 1u << 11, kHasNbt = 1u << 15;
constexpr u8 kDrawTriangleStrip = 0x98;

// Gives the index bytes of one vertex, which render() uses to check a strip's length. A 16-bit
// position with 8-bit normal and texture indices takes 2 + 1 + 1 = 4.
u32 IndexBytes(u16 code)
{
    u32 n = (code & kPos16) ? 2 : 1;
    // Normal and NBT share one index, so having both bits set still counts once.
    if (code & (kHasNrm | kHasNbt)) n += (code & kNrm16) ? 2 : 1;
    for (u16 c : {kHasClr0, kHasClr1})
        if (code & c) n += (code & kClr16) ? 2 : 1;
    // The four texture bits are 11 to 14; a fifth step would hit the NBT bit.
    for (u16 t = 0; t < 4; ++t)
        if (code & (kHasTex0 << t)) n += (code & kTex16) ? 2 : 1;
    return n;
}

// Moves p past the index, so callers also use it to skip the ones they do not need.
u16 ReadIndex(const u8*& p, bool wide)
{
    const u16 v = wide ? GXHostRead<u16>(p) : *p;
    p += wide ? 2 : 1;
    return v;
}

}  // namespace

void PacketCarStampingPart::render() const
{
    // A normal matrix has no translation, so the position sent as binormal is rotated and scaled
    // but not moved. The position matrix is not loaded here, because the vertices are placed in
    // texels.
    GXLoadNrmMtxImm(modelViewMtx, GX_PNMTX0);
    // Must come before stripEntry is read.
    if (stripCount == 0) return;
    const u16 code = stripEntry->VtxDescAndFmt;
    // The fixed strides and divisors below hold for this format alone.
    bAssertMsg((code & kVtxFmtMask) == GX_VTXFMT3, "crtVtxFmt == GX_VTXFMT3");
    bAssertMsg(code & kVtxFlagIndex, "stripEntry->VtxDescAndFmt & eVtxFlag_INDEX");
    const eSolidPlatInfo* plat = solid->PlatInfo;
    const u8* base = plat->StripDataStart;
    const auto* positions = reinterpret_cast<const s16*>(base + plat->DataOffset0);
    const auto* normals = reinterpret_cast<const s8*>(base + plat->DataOffset1);
    const auto* texcoords = reinterpret_cast<const s16*>(base + plat->DataOffset3);
    const bool texWide = (code & kTex16) != 0;

    for (unsigned int i = 0; i < stripCount; ++i) {
        const eStripEntry* strip = stripEntry + i;
        if (strip->DataDisplayListSize == 0) continue;
        const u8* list = reinterpret_cast<const u8*>(uintptr_t(strip->DataOffset));
        bAssertMsg((uintptr_t(list) & 0x1f) == 0, "((uint32)strip_dl & 0x1f) == 0");
        bAssertMsg((strip->DataDisplayListSize & 0x1f) == 0, "(strip->DataDisplayListSize & 0x1f) == 0");
        bAssertMsg((list[0] & ~0x07) == kDrawTriangleStrip, "(format & ~0x07) == 0x98");
        // The strip starts with one command byte and a 16-bit count, so the indices begin at byte
        // 3. At 4 index bytes per vertex, 20 vertices need 3 + 80 = 83 bytes and fit a 96-byte
        // list.
        const u16 count = GXHostRead<u16>(list + 1);
        // A count that runs past the list would read beyond the solid's data.
        if (3 + u32(count) * IndexBytes(code) > strip->DataDisplayListSize) {
            bAssertMsg(false, "strip vertex count runs past its display list");
            continue;
        }
        const u8* p = list + 3;

        GXSetArray(GX_VA_TEX0, texcoords, 4);
        GXSetArray(GX_VA_TEX1, texcoords, 4);
        GXSetArray(GX_VA_TEX2, texcoords, 4);
        GXClearVtxDesc();
        GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
        // A direct NBT takes nine values, hence the three GXNormal3f32 calls per vertex.
        GXSetVtxDesc(GX_VA_NBT, GX_DIRECT);
        // The width has to match the GXTexCoord1x16 or GXTexCoord1x8 call at the end of each
        // vertex.
        GXSetVtxDesc(GX_VA_TEX0, texWide ? GX_INDEX16 : GX_INDEX8);
        GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT5, count);
        for (u16 v = 0; v < count; ++v) {
            // The reads follow the order in the list: position, normal, colours, texture
            // coordinates. Leaving one out would shift all later indices.
            const u16 pos = ReadIndex(p, code & kPos16);
            const u16 nrm = (code & (kHasNrm | kHasNbt)) ? ReadIndex(p, code & kNrm16) : 0;
            // Colours are not drawn here, but their indices sit between.
            if (code & kHasClr0) ReadIndex(p, code & kClr16);
            if (code & kHasClr1) ReadIndex(p, code & kClr16);
            const u16 tex = (code & kHasTex0) ? ReadIndex(p, texWide) : 0;
            for (u16 t = 1; t < 4; ++t)
                if (code & (kHasTex0 << t)) ReadIndex(p, texWide);
            const s16* st = texcoords + 2 * tex;
            // A raw coordinate of 2048 lands at 511.875, just inside the 512-texel paint.
            GXPosition3f32(float(st[0]) * 512.0f / 2048.5f, float(st[1]) * 512.0f / 2048.5f, 0.0f);
            const s8* n = normals + 4 * nrm;
            GXNormal3f32(float(n[0]) / 64.5f, float(n[1]) / 64.5f, float(n[2]) / 64.5f);
            const s16* xyz = positions + 3 * pos;
            const float bx = float(xyz[0]) / 256.5f, by = float(xyz[1]) / 256.5f, bz = float(xyz[2]) / 256.5f;
            GXNormal3f32(bx, by, bz);  // binormal: the true position
            GXNormal3f32(bx, by, bz);  // tangent
            if (texWide)
                GXTexCoord1x16(tex);
            else
                GXTexCoord1x8(u8(tex));
        }
        GXEnd();
    }
    // The descriptor was set here by hand: the manager sends its own again.
    VtxAttrMan::instance()->setVtxAttrFmt();
}

}  // namespace Rendering
