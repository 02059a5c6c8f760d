// The layer III bit reservoir's ring and its cached bit reader.
#include "audio/codec/Bit_Reserve.h"

namespace qv { namespace audio { namespace core {

void Bit_Reserve::reset()
{
    mInPtr = mOutPtr = mCached = mByteCount = 0;
    mCacheData = 0;
}

void Bit_Reserve::hputbuf(uint32_t byte)
{
    mBuffer[mInPtr] = uint8_t(byte);
    mInPtr = (mInPtr + 1) & (kSize - 1);
    ++mByteCount;
}

void Bit_Reserve::LoadByte()
{
    const uint32_t byte = mByteCount > 0 ? mBuffer[mOutPtr & (kSize - 1)] : 0u;
    mCacheData |= byte << (24 - mCached);
    mCached += 8;
    ++mOutPtr;
    --mByteCount;
}

uint32_t Bit_Reserve::hgetbits(uint32_t n)
{
    if (n == 0) return 0;
    while (mCached < int32_t(n)) LoadByte();
    const uint32_t v = mCacheData >> (32u - n);
    mCacheData <<= n;
    mCached -= int32_t(n);
    return v;
}

void Bit_Reserve::rewindNbits(uint32_t n)
{
    const uint32_t pos = BitPos();
    const uint32_t target = n < pos ? pos - n : 0u;
    const int32_t byte = int32_t(target >> 3);
    mByteCount += mOutPtr - byte;
    mOutPtr = byte;
    mCached = 0;
    mCacheData = 0;
    if (target & 7u) {
        LoadByte();
        mCacheData <<= (target & 7u);
        mCached -= int32_t(target & 7u);
    }
}

void Bit_Reserve::rewindBuffer()
{
    // The ring index of every byte stays the same, so the cache still holds
    // the right bits.
    mOutPtr -= kSize;
}

}}}  // namespace qv::audio::core
