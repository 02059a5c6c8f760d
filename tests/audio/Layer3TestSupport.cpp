/*
 * Walks a layer III stream from header to header to list where its frames start, and drains a
 * decoder in bounded pulls into one growing row of samples per channel. The walk ends at the first
 * position without the eleven sync bits, the drain at the first pull that returns nothing.
 */
#include "Layer3TestSupport.h"

#include <algorithm>

#include "audio/codec/Layer3Tables.h"

using namespace qv::audio::core;

std::vector<size_t> Layer3FrameOffsets(const std::vector<uint8_t>& stream)
{
    std::vector<size_t> offsets;
    size_t p = 0;
    while (p + 4 <= stream.size()) {
        const uint32_t h = uint32_t(stream[p]) << 24 | stream[p + 1] << 16 | stream[p + 2] << 8 | stream[p + 3];
        if ((h >> 21) != 0x7FF) break;
        const uint32_t lsf = (h >> 19 & 1) ? 0 : 1;
        // Rates are grouped in threes: MPEG-1, MPEG-2, then MPEG-2.5, which a clear bit 20
        // selects.
        const uint32_t rate = ((h >> 10) & 3) + (h >> 20 & 1 ? 3 * lsf : 6);
        const uint32_t bytes =
            ((kLayer3BitRates[lsf][(h >> 12) & 15] * 144000u / kLayer3SampleRates[rate]) >> lsf) + ((h >> 9) & 1);
        offsets.push_back(p);
        p += bytes;
    }
    return offsets;
}

std::vector<std::vector<float>> PullAll(Decoder* d, int32_t total, int32_t n)
{
    const uint32_t channels = d->mNumChannels;
    std::vector<float> storage(channels * 4096);
    SampleBuffer out{};
    out.mpStorage = storage.data();
    out.mMaxSamples = 4096;
    out.mNumChannels = uint8_t(channels);
    std::vector<std::vector<float>> rows(channels);
    while (total > 0) {
        // The last pull shrinks to what is left: 2500 samples by 1000 go 1000, 1000, 500.
        const int32_t got = DecoderBaseModule::DecodeImpl(d, &out, std::min(n, total));
        if (got == 0) break;
        for (uint32_t ch = 0; ch < channels; ++ch)
            rows[ch].insert(rows[ch].end(), out.LockChannel(ch), out.LockChannel(ch) + got);
        total -= got;
    }
    return rows;
}
