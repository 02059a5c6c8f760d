// The granular engine writer: the sweep's synthesis, its tables, the ADPCM
// encoder and the image.
#include "lib/GranularEngineWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "audio/slicko/SlickoData.h"

using namespace qv::audio::core;

namespace {

// The pulses of one cycle differ a little, as an engine's cylinders do.
constexpr float kPulseLevels[8] = {1.0f, 0.82f, 0.94f, 0.78f, 0.97f, 0.85f, 0.9f, 0.8f};

void PutWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// 16-bit value with the low nibble clear, nearest to x.
int GranularHead(int x)
{
    int q = int(std::lround(x / 16.0)) * 16;
    return q > 32752 ? 32752 : q < -32768 ? -32768 : q;
}

// The block's samples 2 to 31 coded with filter k and shift r; the squared
// error of the decoded result, and the codes in `codes`.
double GranularTry(const int16_t* pcm, float d0, float d1, int k, int r, uint8_t* codes)
{
    const float k1 = xafilterf[k], k2 = xafilterf[4 + k];
    const float step = float(1 << (12 - r));
    float prev2 = d0, prev1 = d1;
    double error = 0.0;
    for (int n = 2; n < 32; ++n) {
        const float predicted = k1 * prev1 + k2 * prev2;
        long code = std::lround((float(pcm[n]) - predicted) / step);
        code = code > 7 ? 7 : code < -8 ? -8 : code;
        codes[n] = uint8_t(code & 15);
        const float decoded = k1 * prev1 + k2 * prev2 + xatablef[r][codes[n]];
        const double e = double(pcm[n]) - double(decoded);
        error += e * e;
        prev2 = prev1;
        prev1 = decoded;
    }
    return error;
}

}  // namespace

void EncodeGranularBlock(const int16_t* pcm, uint8_t* block)
{
    const int h0 = GranularHead(pcm[0]), h1 = GranularHead(pcm[1]);
    uint8_t best[32] = {}, codes[32] = {};
    double bestError = INFINITY;
    int bestK = 0, bestR = 12;
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r <= 12; ++r) {
            const double e = GranularTry(pcm, float(h0), float(h1), k, r, codes);
            if (e < bestError) bestError = e, bestK = k, bestR = r, std::memcpy(best, codes, sizeof best);
        }
    block[0] = uint8_t((h0 & 0xF0) | bestK);
    block[1] = uint8_t(uint16_t(h0) >> 8);
    block[2] = uint8_t((h1 & 0xF0) | bestR);
    block[3] = uint8_t(uint16_t(h1) >> 8);
    for (int n = 2; n < 32; n += 2) block[4 + (n - 2) / 2] = uint8_t(best[n] << 4 | best[n + 1]);
}

std::vector<uint8_t> WriteGranularImage(float minRpm, float maxRpm, int32_t sampleRate,
                                        const std::vector<int32_t>& freq, const std::vector<int32_t>& cyc,
                                        const std::vector<int16_t>& pcm)
{
    // The header as the player lays it over the data; this machine stores
    // numbers least-significant byte first, as the format does.
    static_assert(std::endian::native == std::endian::little, "the header is copied as this machine lays it out");
    SlickoDataLayout header{{'S', 'l', 'c', 'k'}, {'2', '0'}, 0, minRpm, maxRpm, int32_t(freq.size() - 1),
                            int32_t(cyc.size() - 1), int32_t(pcm.size()), sampleRate};
    std::vector<uint8_t> out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    for (int32_t v : freq) PutWord(out, uint32_t(v));
    for (int32_t v : cyc) PutWord(out, uint32_t(v));
    std::vector<int16_t> padded = pcm;
    padded.resize((pcm.size() + kSlickoBlockSamples - 1) / kSlickoBlockSamples * kSlickoBlockSamples, 0);
    for (size_t at = 0; at < padded.size(); at += kSlickoBlockSamples) {
        uint8_t block[kSlickoBlockBytes];
        EncodeGranularBlock(padded.data() + at, block);
        out.insert(out.end(), block, block + kSlickoBlockBytes);
    }
    return out;
}

GranularData WriteGranularEngine(const GranularSweep& sweep)
{
    GranularData g;
    const int32_t sweepCycles = sweep.cycles, S = sweep.segments;
    const int32_t N = sweepCycles + std::max(sweep.topCycles, 0);
    const double rate = sweep.sampleRate, lo = sweep.minRpm, span = double(sweep.maxRpm) - lo;
    // The RPM at cycle position x is lo + span * x / cycles; a cycle lasts
    // 120 / rpm seconds, so cycle x starts at the integral of that. The held
    // top cycles each last 120 / maxRpm.
    auto sweepStart = [&](double x) {
        if (span == 0.0) return rate * 120.0 * x / lo;
        return rate * 120.0 * sweepCycles / span * std::log((lo + span * x / sweepCycles) / lo);
    };
    auto start = [&](double x) {
        if (x <= sweepCycles) return sweepStart(x);
        return sweepStart(sweepCycles) + rate * 120.0 * (x - sweepCycles) / sweep.maxRpm;
    };
    for (int32_t j = 0; j <= N; ++j) g.cyc.push_back(int32_t(std::lround(start(j))));
    for (int32_t i = 0; i <= S; ++i) {
        // Where the recording runs at the i-th RPM: its cycle position, with
        // the phase running evenly through each cycle, as synthesised below.
        const double x = double(sweepCycles) * i / S;
        const int32_t j = int32_t(x) < N ? int32_t(x) : N - 1;
        g.freq.push_back(int32_t(std::lround(g.cyc[j] + (x - j) * (g.cyc[j + 1] - g.cyc[j]))));
    }
    float norm = 0.0f;
    for (float h : sweep.harmonics) norm += std::fabs(h);
    if (norm == 0.0f) norm = 1.0f;
    g.pcm.resize(size_t(g.cyc[N]));
    for (int32_t j = 0; j < N; ++j) {
        const int32_t length = g.cyc[j + 1] - g.cyc[j];
        for (int32_t s = g.cyc[j]; s < g.cyc[j + 1]; ++s) {
            const double firing = 8.0 * (s - g.cyc[j]) / length;  // pulses into the cycle
            const int pulse = int(firing) & 7;
            const double theta = 2.0 * M_PI * firing;
            double v = 0.0;
            for (size_t h = 0; h < sweep.harmonics.size(); ++h) v += sweep.harmonics[h] * std::sin((h + 1) * theta);
            v *= sweep.level * kPulseLevels[pulse] / norm;
            g.pcm[size_t(s)] = int16_t(std::lround(v * 32767.0));
        }
    }
    g.bytes = WriteGranularImage(sweep.minRpm, sweep.maxRpm, sweep.sampleRate, g.freq, g.cyc, g.pcm);
    return g;
}
