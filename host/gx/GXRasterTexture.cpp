// The decoded-texture cache: each texture map's levels decoded once into
// colours. Entries are dropped at GXInvalidateTexAll and when a copy writes
// into the memory they were decoded from; draws not yet drawn keep reading
// the ones they took until the back end releases them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>

#include "host/gx/GXHostWrite.h"
#include "host/gx/GXRasterInternal.h"

namespace {

// Never destroyed: workers may still be drawing a batch while the program exits.
std::vector<std::unique_ptr<GXRasterTexture>>& Cache() {
    static auto* cache = new std::vector<std::unique_ptr<GXRasterTexture>>;
    return *cache;
}
std::vector<std::unique_ptr<GXRasterTexture>>& Dropped() {
    static auto* dropped = new std::vector<std::unique_ptr<GXRasterTexture>>;
    return *dropped;
}

u32 LevelCount(const GXHostTexMap& m) {
    if (m.minFilter < GX_NEAR_MIP_NEAR) return 1;
    u32 chain = 1;
    while (chain < 12 && ((m.width >> chain) || (m.height >> chain))) ++chain;
    if (!(m.maxLOD > 0)) return 1;
    const u32 wanted = u32(std::min(std::ceil(m.maxLOD), 11.0f)) + 1;
    return std::min(chain, wanted);
}

// The largest side a texture may have.
constexpr u32 MAX_SIDE = 1024;

void Decode(const GXHostState& state, u32 map, GXRasterTexture* t) {
    const GXHostTexMap& m = state.texMap[map];
    if (!t->width || !t->height || t->width > MAX_SIDE || t->height > MAX_SIDE) {
        t->unreadable = true;
        GXHostFault("GX: texture 0x%08X of %ux%u is not 1 to %u texels a side; it samples as magenta", t->image,
                    t->width, t->height, MAX_SIDE);
        return;
    }
    u32 bytes = 0, texels = 0;
    for (u32 l = 0; l < t->levels; ++l) {
        t->levelWidth[l] = std::max<u32>(t->width >> l, 1);
        t->levelHeight[l] = std::max<u32>(t->height >> l, 1);
        t->offset[l] = texels;
        texels += t->levelWidth[l] * t->levelHeight[l];
        bytes += GXHostLevelSize(t->levelWidth[l], t->levelHeight[l], t->format);
    }
    t->bytes = bytes;
    if (!GXHostIsReadable(t->image, bytes)) {
        t->unreadable = true;
        GXHostFault("GX: texture 0x%08X (%ux%u, format %u) lies outside readable memory; it samples as magenta",
                    t->image, t->width, t->height, t->format);
        return;
    }
    t->texels.resize(texels);
    const GXHostPalette palette = GXHostMapPalette(state, map);
    const bool ci = m.format == GX_TF_C4 || m.format == GX_TF_C8 || m.format == GX_TF_C14X2;
    const u8* image = reinterpret_cast<const u8*>(static_cast<uintptr_t>(t->image));
    for (u32 l = 0; l < t->levels; ++l) {
        GXHostDecodeImage(image, t->levelWidth[l], t->levelHeight[l], t->format, ci ? &palette : nullptr,
                          &t->texels[t->offset[l]]);
        image += GXHostLevelSize(t->levelWidth[l], t->levelHeight[l], t->format);
    }
}

}  // namespace

const GXRasterTexture* GXRasterTextureFor(const GXHostState& state, u32 map) {
    const GXHostTexMap& m = state.texMap[map & 7];
    const bool ci = m.format == GX_TF_C4 || m.format == GX_TF_C8 || m.format == GX_TF_C14X2;
    // A palette load may change what a colour-index image reads.
    const u32 tlutKey = ci ? m.tlutTmem ^ (state.tlutLoads << 20) : 0;
    const u32 levels = LevelCount(m);
    for (const auto& t : Cache())
        if (t->image == m.image && t->width == m.width && t->height == m.height && t->format == m.format &&
            t->levels == levels && t->tlutKey == tlutKey)
            return t.get();
    auto t = std::make_unique<GXRasterTexture>();
    t->image = m.image, t->width = m.width, t->height = m.height, t->format = m.format;
    t->levels = levels, t->tlutKey = tlutKey;
    Decode(state, map & 7, t.get());
    Cache().push_back(std::move(t));
    return Cache().back().get();
}

u32 GXRasterTextureCount() { return static_cast<u32>(Cache().size()); }

void GXRasterDropTextures() {
    std::move(Cache().begin(), Cache().end(), std::back_inserter(Dropped()));
    Cache().clear();
}

void GXRasterDropTexturesIn(u32 address, u32 size) {
    const auto overlaps = [&](const std::unique_ptr<GXRasterTexture>& t) {
        return u64(address) < u64(t->image) + std::max<u32>(t->bytes, 1) && u64(t->image) < u64(address) + size;
    };
    const auto dropped = std::stable_partition(Cache().begin(), Cache().end(), std::not_fn(overlaps));
    std::move(dropped, Cache().end(), std::back_inserter(Dropped()));
    Cache().erase(dropped, Cache().end());
}

void GXRasterReleaseTextures() { Dropped().clear(); }
u32 GXRasterDroppedTextureCount() { return static_cast<u32>(Dropped().size()); }
