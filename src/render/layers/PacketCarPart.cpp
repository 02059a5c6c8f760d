// Drawing one car part: its matrices, vertex arrays and strip display lists.
#include "core/Korb.hpp"
#include "host/gx/GX.h"
#include "render/VtxAttrMan.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"
#include "render/layers/WorldPackets.h"

namespace Rendering {

void PacketCarPart::setVertexArray() const
{
    const eSolidPlatInfo* plat = solid->PlatInfo;
    u8* base = plat->StripDataStart;
    // Format 1 holds three floats per position, 12 bytes; the others hold three 16-bit values, 6
    // bytes.
    const bool floatPositions = (stripEntry->VtxDescAndFmt & 7) == 1;
    GXSetArray(GX_VA_POS, base + plat->DataOffset0, floatPositions ? 12 : 6);
    GXSetArray(GX_VA_NRM, base + plat->DataOffset1, 4);
    GXSetArray(GX_VA_TEX0, base + plat->DataOffset3, 4);
}

// stripEntry is read for the format even when stripCount is 0, so it must point at a valid entry.
// The first entry's format serves all strips of the part.
void PacketCarPart::render() const
{
    GXLoadPosMtxImm(modelViewMtx, GX_PNMTX0);
    GXLoadNrmMtxImm(modelViewMtx, GX_PNMTX0);
    setVertexArray();
    VtxAttrMan::instance()->setCurrent(stripEntry->VtxDescAndFmt);
    for (unsigned int i = 0; i < stripCount; ++i) {
        const eStripEntry* strip = stripEntry + i;
        if (strip->DataDisplayListSize == 0) continue;
        // The graphics library requires display lists to start on a 32-byte boundary and to be a
        // multiple of 32 bytes long.
        bAssertMsg((strip->DataOffset & 0x1f) == 0, "(strip->DataOffset & 0x1f) == 0");
        bAssertMsg((strip->DataDisplayListSize & 0x1f) == 0, "(strip->DataDisplayListSize & 0x1f) == 0");
        GXCallDisplayList(reinterpret_cast<const void*>(uintptr_t(strip->DataOffset)), strip->DataDisplayListSize);
    }
}

}  // namespace Rendering
