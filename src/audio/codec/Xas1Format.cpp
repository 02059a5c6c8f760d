// XAS1 block decoding, shared by the decoder and the encoder's error search.
#include "audio/codec/Xas1Format.h"

#include <algorithm>

namespace qv { namespace audio { namespace core {

// Rebuilds samples by predicting each from the two before it and adding a scaled residual. Each
// sub-block stores its own first two samples, so no state passes between sub-blocks or calls.
const Xas1FilterPair sFilterPairs[4] = {
    {0.0f, 0.0f}, {0.9375f, 0.0f}, {1.796875f, -0.8125f}, {1.53125f, -0.859375f}};

const float sShiftMulLut[kXas1MaxShift + 1] = {
    1.0f / 2147483648.0f,      1.0f / 4294967296.0f,       1.0f / 8589934592.0f,      1.0f / 17179869184.0f,
    1.0f / 34359738368.0f,     1.0f / 68719476736.0f,      1.0f / 137438953472.0f,    1.0f / 274877906944.0f,
    1.0f / 549755813888.0f,    1.0f / 1099511627776.0f,    1.0f / 2199023255552.0f,   1.0f / 4398046511104.0f,
    1.0f / 8796093022208.0f};

Xas1SubBlockHeader ReadXas1Header(const uint8_t* p)
{
    Xas1SubBlockHeader h;
    // Bytes 0x32, 0x40 form 0x4032: the sample is 0x4030 (16432, or about 0.501) and the predictor
    // is 2. The cast makes values from 0x8000 up negative.
    h.first = static_cast<int16_t>((p[1] << 8 | p[0]) & 0xFFF0);
    h.second = static_cast<int16_t>((p[3] << 8 | p[2]) & 0xFFF0);
    h.predictor = p[0] & 15;
    h.shift = p[2] & 15;
    return h;
}

void DecodeXas1Block(const uint8_t* block, float* out)
{
    for (uint32_t k = 0; k < kXas1SubBlocks; ++k) {
        const Xas1SubBlockHeader h = ReadXas1Header(block + 4 * k);
        const Xas1FilterPair f = sFilterPairs[h.predictor & 3];
        const float mul = sShiftMulLut[std::min<uint32_t>(h.shift, kXas1MaxShift)];
        float* s = out + kXas1SubBlockSamples * k;
        s[0] = static_cast<float>(h.first) * (1.0f / 32768.0f);
        s[1] = static_cast<float>(h.second) * (1.0f / 32768.0f);
        for (uint32_t i = 2; i < kXas1SubBlockSamples; ++i) {
            // The nibble is -8 to 7, so the product just fits 32 bits. Nibble 3 gives 0.375 at
            // shift 0 and 0.1875 at shift 1.
            const float residual = static_cast<float>(Xas1Nibble(block, k, i) * (1 << 28)) * mul;
            s[i] = f.c1 * s[i - 1] + f.c2 * s[i - 2] + residual;
        }
    }
}

}}}  // namespace qv::audio::core
