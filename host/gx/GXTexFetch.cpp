// What a texture map reads: its image in main memory and its palette in
// texture memory.
#include <cstdint>

#include "host/gx/GXHostState.h"

// Looks up what a texture map reads, from the state alone: the palette behind its texture memory
// address, and the colour of one texel, where indexed formats go through that palette. Anything
// that cannot be read gives transparent black instead of an error.
GXHostPalette GXHostMapPalette(const GXHostState& state, u32 map) {
    const GXHostTexMap& m = state.texMap[map & 7];
    const u32 offset = m.tlutTmem - GX_HOST_TLUT_BASE;
    const u32 slot = offset / GX_HOST_TLUT_STEP;
    // The subtraction is unsigned and wraps for an address below the base, so the address itself
    // is tested as well.
    if (m.tlutTmem < GX_HOST_TLUT_BASE || offset % GX_HOST_TLUT_STEP || slot >= GX_HOST_TLUT_SLOTS)
        return {nullptr, 0, m.tlutFormat};
    return {state.tlutMem[slot], state.tlutEntries[slot], m.tlutFormat};
}

GXColor GXHostFetchTexel(const GXHostState& state, u32 map, u32 x, u32 y) {
    const GXHostTexMap& m = state.texMap[map & 7];
    if (x >= m.width || y >= m.height) return {0, 0, 0, 0};
    // The range of the whole level is checked once, before any format reads from it.
    if (!GXHostIsReadable(m.image, GXHostLevelSize(m.width, m.height, m.format))) return {0, 0, 0, 0};
    const void* image = reinterpret_cast<const void*>(static_cast<uintptr_t>(m.image));
    if (m.format == GX_TF_CMPR) {
        GXColor block[16];
        GXHostDecodeCmprBlock(static_cast<const u8*>(image) + GXHostCmprBlockOffset(m.width, x / 4, y / 4), block);
        // Texel (5, 2) is entry 2 * 4 + 1 = 9 of its block.
        return block[y % 4 * 4 + x % 4];
    }
    const u32 raw = GXHostReadTexel(image, m.width, m.format, x, y);
    if (m.format == GX_TF_C4 || m.format == GX_TF_C8) return GXHostPaletteColour(GXHostMapPalette(state, map), raw);
    return GXHostUnpack(m.format, raw);
}
