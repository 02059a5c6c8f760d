/*
 * Compresses 16-bit samples by trying out codes and keeping the best. WriteXas1 cuts the input
 * into blocks per channel and hands each to EncodeXas1Block, which splits it into sub-blocks. For
 * each of those, TryXas1Code decodes a candidate as it encodes it and measures the squared error,
 * and the candidate with the lowest error is packed. Sub-blocks share no state, since each starts
 * from two stored samples of its own.
 */
#include "Xas1Writer.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "audio/codec/Xas1Format.h"

using qv::audio::core::kXas1BlockBytes;
using qv::audio::core::kXas1BlockSamples;
using qv::audio::core::kXas1MaxShift;
using qv::audio::core::kXas1SubBlocks;
using qv::audio::core::kXas1SubBlockSamples;
using qv::audio::core::sFilterPairs;
using qv::audio::core::sShiftMulLut;
using qv::audio::core::Xas1FilterPair;

namespace {
// The error starts at infinity so that the first measured candidate replaces the empty one. The
// first two nibbles stay unused, as those samples are stored directly.
struct Xas1SubBlockCode {
    uint8_t predictor = 0, shift = 0;
    int8_t nibble[kXas1SubBlockSamples] = {};
    double error = std::numeric_limits<double>::infinity();
};

// Stored samples keep their top 12 bits, rounded to the nearest.
int16_t StoredXas1Sample(int16_t v)
{
    // 100 becomes 96. Near the top, 32767 would round to 32768, which does not fit 16 bits, so it
    // is held at 32752.
    const int32_t q = (int32_t(v) + 8) & ~15;
    return int16_t(q > 32752 ? 32752 : q);
}

// Encodes one sub-block with a fixed predictor and shift, predicting from
// the decoded samples so that the error never accumulates.
Xas1SubBlockCode TryXas1Code(const float* target, int16_t first, int16_t second, uint8_t predictor, uint8_t shift)
{
    Xas1SubBlockCode c;
    c.predictor = predictor;
    c.shift = shift;
    const Xas1FilterPair f = sFilterPairs[predictor];
    const float mul = sShiftMulLut[shift];
    // One nibble unit: the decoder's nibble sits in the top four bits of a 32-bit word, hence 1 <<
    // 28, scaled by the shift's multiplier.
    const float step = float(1 << 28) * mul;
    float s[kXas1SubBlockSamples];
    s[0] = float(first) * (1.0f / 32768.0f);
    s[1] = float(second) * (1.0f / 32768.0f);
    double error = 0;
    // The rounding of the two stored samples is the same for every candidate, so it adds equally
    // to each error.
    for (uint32_t i = 0; i < 2; ++i) error += double(s[i] - target[i]) * (s[i] - target[i]);
    for (uint32_t i = 2; i < kXas1SubBlockSamples; ++i) {
        const float predicted = f.c1 * s[i - 1] + f.c2 * s[i - 2];
        long n = std::lround((target[i] - predicted) / step);
        // Four signed bits hold -8 to 7, which also keeps n * (1 << 28) within 32 bits. What
        // clipping loses shows in s[i], so the next prediction takes it into account.
        n = n < -8 ? -8 : n > 7 ? 7 : n;
        c.nibble[i] = int8_t(n);
        s[i] = f.c1 * s[i - 1] + f.c2 * s[i - 2] + float(int32_t(n) * (1 << 28)) * mul;
        error += double(s[i] - target[i]) * (s[i] - target[i]);
    }
    c.error = error;
    return c;
}

void EncodeXas1Block(const int16_t* pcm, uint8_t* block)
{
    std::memset(block, 0, kXas1BlockBytes);
    for (uint32_t k = 0; k < kXas1SubBlocks; ++k) {
        const int16_t* in = pcm + k * kXas1SubBlockSamples;
        float target[kXas1SubBlockSamples];
        for (uint32_t i = 0; i < kXas1SubBlockSamples; ++i) target[i] = float(in[i]) * (1.0f / 32768.0f);
        const int16_t first = StoredXas1Sample(in[0]), second = StoredXas1Sample(in[1]);
        Xas1SubBlockCode best;
        for (uint8_t p = 0; p < 4; ++p)
            for (uint8_t sh = 0; sh <= kXas1MaxShift; ++sh) {
                Xas1SubBlockCode c = TryXas1Code(target, first, second, p, sh);
                // A tie keeps the earlier candidate, so silence takes predictor 0 and shift 0 and
                // packs to zero bytes.
                if (c.error < best.error) best = c;
            }
        uint8_t* h = block + 4 * k;
        // Rounding left the low four bits of both samples clear, which makes room for the
        // predictor and the shift. A first sample of 96 with predictor 2 gives 0x62, 0x00.
        h[0] = uint8_t((first & 0xF0) | best.predictor);
        h[1] = uint8_t(uint16_t(first) >> 8);
        h[2] = uint8_t((second & 0xF0) | best.shift);
        h[3] = uint8_t(uint16_t(second) >> 8);
        for (uint32_t i = 2; i < kXas1SubBlockSamples; ++i) {
            // After 16 header bytes come 15 rows of four bytes, one byte per sub-block, which
            // makes 76. Sample 5 of sub-block 1 lands in byte 16 + 4 + 1 = 21.
            uint8_t& b = block[16 + 4 * ((i - 2) / 2) + k];
            const uint8_t n = uint8_t(best.nibble[i]) & 15;
            // Even samples take the high half and odd ones the low half, each keeping the other;
            // -3 is stored as 13.
            b = uint8_t(i % 2 == 0 ? (b & 0x0F) | (n << 4) : (b & 0xF0) | n);
        }
    }
}
}  // namespace

std::vector<uint8_t> WriteXas1(const int16_t* interleaved, size_t frames, uint32_t channels)
{
    // Rounds up: 300 frames make 3 blocks, the last with 44 real samples and 84 zeros. No frames
    // give an empty result.
    const size_t blocks = (frames + kXas1BlockSamples - 1) / kXas1BlockSamples;
    std::vector<uint8_t> out(blocks * channels * kXas1BlockBytes);
    int16_t pcm[kXas1BlockSamples];
    for (size_t b = 0; b < blocks; ++b)
        for (uint32_t ch = 0; ch < channels; ++ch) {
            for (uint32_t i = 0; i < kXas1BlockSamples; ++i) {
                const size_t frame = b * kXas1BlockSamples + i;
                pcm[i] = frame < frames ? interleaved[frame * channels + ch] : 0;
            }
            // Channels alternate block by block: in stereo, block 1 of channel 1 is the fourth, at
            // byte 3 * 76 = 228.
            EncodeXas1Block(pcm, &out[(b * channels + ch) * kXas1BlockBytes]);
        }
    return out;
}
