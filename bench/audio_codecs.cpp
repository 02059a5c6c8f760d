// Decoding speed of the sample codecs in multiples of real time: one
// second of a stereo 44.1 kHz tone a pass, pulled in 256-sample blocks as
// the players pull it. The layer III rows loop the reservoir-free stereo
// 44.1 kHz test stream (192 kbit/s joint stereo) to a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/codec/Layer3Dec.h"
#include "audio/codec/PcmDecoders.h"
#include "audio/codec/QxLayer3Dec.h"
#include "audio/codec/Xas1Dec.h"
#include "audio/core/System.h"
#include "host/ax/AXHost.h"
#include "lib/PcmWriter.h"
#include "lib/QxLayer3Writer.h"
#include "lib/Xas1Writer.h"

namespace {

using namespace qv::audio::core;

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Backs the audio system with the C heap. The shorter Alloc forwards to the longer one with an
// alignment of 16, so both requests take the same path.
struct CodecBenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        // The alignment is raised to at least 16 and the size rounded up to a multiple of it, as
        // aligned_alloc expects: 100 bytes at alignment 4 become 112 bytes at 16.
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

std::vector<int16_t> StereoTone()
{
    std::vector<int16_t> pcm(kRate * kChannels);
    // The step is 0.03 radians a sample on the left and 0.05 on the right, about 211 Hz and 351
    // Hz, so the two channels differ. The peak of 12000 stays inside 16 bits.
    for (int i = 0; i < kRate; ++i)
        for (int ch = 0; ch < kChannels; ++ch)
            pcm[i * kChannels + ch] = int16_t(std::lround(12000 * std::sin(i * (0.03 + 0.02 * ch))));
    return pcm;
}

// The test stream's frames repeated until they cover `samples`.
std::vector<uint8_t> Layer3Second(int32_t samples)
{
    std::vector<uint8_t> one;
    const std::string path = std::string(ZYL_DEMO_DATA_DIR) + "/../../tests/audio/layer3/m1-44k-nores.mp3";
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int, not a byte, so that EOF stays distinct from a data byte of 0xFF.
        int c;
        while ((c = std::fgetc(f)) != EOF) one.push_back(uint8_t(c));
        std::fclose(f);
    }
    // Coverage counts 576 samples a granule, so 44,100 samples need 77 granules. Whole copies are
    // appended, which may overshoot. The test on granules stops the loop when there are none,
    // since covered would then never grow.
    const size_t granules = SplitLayer3Granules(one).size();
    std::vector<uint8_t> stream;
    for (size_t covered = 0; granules && covered < size_t(samples); covered += granules * 576)
        stream.insert(stream.end(), one.begin(), one.end());
    return stream;
}

// Times one decoder over data, which must hold at least kRate samples per channel because the
// inner loop runs until that many have come out. The benchmark library may call a benchmark
// several times, so the host is reset on both sides and the system is created and destroyed here.
void DecodeSecond(benchmark::State& state, DecoderDesc* desc, const std::vector<uint8_t>& data,
                  const void* seekData = nullptr)
{
    AXHostReset();
    CodecBenchAllocator allocator;
    System* system = System::CreateInstance(&allocator, 65536);
    Decoder* d = DecoderFactory(desc, kChannels, 20, system);
    std::vector<float> storage(kChannels * 256);
    SampleBuffer out{};
    out.mpStorage = storage.data();
    out.mMaxSamples = 256;
    out.mNumChannels = kChannels;
    for (auto _ : state) {
        // The same bytes are fed again as a new stream on each pass, so every pass decodes the
        // same second.
        d->Feed(data.data(), kRate, Decoder::FEEDTYPE_NEWSTREAM, 0, seekData, 0, 0);
        // 44,100 is 172 blocks of 256 and 68 over, so with full blocks the last call asks for 68.
        int32_t left = kRate;
        while (left > 0) left -= DecoderBaseModule::DecodeImpl(d, &out, left < 256 ? left : 256);
        benchmark::DoNotOptimize(storage[3]);
    }
    // One iteration is one second of sound, so iterations per second is the multiple of real time:
    // 200 passes in a second read as 200.
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    d->Release();
    System::DestroyInstance();
    AXHostReset();
}

void BM_DecodeXas1Stereo44k(benchmark::State& state)
{
    const auto pcm = StereoTone();
    DecodeSecond(state, Xas1Dec::GetDecoderDesc(), WriteXas1(pcm.data(), kRate, kChannels));
}
BENCHMARK(BM_DecodeXas1Stereo44k)->Unit(benchmark::kMillisecond);

void BM_DecodePcm16BigStereo44k(benchmark::State& state)
{
    const auto pcm = StereoTone();
    std::vector<float> f(pcm.size());
    // Dividing by 32768 maps the 16-bit range onto -1 up to just under 1, the float form handed to
    // WritePcm.
    for (size_t i = 0; i < pcm.size(); ++i) f[i] = pcm[i] / 32768.0f;
    DecodeSecond(state, Pcm16BigDec::GetDecoderDesc(), WritePcm(PcmForm::Big16, f.data(), f.size()));
}
BENCHMARK(BM_DecodePcm16BigStereo44k)->Unit(benchmark::kMillisecond);

void BM_DecodeLayer3Stereo44k(benchmark::State& state)
{
    DecodeSecond(state, Layer3Dec::GetDecoderDesc(), Layer3Second(kRate));
}
BENCHMARK(BM_DecodeLayer3Stereo44k)->Unit(benchmark::kMillisecond);

void BM_DecodeQxLayer31Stereo44k(benchmark::State& state)
{
    // The source is lengthened by the codec's latency, leaving a full second to decode. The result
    // is held in a named local because DecodeSecond gets a bare pointer into its seek table.
    const QxLayer3Written w =
        WriteQxLayer31({QxLayer3Granules(SplitLayer3Granules(Layer3Second(kRate + kQxLayer3Latency)), kChannels)});
    DecodeSecond(state, QxLayer31Dec::GetDecoderDesc(), w.data, w.seekTable.data());
}
BENCHMARK(BM_DecodeQxLayer31Stereo44k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
