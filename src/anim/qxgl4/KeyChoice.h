// Choosing the key a time evaluates, shared by the keyed channels: keys are
// frames, or lie at stored frame times (entry i the time of key i + 1, key 0
// at frame 0); and the byte layout of binned keys, where a bin of 2^P keys
// starts with a physical code per entry followed by one delta row per key.
#pragma once

#include "core/CoreTypes.h"

namespace QxGL4Anim {

// A time truncated toward zero; times too large for an int (and NaN) are
// held at a bound far beyond any key.
int TruncTime(float t);

struct KeyChoice {
    int floorKey;  // the key at or before the time; -1 when there are no keys
    bool blend;    // towards floorKey + 1
    float weight;  // of floorKey + 1
};

// The key of time t among `numKeys` keys (`times` null: key k is frame k),
// searching from the key `hint` a previous evaluation chose.
KeyChoice ChooseKey(float t, const u16* times, int numKeys, int hint);

// Frames covered by the keys: numKeys, or the last key time + 1.
int KeyedFrames(const u16* times, int numKeys);

// The layout of binned keys: bins of 2^P keys, each `physicalBytes` per
// entry for its first key and `deltaBytes` per entry for every further key.
struct BinLayout {
    u32 entries;
    u32 power;
    u32 physicalBytes;
    u32 deltaBytes;
    bool roundPartial;  // a partial last bin is rounded up to an even size too

    u32 KeysPerBin() const { return 1u << power; }
    u32 BinSize() const { return RoundEven(entries * (physicalBytes + deltaBytes * (KeysPerBin() - 1))); }
    // Bytes of all bins of `numKeys` keys, the partial last bin included.
    u64 BinsBytes(u32 numKeys) const;
    const u8* Bin(const void* first, int bin) const { return static_cast<const u8*>(first) + u64(bin) * BinSize(); }
    // Row r holds the deltas from key r to key r + 1 of the bin.
    const u8* Row(const u8* bin, int r) const { return bin + entries * physicalBytes + u64(r) * entries * deltaBytes; }

    static u32 RoundEven(u64 bytes) { return static_cast<u32>((bytes + 1) & ~1ull); }
};

// Largest bin power a record may give: keys are 16-bit numbers.
constexpr u32 kMaxBinPower = 15;

}  // namespace QxGL4Anim
