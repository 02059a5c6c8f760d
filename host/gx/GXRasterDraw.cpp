// The pixel state a primitive draws with, taken from the processor state
// when the primitive arrives: the stages in use with their textures, the
// registers and konstant colours, and the pixel operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/gx/GXHostWrite.h"
#include "host/gx/GXRasterInternal.h"

namespace {

// Byte 0 is the top one: of 0x11223344, i = 0 gives 0x11 and i = 3 gives 0x44. i must stay within
// 0 to 3, or the shift count wraps.
u8 Byte(u32 rgba, u32 i) { return u8(rgba >> (24 - 8 * i)); }

// A count above its limit is clamped, reported once for each value seen.
u8 Limited(u8 count, u32 limit, const char* what, u8* reported) {
    if (count <= limit) return count;
    if (*reported != count) {
        *reported = count;
        GXHostFault("GX: %u %s stages asked for; %u are drawn", count, what, limit);
    }
    return u8(limit);
}

// An indirect matrix entry in 1/1024, within the range the matrix holds.
s32 MatrixEntry(f32 v) { return std::isfinite(v) ? s32(std::lround(std::clamp(v, -1.0f, 1023.0f / 1024.0f) * 1024.0f)) : 0; }

}  // namespace

// The used masks are only ORed into, and stages and textures not in use are left untouched, so
// `out` must arrive value-initialised; leftovers from an earlier draw would also upset
// GXRasterSameSettings.
void GXRasterSettingsFor(const GXHostState& s, GXRasterDraw* out) {
    GXRasterDraw& d = *out;
    static u8 reportedTev = 0, reportedInd = 0;
    // At least one stage always runs.
    d.numStages = std::max<u8>(Limited(s.numTevStages, GX_RASTER_MAX_STAGES, "combiner", &reportedTev), 1);
    d.numInd = Limited(s.numIndStages, GX_RASTER_MAX_IND, "indirect", &reportedInd);
    std::copy(s.tev, s.tev + d.numStages, d.stage);
    u32 maps = 0;
    for (u32 i = 0; i < d.numStages; ++i) {
        const GXHostTevStage& st = d.stage[i];
        // A stage samples only with both a valid map and a valid coordinate, but its coordinate
        // counts as used even without a map.
        if (st.map < GX_MAX_TEXMAP && st.coord < GX_MAX_TEXCOORD) maps |= 1u << st.map;
        if (st.coord < GX_MAX_TEXCOORD) d.coordsUsed |= u8(1u << st.coord);
        if (GXRasterChannelOf(st.channel) < 2) d.channelsUsed |= u8(1u << GXRasterChannelOf(st.channel));
    }
    for (u32 k = 0; k < d.numInd; ++k) {
        // The masks keep both numbers within 0 to 7, so the shifts below fit the 8-bit coordsUsed.
        d.indOrder[k][0] = s.indOrder[k][0] & 7, d.indOrder[k][1] = s.indOrder[k][1] & 7;
        d.indScale[k][0] = s.indScale[k][0], d.indScale[k][1] = s.indScale[k][1];
        maps |= 1u << d.indOrder[k][1];
        d.coordsUsed |= u8(1u << d.indOrder[k][0]);
    }
    // Gathering the maps as bits first looks each texture up once, however many stages share it.
    for (u32 m = 0; m < GX_MAX_TEXMAP; ++m)
        if (maps & (1u << m)) d.texture[m] = GXRasterTextureFor(s, m), d.map[m] = s.texMap[m];
    for (u32 m = 0; m < 3; ++m) {
        for (u32 r = 0; r < 2; ++r)
            for (u32 c = 0; c < 3; ++c) d.indMtx[m][r][c] = MatrixEntry(s.indMtx[m][r][c]);
        d.indMtxScale[m] = s8(std::clamp<s32>(s.indMtxScale[m], -17, 46));
    }
    for (u32 r = 0; r < 4; ++r)
        for (u32 k = 0; k < 4; ++k) d.reg[r][k] = Byte(s.tevColor[r], k), d.konst[r][k] = Byte(s.kColor[r], k);
    for (u32 t = 0; t < 4; ++t) std::copy(s.swapTable[t], s.swapTable[t] + 4, d.swap[t]);
    std::copy(s.alphaCompare, s.alphaCompare + 5, d.alphaCompare);
    d.fogType = s.fogType;
    std::copy(s.fog, s.fog + 4, d.fog);
    for (u32 k = 0; k < 3; ++k) d.fogColour[k] = Byte(s.fogColour, k);
    d.perspective = s.projectionType == GX_PERSPECTIVE;
    std::copy(s.blend, s.blend + 4, d.blend);
    d.dstAlpha[0] = s.dstAlpha[0], d.dstAlpha[1] = s.dstAlpha[1];
    d.zCompare = s.zMode[0], d.zFunc = s.zMode[1], d.zUpdate = s.zMode[2], d.zEarly = s.zCompLoc;
    d.colourUpdate = s.colorUpdate, d.alphaUpdate = s.alphaUpdate;
    d.pixelFmt = s.pixelFmt[0];
    // Origin and size become exclusive corners: an origin of 100 with a width of 50 gives 100 to
    // 150. An origin past the frame buffer's edge puts both corners on that edge, an empty clip.
    d.clip[0] = std::min<s32>(s.scissor[0], GX_EFB_WIDTH);
    d.clip[1] = std::min<s32>(s.scissor[1], GX_EFB_HEIGHT);
    d.clip[2] = std::min<s32>(s.scissor[0] + s.scissor[2], GX_EFB_WIDTH);
    d.clip[3] = std::min<s32>(s.scissor[1] + s.scissor[3], GX_EFB_HEIGHT);
}

// The settings come first, because the plans are worked out from them.
void GXRasterDrawFor(const GXHostState& state, GXRasterDraw* draw) {
    GXRasterSettingsFor(state, draw);
    GXRasterPlanStages(draw);
}

// This relies on the member order of GXRasterDraw: the three ranges step over `plan` with `span`,
// then `tevStart`, so a setting declared between `plan` and `texture` would go uncompared. Padding
// is compared too, and textures by pointer, not by content.
bool GXRasterSameSettings(const GXRasterDraw& a, const GXRasterDraw& b) {
    // Byte for byte, around what the plan works out from the rest.
    const auto same = [&](const void* from, const void* to) {
        // The offset is measured in `a` and applied to `b`, so callers pass addresses within `a`
        // alone.
        const size_t at = size_t(static_cast<const u8*>(from) - reinterpret_cast<const u8*>(&a));
        const size_t bytes = size_t(static_cast<const u8*>(to) - static_cast<const u8*>(from));
        return std::memcmp(reinterpret_cast<const u8*>(&a) + at, reinterpret_cast<const u8*>(&b) + at, bytes) == 0;
    };
    return same(&a, &a.plan) && same(&a.texture, &a.tevStart) && same(&a.konst, &a + 1);
}
