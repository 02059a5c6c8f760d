// Impulse-response files: header, then per channel-interleaved block the
// divisor and the quantised spectrum.
#include "lib/ImpulseResponseWriter.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "audio/core/Fft.h"
#include "audio/plugins/ImpulseResponseFile.h"
#include "lib/JsonSources.h"

using namespace qv::audio::core;

namespace {
// Turns JSON descriptions of reverb responses into binary files of quantised spectra.
// BuildImpulseResponseFiles reads each source, ResponseFromJson checks its settings and generates
// the channels as decaying noise or a single impulse, and WriteImpulseResponse cuts them into
// blocks of B samples, transforms each one and stores it as 16-bit words. The range checks in
// ResponseFromJson come first because the transform's order and buffer sizes rest on them.
uint32_t Log2(uint32_t v)
{
    uint32_t n = 0;
    while ((1u << n) < v) ++n;
    return n;
}
}  // namespace

// B must be a power of two and R at most 2B + 2. `sampleRate` and `blockRetained` are only
// recorded in the header. The block count comes from channel 0, so the channels should be equally
// long; a shorter one is padded with silence.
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
    // Rounds up so that a partial last block is kept: 1500 samples with B = 1024 give 2 blocks.
    h.blocksPerChannel = (h.numSamplesPerChannel + B - 1) / B;
    // In 16-bit words: 8 ahead of the spectrum, of which only the first is set (the divisor), then
    // R values.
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
    // A real transform of 2B points has B + 1 complex results, so the in-place buffer needs two
    // floats more than its input.
    std::vector<float> x(2 * B + 2);
    std::vector<int16_t> block(h.blockStrideWords);
    for (uint32_t j = 0; j < h.blocksPerChannel; ++j)
        for (uint32_t ch = 0; ch < h.numChannels; ++ch) {
            // The previous pass left its spectrum here. Clearing it also keeps the upper half
            // zero, so each block of B samples is transformed with B zeros behind it.
            std::fill(x.begin(), x.end(), 0.0f);
            const std::vector<float>& src = channels[ch];
            for (uint32_t i = 0; i < B && j * B + i < src.size(); ++i) x[i] = src[j * B + i];
            FFT_ForwardReal(fft, x.data());
            // The transform gives half the spectrum the engine multiplies by.
            float peak = 0.0f;
            for (uint32_t i = 0; i < R; ++i) peak = std::fmax(peak, std::fabs(2.0f * x[i]));
            // Rounding down keeps the peak within 16 bits: a peak of 3 gives 10922, and 3 x 10922
            // = 32766. A silent block takes 32767, which avoids dividing by zero. A peak above
            // 32767 gets divisor 1 and is clipped below.
            const float d = peak > 0.0f ? std::floor(32767.0f / peak) : 32767.0f;
            const int16_t divisor = int16_t(d < 1.0f ? 1.0f : d > 32767.0f ? 32767.0f : d);
            std::fill(block.begin(), block.end(), int16_t(0));
            block[0] = divisor;
            for (uint32_t i = 0; i < R; ++i) {
                const float v = std::round(2.0f * x[i] * float(divisor));
                block[8 + i] = int16_t(v > 32767.0f ? 32767.0f : v < -32767.0f ? -32767.0f : v);
            }
            // Block j of every channel comes before block j + 1 of any: with two channels, block 1
            // of channel 0 is in slot 2.
            const uint32_t at = sizeof h + (ch + j * h.numChannels) * h.blockStrideWords * 2;
            std::memcpy(file.data() + at, block.data(), block.size() * 2);
        }
    return file;
}

// An impulse placed at or past the end leaves the response silent.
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
    // A seed of 0 runs as 1. The same seed, length and rate give the same noise again.
    uint32_t state = seed ? seed : 1u;
    const float k = std::log(1000.0f) / float(n ? n : 1);  // 60 dB over the burst
    for (uint32_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        // Drops the generator's low 8 bits, the least random of a power-of-two modulus, and maps
        // the remaining 24 to -1 up to just below 1.
        const float noise = float(int32_t(state >> 8) - (1 << 23)) / float(1 << 23);
        r[i] = 0.5f * noise * std::exp(-k * float(i));
    }
    return r;
}

