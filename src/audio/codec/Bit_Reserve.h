// The layer III bit reservoir: a 2048-byte ring holding the main data of
// the last frames, read most significant bit first through a 32-bit cache.
// Reads past the stored bytes give zero bits and drive the count negative,
// which the frame reader takes as a damaged frame; no read leaves the ring.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct Bit_Reserve {
    static constexpr int32_t kSize = 2048;

    void reset();
    // Appends one byte, wrapping at the end of the ring.
    void hputbuf(uint32_t byte);
    // The next n bits (n at most 25; 0 gives 0).
    uint32_t hgetbits(uint32_t n);
    uint32_t hget1bit() { return hgetbits(1); }
    void rewindNbits(uint32_t n);
    void rewindNbytes(uint32_t n) { rewindNbits(8u * n); }
    // Brings the free-running read index back by one ring length.
    void rewindBuffer();
    // Bits read since the last reset or ring rewind.
    uint32_t BitPos() const { return uint32_t(mOutPtr) * 8u - uint32_t(mCached); }
    // Bits stored and not yet read.
    int32_t BitsLeft() const { return mByteCount * 8 + mCached; }

    int32_t mInPtr = 0;      // write index
    int32_t mOutPtr = 0;     // read index of the next byte into the cache, free running
    int32_t mCached = 0;     // bits left in the cache
    uint32_t mCacheData = 0; // left-aligned
    uint8_t mBuffer[kSize] = {};
    int32_t mByteCount = 0;  // bytes stored and not yet read; negative after reading past them

private:
    void LoadByte();
};

static_assert(sizeof(Bit_Reserve) == 2068, "the reservoir is four counters, the cache and its ring");

// The reservoir as a reader for the layer III core's shared steps.
struct Layer3ReserveReader {
    Bit_Reserve& br;
    uint32_t Get(uint32_t n) { return br.hgetbits(n); }
    uint32_t Peek(uint32_t n)
    {
        const uint32_t v = br.hgetbits(n);
        br.rewindNbits(n);
        return v;
    }
    uint32_t BitPos() const { return br.BitPos(); }
    void Rewind(uint32_t n) { br.rewindNbits(n); }
    bool Holds(uint32_t endBit) const { return int64_t(endBit) - int64_t(br.BitPos()) <= br.BitsLeft(); }
};

}}}  // namespace qv::audio::core
