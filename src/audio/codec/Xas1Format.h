// The XAS1 ADPCM block: 128 samples of one channel in 76 bytes, four
// independent 32-sample sub-blocks, each with two stored samples, a
// predictor pair and a shift, then 30 four-bit residuals.
#pragma once

#include <cstdint>

namespace qv { namespace audio { namespace core {

constexpr uint32_t kXas1BlockSamples = 128;
constexpr uint32_t kXas1BlockBytes = 76;
constexpr uint32_t kXas1SubBlocks = 4;
constexpr uint32_t kXas1SubBlockSamples = 32;
constexpr uint32_t kXas1Rows = 15;
constexpr uint32_t kXas1MaxShift = 12;

struct Xas1FilterPair {
    float c1, c2;
};
extern const Xas1FilterPair sFilterPairs[4];
extern const float sShiftMulLut[kXas1MaxShift + 1];  // 2^-(31 + shift)

// Stored samples keep their top 12 bits; the low nibble of their first byte
// carries the predictor index or the shift.
struct Xas1SubBlockHeader {
    int16_t first, second;  // low 4 bits clear
    uint8_t predictor, shift;
};
Xas1SubBlockHeader ReadXas1Header(const uint8_t* p);

// One channel's 128 samples. A predictor index above 3 is taken modulo 4
// and a shift above 12 as 12, so that damaged data stays inside the tables.
void DecodeXas1Block(const uint8_t* block, float* out);

// The residual nibble of sample i (2..31) of sub-block k.
inline int32_t Xas1Nibble(const uint8_t* block, uint32_t k, uint32_t i)
{
    const uint8_t b = block[16 + 4 * ((i - 2) / 2) + k];
    const int32_t n = (i % 2 == 0) ? (b >> 4) : (b & 15);
    return n >= 8 ? n - 16 : n;
}

}}}  // namespace qv::audio::core