namespace {
bool PowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// On failure `error` holds the reason, and the other outputs may already be partly filled.
bool ResponseFromJson(const nlohmann::json& j, std::vector<std::vector<float>>* channels, uint32_t* rate,
                      uint32_t* B, uint32_t* R, uint32_t* blockRetained, std::string* error)
{
    const std::string kind = j.value("kind", "");
    *rate = j.value("sampleRate", 32000u);
    *B = j.value("samplesPerBlock", 1024u);
    *R = j.value("samplesPerFFTRetained", 2 * *B + 2);
    *blockRetained = j.value("samplesPerBlockRetained", *B);
    const uint32_t count = j.value("channels", 1u);
    // The upper limit on R matches the transform's 2B + 2 floats, so the quantising loop cannot
    // read past them.
    if (!PowerOfTwo(*B) || *B < 256 || *B > 8192 || *R == 0 || (*R & 1) || *R > 2 * *B + 2 || count == 0 ||
        count > 8 || *rate == 0) {
        *error = "block size, retained size, channels or rate out of range";
        return false;
    }
    for (uint32_t ch = 0; ch < count; ++ch) {
        if (kind == "noise") {
            const float seconds = j.value("seconds", 0.0f);
            // Written as a negated range so that a NaN is refused too.
            if (!(seconds > 0.0f && seconds <= 10.0f)) {
                *error = "\"seconds\" must lie in (0, 10]";
                return false;
            }
            // Channels take consecutive seeds, 7 and 8 for a stereo source with seed 7, so that
            // they do not all repeat one burst.
            channels->push_back(DecayingNoiseBurst(seconds, *rate, j.value("seed", 1u) + ch));
        } else if (kind == "impulse") {
            const uint32_t length = j.value("length", *B);
            // Ten seconds at the chosen rate, the same limit as for noise.
            if (length == 0 || length > 10 * *rate) {
                *error = "\"length\" out of range";
                return false;
            }
            channels->push_back(SingleImpulse(length, j.value("at", 0u), j.value("level", 1.0f)));
        } else {
            *error = "\"kind\" must be \"noise\" or \"impulse\"";
            return false;
        }
    }
    return true;
}
}  // namespace

// Having no sources counts as success. The first bad source ends the run, and files already
// written stay on the disc.
bool BuildImpulseResponseFiles(const std::string& srcDir, const std::string& discDir)
{
    const std::vector<std::filesystem::path> sources = JsonSourcesIn(std::filesystem::path(srcDir) / "sound" / "reverb");
    if (sources.empty()) return true;
    const std::filesystem::path out = std::filesystem::path(discDir) / "SOUND" / "REVERB";
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) return false;
    for (const std::filesystem::path& source : sources) {
        std::ifstream in(source);
        // Parsing without exceptions turns malformed text into a discarded value, which is no
        // object and so is reported with the message preset below.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        std::vector<std::vector<float>> channels;
        uint32_t rate = 0, B = 0, R = 0, blockRetained = 0;
        std::string error = "not a JSON object";
        if (!j.is_object() || !ResponseFromJson(j, &channels, &rate, &B, &R, &blockRetained, &error)) {
            std::fprintf(stderr, "impulse response %s: %s\n", source.c_str(), error.c_str());
            return false;
        }
        std::string name = source.stem().string();
        for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
        const std::vector<uint8_t> file = WriteImpulseResponse(channels, rate, B, R, blockRetained);
        std::ofstream o(out / (name + ".IR"), std::ios::binary);
        o.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        // Catches a file that could not be opened as well as a failed write, since both leave the
        // stream in a failed state.
        if (!o) return false;
    }
    return true;
}
