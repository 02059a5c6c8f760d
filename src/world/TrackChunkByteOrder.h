// Track chunks are little-endian on disc and their loaders put each record
// into the host's order in place. On a little-endian host that is nothing to
// do; the calls stay to say which words a record holds.
#pragma once

#include <cstdint>

#include "core/chunk/bChunkByteOrder.h"

constexpr bool kTrackChunksNeedSwap = kChunksNeedSwap;

inline void TrackChunkSwap16(void* p) { bChunkSwap16(p); }
inline void TrackChunkSwap32(void* p) { bChunkSwap32(p); }
template <typename V>
inline void TrackChunkSwapVector(V* v)
{
    bChunkSwapVector(v);
}

// A copy of a word as the host reads it, for checking a record before it is swapped.
template <typename T>
inline T TrackChunkValue(T value)
{
    if constexpr (kTrackChunksNeedSwap) {
        if constexpr (sizeof(T) == 2) bEndianSwap16(&value);
        if constexpr (sizeof(T) == 4) bEndianSwap32(&value);
    }
    return value;
}

// Whether a record starts on a 4-byte boundary, as its words need to.
inline bool TrackChunkAligned4(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }
