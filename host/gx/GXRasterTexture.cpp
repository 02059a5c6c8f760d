// The decoded-texture cache: each texture map's levels decoded once into
// colours. Entries are dropped when a copy writes into the memory they were
// decoded from, and after GXInvalidateTexAll when that memory no longer holds
// what they were decoded from; draws not yet drawn keep reading the ones they
// took until the back end releases them. The game invalidates after every
// render-to-texture copy, several times a frame, so decoding every texture
// again at each would cost more than drawing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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

bool IsIndexedFormat(u32 format) { return format == GX_TF_C4 || format == GX_TF_C8 || format == GX_TF_C14X2; }

// Whether a texture was decoded with the palette entries `palette` holds
// (always, for a direct format).
bool SamePalette(const GXRasterTexture& t, const GXHostPalette& palette) {
    if (!IsIndexedFormat(t.format)) return true;
    const u32 entries = palette.data ? palette.entries : 0;
    return t.tlutFormat == palette.format && t.palette.size() == entries &&
           (entries == 0 || std::memcmp(t.palette.data(), palette.data, entries * sizeof(u16)) == 0);
}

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
    const bool ci = IsIndexedFormat(m.format);
    const u8* image = reinterpret_cast<const u8*>(static_cast<uintptr_t>(t->image));
    t->source.assign(image, image + bytes);
    for (u32 l = 0; l < t->levels; ++l) {
        GXHostDecodeImage(image, t->levelWidth[l], t->levelHeight[l], t->format, ci ? &palette : nullptr,
                          &t->texels[t->offset[l]]);
        image += GXHostLevelSize(t->levelWidth[l], t->levelHeight[l], t->format);
    }
}

// Bumped by every invalidation.
u32 sInvalidations = 0;

// Whether the memory a texture was decoded from still holds the same bytes.
bool Unchanged(const GXRasterTexture& t) {
    if (t.unreadable || !GXHostIsReadable(t.image, t.bytes)) return false;
    const void* image = reinterpret_cast<const void*>(static_cast<uintptr_t>(t.image));
    return std::memcmp(image, t.source.data(), t.bytes) == 0;
}

}  // namespace

const GXRasterTexture* GXRasterTextureFor(const GXHostState& state, u32 map) {
    const GXHostTexMap& m = state.texMap[map & 7];
    // A colour-index image reads its palette: one decode serves while the
    // palette holds the same entries, however often it is loaded.
    const bool ci = IsIndexedFormat(m.format);
    const GXHostPalette palette = ci ? GXHostMapPalette(state, map & 7) : GXHostPalette{nullptr, 0, 0};
    const u32 levels = LevelCount(m);
    std::vector<std::unique_ptr<GXRasterTexture>>& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        GXRasterTexture& t = **it;
        if (t.image != m.image || t.width != m.width || t.height != m.height || t.format != m.format ||
            t.levels != levels || !SamePalette(t, palette))
            continue;
        if (t.checkedAt == sInvalidations || Unchanged(t)) {
            t.checkedAt = sInvalidations;
            return &t;
        }
        Dropped().push_back(std::move(*it));
        cache.erase(it);
        break;
    }
    auto t = std::make_unique<GXRasterTexture>();
    t->image = m.image, t->width = m.width, t->height = m.height, t->format = m.format;
    t->levels = levels, t->checkedAt = sInvalidations;
    if (ci) {
        t->tlutFormat = palette.format;
        if (palette.data) t->palette.assign(palette.data, palette.data + palette.entries);
    }
    Decode(state, map & 7, t.get());
    Cache().push_back(std::move(t));
    return Cache().back().get();
}

void GXRasterInvalidateTextures() { ++sInvalidations; }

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

void GXRasterKeepTexture(std::unique_ptr<GXRasterTexture> texture) {
    texture->checkedAt = sInvalidations;
    Cache().push_back(std::move(texture));
}

void GXRasterReleaseTextures() { Dropped().clear(); }

void GXRasterReleaseTexturesBut(const std::vector<const GXRasterTexture*>& held) {
    std::erase_if(Dropped(), [&](const std::unique_ptr<GXRasterTexture>& t) {
        return !std::binary_search(held.begin(), held.end(), t.get());
    });
}
u32 GXRasterDroppedTextureCount() { return static_cast<u32>(Dropped().size()); }
