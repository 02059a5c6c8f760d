// Test helper: where the fields of a vault pack lie (its first vault's
// images, the chunks, exports and pointer fix-ups of the transient image),
// so that a test can damage exactly one of them. Offsets are in the pack.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace VaultPackFields {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kDatA = 0x44617441;  // the chunk the writer keeps its records in

inline uint32_t Get32(const Bytes& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
inline void Set32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }

// The first vault's images, and where the pack's entry records their sizes.
struct Images {
    size_t bin, binSize, vlt, vltSize;
    static constexpr size_t kBinSizeField = 20, kVltSizeField = 24;
};
inline Images FirstVault(const Bytes& pack)
{
    return {Get32(pack, 28), Get32(pack, Images::kBinSizeField), Get32(pack, 32), Get32(pack, Images::kVltSizeField)};
}

// The header of the first chunk `id` of the transient image, or 0.
inline size_t Chunk(const Bytes& pack, uint32_t id)
{
    const Images v = FirstVault(pack);
    for (size_t at = v.vlt; at + 8 <= v.vlt + v.vltSize;) {
        if (Get32(pack, at) == id) return at;
        const uint32_t size = Get32(pack, at + 4);
        if (size < 8) break;
        at += size;
    }
    return 0;
}

struct Export {
    size_t entry;   // the export entry
    uint32_t id, type;
    size_t record;  // its load-data record
};
inline std::vector<Export> Exports(const Bytes& pack)
{
    std::vector<Export> exports;
    const size_t chunk = Chunk(pack, 0x4578704E);  // "ExpN"
    if (chunk == 0) return exports;
    for (uint32_t i = 0; i < Get32(pack, chunk + 8); ++i) {
        const size_t at = chunk + 12 + 16 * i;
        exports.push_back({at, Get32(pack, at), Get32(pack, at + 4), FirstVault(pack).vlt + Get32(pack, at + 12)});
    }
    return exports;
}

// The record of the first export of `type` with id `id` (any id when 0), or 0.
inline size_t Record(const Bytes& pack, uint32_t type, uint32_t id = 0)
{
    for (const Export& e : Exports(pack))
        if (e.type == type && (id == 0 || e.id == id)) return e.record;
    return 0;
}

// The fix-up record that patches the pointer at `at` (a pack offset inside
// one of the first vault's images), or 0. Its word at +8 is the target offset.
inline size_t FixupOf(const Bytes& pack, size_t at)
{
    const Images v = FirstVault(pack);
    const size_t chunk = Chunk(pack, 0x5074724E);  // "PtrN"
    if (chunk == 0) return 0;
    size_t base = 0;
    for (size_t r = chunk + 8; r + 12 <= chunk + Get32(pack, chunk + 4); r += 12) {
        const uint32_t typeIndex = Get32(pack, r + 4);
        const uint16_t type = static_cast<uint16_t>(typeIndex), index = static_cast<uint16_t>(typeIndex >> 16);
        if (type < 1 || type > 4) break;
        if (type == 2) base = index == 0 ? v.vlt : v.bin;
        else if (base + Get32(pack, r) == at) return r;
    }
    return 0;
}

// Where the pointer at `at` points once fixed up (a pack offset in the data image).
inline size_t Target(const Bytes& pack, size_t at) { return FirstVault(pack).bin + Get32(pack, FixupOf(pack, at) + 8); }

}  // namespace VaultPackFields
