// One block of the audio mixer with 1, 16 and 64 voices of [source, gain,
// panner] and the output's four-to-two encode, against the 8 ms a
// 256-sample block lasts at 32,000 Hz; and the block kernels per sample.
// The gain and panner are bench-local stages built on the core's kernels
// (a scaled copy, a mono-to-four fold), as the real plug-ins would be.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/core/ChannelFold.h"
#include "audio/core/Fir64.h"
#include "audio/core/GainKernels.h"
#include "audio/core/Iir2.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/output/ProLogic2Encoder.h"
#include "host/ax/AXHost.h"

namespace {

using namespace qv::audio::core;

// Heap-backed allocator whose shorter Alloc forwards with an alignment of 16. Sizes are rounded up
// for aligned_alloc: 20 bytes at alignment 16 become 32.
struct BenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// Input shared by all the voices. It is filled once before timing, so the source stage costs a
// copy and no sine. The alignment suits the block kernels.
alignas(16) float gTone[256];

// First stage of a voice: it writes mono into buffer 0 and sets the sample count, channel count
// and rate that describe the block to what follows.
BufferStatus ToneProcess(PlugIn*, Mixer* m, bool)
{
    CopyWithGain(m->mpSampleBuffer[0]->LockChannel(0), gTone, 1.0f, Mixer::kBlockFrames);
    m->mSrcNumSamples = Mixer::kBlockFrames;
    m->mSrcNumChannels = 1;
    m->mSrcSampleRate = 32000.0f;
    return BUFFERSTATUS_AVAILABLE;
}
// The source asks for as many frames as are wanted from it, as it does not resample.
int32_t ToneNeeds(PlugIn*, Mixer*, bool, int32_t frames) { return frames; }

// Reads buffer 0, writes buffer 1, then swaps, so the result is in buffer 0 where the next stage
// looks. Without the swap the panner would read the unscaled tone.
BufferStatus GainProcess(PlugIn*, Mixer* m, bool)
{
    CopyWithGain(m->mpSampleBuffer[1]->LockChannel(0), m->mpSampleBuffer[0]->LockChannel(0), 0.5f, Mixer::kBlockFrames);
    m->SwapBuffers();
    return BUFFERSTATUS_AVAILABLE;
}

// Spreads the one input channel over four outputs at unit gain, then swaps like the gain stage.
// The four channels end up in buffer 0.
BufferStatus PanProcess(PlugIn*, Mixer* m, bool)
{
    const float* src[1] = {m->mpSampleBuffer[0]->LockChannel(0)};
    float* dst[4];
    for (uint32_t c = 0; c < 4; ++c) dst[c] = m->mpSampleBuffer[1]->LockChannel(c);
    ReChannelGainWrite(dst, src, 1.0f, 4, 1, Mixer::kBlockFrames);
    m->SwapBuffers();
    return BUFFERSTATUS_AVAILABLE;
}

// The size reported here and the initialisation in BenchCreate must agree. Both pass 0, and the
// local Stage adds no data members to PlugIn, so the plain PlugIn size is enough.
uint32_t BenchSize(const PlugInConfig1*) { return PlugIn::InstanceSize<PlugIn>(0); }
int BenchCreate(PlugIn* memory, const Param*)
{
    struct Stage : PlugIn {};
    PlugIn::Initialize<Stage>(memory, 0);
    return 1;
}

// The source alone supplies a function for the number of frames needed; the gain and the panner
// leave that slot null.
const PlugInModule kTone = {nullptr, ToneNeeds, ToneProcess};
const PlugInModule kGain = {nullptr, nullptr, GainProcess};
const PlugInModule kPan = {nullptr, nullptr, PanProcess};

// Starts from a zeroed descriptor, so fields not set here stay null or zero. The module is kept by
// pointer and must outlive the descriptor; the three modules are namespace constants.
PlugInDescRunTime Desc(const PlugInModule* module, uint8_t type)
{
    PlugInDescRunTime d{};
    d.name = "Bench";
    d.GetSize = BenchSize;
    d.CreateInstance = BenchCreate;
    d.pPlugInModule = module;
    d.plugInType = type;
    return d;
}

void BM_MixerBlockSourceGainPan(benchmark::State& state)
{
    for (int i = 0; i < 256; ++i) gTone[i] = std::sin(i * 0.196f) * 0.25f;
    AXHostReset();
    BenchAllocator allocator;
    System* system = System::CreateInstance(&allocator, 65536);
    system->SetSampleRate(32000.0f);
    // The configurations point at these descriptors, so they are named locals that last for the
    // whole run.
    PlugInDescRunTime tone = Desc(&kTone, 0), gain = Desc(&kGain, 4), pan = Desc(&kPan, 4);
    PlugInConfig1 configs[] = {{nullptr, &tone, 1}, {nullptr, &gain, 1}, {nullptr, &pan, 4}};
    std::vector<Voice*> voices;
    // Each voice is the same chain, in array order: source, gain, panner. The order matters, as
    // the source fills the buffer that the others transform.
    for (int64_t i = 0; i < state.range(0); ++i) voices.push_back(Voice::CreateInstance(system, 0, 3, configs));
    // Queued commands are run before timing, so start-up work does not fall into the first block.
    system->ExecuteCommands();
    Mixer mixer(system);
    ProLogic2Encoder encoder;
    for (auto _ : state) {
        // Rebuilt for each block, so the voice list and the active count are the system's current
        // ones.
        MixerExecuteParams p{0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, system->mNumActiveVoices, 0};
        mixer.Execute(&p);
        float* in[4];
        for (uint32_t c = 0; c < 4; ++c) in[c] = mixer.mpSampleBuffer[0]->LockChannel(c);
        // The encoder reads four channels of buffer 0 and writes two of buffer 1, so input and
        // output do not overlap.
        float* out[2] = {mixer.mpSampleBuffer[1]->LockChannel(0), mixer.mpSampleBuffer[1]->LockChannel(1)};
        encoder.Encode(out, in);
        benchmark::DoNotOptimize(out[0][7]);
    }
    // Time a block takes, in percent of the 8 ms it plays for.
    state.counters["percent_of_8ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 8e-5,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Voices are released while the system that made them still exists.
    for (Voice* v : voices) v->ReleaseImmediate(false);
    System::DestroyInstance();
    AXHostReset();
}
BENCHMARK(BM_MixerBlockSourceGainPan)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Nanoseconds a sample.
void SetPerSample(benchmark::State& state, int64_t samples)
{
    // Inverting the rate gives time over value: a million samples in 2 ms are 0.002 / 0.001 = 2 ns
    // a sample.
    state.counters["ns_per_sample"] = benchmark::Counter(static_cast<double>(state.iterations() * samples) * 1e-9,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyWithGainRamp(benchmark::State& state)
{
    alignas(16) float src[256], dst[256];
    for (int i = 0; i < 256; ++i) src[i] = i * 0.001f;
    for (auto _ : state) {
        // Source and destination are separate arrays, so every pass scales the same input.
        CopyWithGainRamp(dst, src, 0.0f, 1.0f / 64, 256);
        benchmark::DoNotOptimize(dst[100]);
    }
    SetPerSample(state, 256);
}
BENCHMARK(BM_CopyWithGainRamp);

void BM_FloatsTo16(benchmark::State& state)
{
    alignas(16) float src[256];
    alignas(16) int16_t dst[256];
    // The sine swings to 1.2, past the usual full scale of 1, so the input includes values that
    // need limiting.
    for (int i = 0; i < 256; ++i) src[i] = std::sin(i * 0.1f) * 1.2f;
    for (auto _ : state) {
        // An argument of 1 moves the source on by one float, 4 bytes, which breaks its 16-byte
        // alignment. Converting 248 samples leaves room for the shift: the last one read is index
        // 248 of 256.
        FloatsTo16(dst, src + state.range(0), 248);
        benchmark::DoNotOptimize(dst[100]);
    }
    SetPerSample(state, 248);
}
// 0: the aligned form; 1: the plain one.
BENCHMARK(BM_FloatsTo16)->Arg(0)->Arg(1);

void BM_Iir2Filter(benchmark::State& state)
{
    alignas(16) float buf[256];
    for (int i = 0; i < 256; ++i) buf[i] = std::sin(i * 0.1f);
    Iir2 f;
    Iir2::FilterCoefficients c;
    // The coefficients are worked out once, outside the loop, so the figure covers filtering
    // alone.
    Iir2::CalculateLowPassFilterCoefficients(&c, 0.3f);
    for (auto _ : state) {
        // Filtering is in place, so each pass takes the previous pass's output as its input.
        f.Filter(buf, buf, c, 256);
        benchmark::DoNotOptimize(buf[10]);
    }
    SetPerSample(state, 256);
}
BENCHMARK(BM_Iir2Filter);

void BM_Fir64(benchmark::State& state)
{
    AXHostReset();
    BenchAllocator allocator;
    System* system = System::CreateInstance(&allocator, 4096);
    {
        Mixer mixer(system);
        // A run with an empty voice list comes before the filter uses the mixer.
        MixerExecuteParams none{0.0, nullptr, 32000.0f, 1, 0, 0};
        mixer.Execute(&none);
        // Room for 64 four-byte values, one channel's worth, and 8 bytes more: 264 in all. Being
        // static, it is used again if the library calls the benchmark again, and the filter is
        // created in it anew.
        alignas(8) static uint8_t memory[8 + 64 * 4];
        Fir64* fir = Fir64::CreateInstance(system, 1, 64, memory);
        // A symmetric filter of 65 taps has 32 mirrored pairs and a centre, so 33 values describe
        // it.
        float h[33];
        Fir64::CalculateLowPassFilterCoefficients(1.0f, 64, 65, h);
        for (auto _ : state) {
            fir->Filter(&mixer, h);
            benchmark::DoNotOptimize(mixer.mpSampleBuffer[0]->LockChannel(0)[5]);
        }
        SetPerSample(state, 256);
    }
    // The mixer's scope has closed by now, so it is gone before the system is destroyed.
    System::DestroyInstance();
    AXHostReset();
}
BENCHMARK(BM_Fir64);

}  // namespace

BENCHMARK_MAIN();
