// A most-significant-bit-first reader over a bounded byte range. Reads past
// the end give zero bits, so damaged data can never reach outside the range;
// the caller compares the position with the size to notice it.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

struct Layer3BitReader {
    const uint8_t* data = nullptr;
    uint32_t sizeBits = 0;
    uint32_t pos = 0;  // bits consumed

    void Start(const uint8_t* p, uint32_t bytes)
    {
        data = p;
        sizeBits = bytes * 8u;
        pos = 0;
    }
    // The next n bits (n at most 25) without consuming them.
    uint32_t Peek(uint32_t n) const
    {
        if (n == 0) return 0;
        const uint32_t byte = pos >> 3;
        const uint32_t bytes = (sizeBits + 7u) >> 3;
        uint32_t word = 0;
        for (uint32_t i = 0; i < 4; ++i) word = word << 8 | (byte + i < bytes ? data[byte + i] : 0u);
        return (word << (pos & 7u)) >> (32u - n);
    }
    uint32_t Get(uint32_t n)
    {
        const uint32_t v = Peek(n);
        pos += n;
        return v;
    }
    bool Overrun() const { return pos > sizeBits; }
    uint32_t BitPos() const { return pos; }
    void Rewind(uint32_t n) { pos -= n < pos ? n : pos; }
    bool Holds(uint32_t endBit) const { return endBit <= sizeBits; }
};

}}}  // namespace qv::audio::core
