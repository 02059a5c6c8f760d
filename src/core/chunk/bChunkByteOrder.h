// Chunk data is little-endian on disc and each loader puts its records into
// the host's order in place: on a little-endian host there is nothing to do,
// and the calls stay to say which words a record holds.
#pragma once

#include "core/math/bEndian.h"

constexpr bool kChunksNeedSwap = __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__;

inline void bChunkSwap16(void* p)
{
    if constexpr (kChunksNeedSwap) bEndianSwap16(p);
}
inline void bChunkSwap32(void* p)
{
    if constexpr (kChunksNeedSwap) bEndianSwap32(p);
}
inline void bChunkSwap64(void* p)
{
    if constexpr (kChunksNeedSwap) bEndianSwap64(p);
}
template <typename V>
inline void bChunkSwapVector(V* v)
{
    if constexpr (kChunksNeedSwap) bPlatEndianSwap(v);
}
