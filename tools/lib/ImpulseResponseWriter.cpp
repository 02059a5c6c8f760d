// Impulse-response files: header, then per channel-interleaved block the
// divisor and the quantised spectrum.
#include "lib/ImpulseResponseWriter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/core/Fft.h"
#include "audio/plugins/ImpulseResponseFile.h"

using namespace qv::audio::core;

namespace {
uint32_t Log2(uint32_t v)
{
    uint32_t n = 0;
    while ((1u << n) < v) ++n;
    return n;
}
}  // namespace

std::vector<uint8_t> WriteImpulseResponse(const std::vector<std::vector<float>>& channels, uint32_t sampleRate,
                                          uint32_t B, uint32_t R, uint32_t blockRetained)
{
    ImpulseResponseFileHeader h{};
    h.id = ImpulseResponseFileHeader::kId;
    h.version = ImpulseResponseFileHeader::kVersion;
    h.numChannels = uint32_t(channels.size());
    h.numSamplesPerChannel = channels.empty() ? 0 : uint32_t(channels[0].size());
    h.sampleRate = sampleRate;
    h.samplesPerBlock = B;
    h.samplesPerBlockRetained = blockRetained;
    h.samplesPerFFTRetained = R;
    h.blocksPerChannel = (h.numSamplesPerChannel + B - 1) / B;
    h.blockStrideWords = R + 8;
    const uint32_t words = h.blocksPerChannel * h.numChannels * h.blockStrideWords;
    h.fileBytes = uint32_t(sizeof h) + words * 2;
    std::vector<uint8_t> file(h.fileBytes);
    std::memcpy(file.data(), &h, sizeof h);

    // The engine's transform of 2B points, in memory of our own.
    const uint32_t order = Log2(2 * B);
    std::vector<uint64_t> instance(FFT_InstanceSize(order, false) / 8 + 2);
    DataDescriptor fft;
    FFT_Place(instance.data(), order, false, &fft);
    FFT_Init(fft);
    std::vector<float> x(2 * B + 2);
    std::vector<int16_t> block(h.blockStrideWords);
    for (uint32_t j = 0; j < h.blocksPerChannel; ++j)
        for (uint32_t ch = 0; ch < h.numChannels; ++ch) {
            std::fill(x.begin(), x.end(), 0.0f);
            const std::vector<float>& src = channels[ch];
            for (uint32_t i = 0; i < B && j * B + i < src.size(); ++i) x[i] = src[j * B + i];
            FFT_ForwardReal(fft, x.data());
            // The transform gives half the spectrum the engine multiplies by.
            float peak = 0.0f;
            for (uint32_t i = 0; i < R; ++i) peak = std::fmax(peak, std::fabs(2.0f * x[i]));
            const float d = peak > 0.0f ? std::floor(32767.0f / peak) : 32767.0f;
            const int16_t divisor = int16_t(d < 1.0f ? 1.0f : d > 32767.0f ? 32767.0f : d);
            std::fill(block.begin(), block.end(), int16_t(0));
            block[0] = divisor;
            for (uint32_t i = 0; i < R; ++i) {
                const float v = std::round(2.0f * x[i] * float(divisor));
                block[8 + i] = int16_t(v > 32767.0f ? 32767.0f : v < -32767.0f ? -32767.0f : v);
            }
            const uint32_t at = sizeof h + (ch + j * h.numChannels) * h.blockStrideWords * 2;
            std::memcpy(file.data() + at, block.data(), block.size() * 2);
        }
    return file;
}

std::vector<float> SingleImpulse(uint32_t length, uint32_t at, float level)
{
    std::vector<float> r(length, 0.0f);
    if (at < length) r[at] = level;
    return r;
}

std::vector<float> DecayingNoiseBurst(float seconds, uint32_t sampleRate, uint32_t seed)
{
    const uint32_t n = uint32_t(seconds * float(sampleRate));
    std::vector<float> r(n);
    uint32_t state = seed ? seed : 1u;
    const float k = std::log(1000.0f) / float(n ? n : 1);  // 60 dB over the burst
    for (uint32_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        const float noise = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
        r[i] = 0.5f * noise * std::exp(-k * float(i));
    }
    return r;
}
