// The time-based effects per 256-sample block, against the 8 ms a block
// lasts at 32,000 Hz: the fast FIR engine with a 2 s impulse response, the
// comb and all-pass reverb, and Pan3D with a direct and 32 indirect paths.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/core/FastFirEngine.h"
#include "audio/core/Mixer.h"
#include "audio/core/SampleBuffer.h"
#include "audio/core/System.h"
#include "audio/plugins/Pan3D.h"
#include "audio/plugins/ReverbModel1.h"
#include "host/ax/AXHost.h"
#include "lib/ImpulseResponseWriter.h"

namespace {

using namespace qv::audio::core;

constexpr float kRate = 32000.0f;

// Heap-backed allocator for the audio system. Sizes are rounded up to a multiple of the alignment,
// itself at least 16, because aligned_alloc expects that: 40 bytes at alignment 32 become 64.
struct BenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// A system at 32 kHz and a mixer whose buffers the effects run in.
struct Stage {
    // Builds the surroundings an effect needs when it is called directly and not through a voice.
    // The order matters: the host is reset first, then the system is created, and the mixer is
    // built on that system.
    Stage()
    {
        AXHostReset();
        system = System::CreateInstance(&allocator, 65536);
        system->SetSampleRate(kRate);
        mixer = new Mixer(system);
        params = MixerExecuteParams{0.0, system->mpVoiceListNodes, kRate, system->mMaxChannels, 0, 0};
        // One run with a voice count of zero comes before the effects use the mixer's buffers. The
        // parameter pointer is then set by hand, as the effects are called outside Execute; params
        // is a member, so it lives as long as the stage.
        mixer->Execute(&params);
        mixer->mpMixerExecuteParams = &params;
    }
    // The mixer goes before the system it was built on, and the allocator, being a member, is
    // still there while the system is destroyed.
    ~Stage()
    {
        delete mixer;
        System::DestroyInstance();
        AXHostReset();
    }
    // Creates one plug-in inside memory, which is replaced on each call, so a stage can hold one
    // plug-in at a time. The caller must run ReleaseEvent and the destructor itself, because the
    // vector frees plain words and knows nothing of the object.
    template <typename T>
    T* Make(uint8_t outputs, const Param* ctor)
    {
        PlugInDescRunTime* desc = T::GetPlugInDescRunTime();
        PlugInConfig1 config{const_cast<Param*>(ctor), desc, outputs};
        // Sized in 8-byte words with one extra, so the division cannot leave it short: 100 bytes
        // give 13 words, or 104 bytes. The 64-bit element also gives the memory its alignment.
        memory.assign(desc->GetSize(&config) / 8 + 1, 0);
        return static_cast<T*>(PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 1));
    }
    // Refills the mono input before a block, because an effect may have left its own output and
    // channel count in the mixer. The phase runs on between calls, so the sine has no jump at
    // block edges.
    void Input()
    {
        float* in = mixer->mpSampleBuffer[0]->LockChannel(0);
        for (int i = 0; i < 256; ++i) in[i] = std::sin(float(++phase) * 0.05f) * 0.5f;
        mixer->mSrcNumSamples = 256;
        mixer->mSrcNumChannels = 1;
    }
    BenchAllocator allocator;
    System* system = nullptr;
    Mixer* mixer = nullptr;
    MixerExecuteParams params{};
    std::vector<uint64_t> memory;
    int phase = 0;
};

void PercentOfBlock(benchmark::State& state)
{
    // The inverted rate is elapsed time divided by the value given. With 8e-5 s, a hundredth of 8
    // ms, for each iteration, 1,000 blocks in 0.4 s give 0.4 / 0.08 = 5 percent.
    state.counters["percent_of_8ms"] = benchmark::Counter(static_cast<double>(state.iterations()) * 8e-5,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FastFirTwoSecondResponse(benchmark::State& state)
{
    Stage s;
    const uint32_t block = uint32_t(state.range(0));
    // Two noise bursts with different seeds give one response for each output channel. The block
    // and the 2 * block + 2 length, 2050 for 1024, must match those passed to the engine below.
    const std::vector<uint8_t> ir =
        WriteImpulseResponse({DecayingNoiseBurst(2.0f, uint32_t(kRate), 5), DecayingNoiseBurst(2.0f, uint32_t(kRate), 6)},
                             uint32_t(kRate), block, 2 * block + 2, block);
    const int32_t length = int32_t(2.0f * kRate);
    {
        FastFirEngine e;
        e.SetChannels(1, 2);
        e.AllocateMemory(256, int32_t(block), int32_t(2 * block + 2), length, 0);
        // The engine is given a pointer into ir, which is declared outside this scope and so
        // outlives it.
        e.Configure(256, int32_t(block), int32_t(block), int32_t(2 * block + 2), 2, length,
                    reinterpret_cast<const int16_t*>(ir.data() + 48), 0, true);
        e.LoadDistributionCalc(s.system);
        const bool envelope[2] = {false, false};
        for (auto _ : state) {
            s.Input();
            // Mono comes from buffer 0 and the two outputs go to buffer 1. No swap follows, so
            // Input can write buffer 0 again next time.
            e.Filter(s.mixer->mpSampleBuffer[0], s.mixer->mpSampleBuffer[1], s.system, nullptr, nullptr, 1.0f, 0.0f,
                     envelope);
            benchmark::DoNotOptimize(s.mixer->mpSampleBuffer[1]->LockChannel(0)[3]);
        }
    }
    PercentOfBlock(state);
}
BENCHMARK(BM_FastFirTwoSecondResponse)->Arg(1024)->Arg(2048)->Unit(benchmark::kMicrosecond);

void BM_ReverbModel1Block(benchmark::State& state)
{
    Stage s;
    Param size;
    size.SetFloat(40.0f);
    ReverbModel1* r = s.Make<ReverbModel1>(uint8_t(state.range(0)), &size);
    r->mAttribute[ReverbModel1::ATTRIBUTE_SETREVERBTIME].SetFloat(2.0f);
    // Four untimed blocks, with queued commands run before each, keep the set-up work out of the
    // measurement.
    for (int i = 0; i < 4; ++i) {  // the model configured on both sides
        s.system->ExecuteCommands();
        s.Input();
        ReverbModel1::Process(r, s.mixer, false);
    }
    for (auto _ : state) {
        s.Input();
        ReverbModel1::Process(r, s.mixer, false);
        benchmark::DoNotOptimize(s.mixer->mpSampleBuffer[0]->LockChannel(0)[3]);
    }
    PercentOfBlock(state);
    // The object lives in the stage's raw memory, so both calls are explicit, and they come while
    // the stage's system still exists.
    r->ReleaseEvent();
    r->~ReverbModel1();
}
BENCHMARK(BM_ReverbModel1Block)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

void BM_Pan3DThirtyTwoPaths(benchmark::State& state)
{
    Stage s;
    Pan3D* p = s.Make<Pan3D>(uint8_t(state.range(0)), nullptr);
    DSPSettings d{};
    d.version = 4;
    d.calculateTime = 0.05f;
    d.centerLevel = 1.0f;
    // The initialiser is positional: azimuth goes first and delay fifth, unlike the lambda's own
    // argument order.
    auto path = [](Path* q, float delay, float azimuth) {
        *q = Path{azimuth, 0.8f, 0.5f, 8000.0f, delay, 0.0f, PATHFLAG_ACTIVE | PATHFLAG_RESTART};
    };
    path(&d.directPath, 0.01f, 0.0f);
    d.directPath.lowShelfGain = 2.0f;
    // Delays run from 0.012 s to 0.105 s and azimuths from 0 to 341, so the paths all differ.
    for (int i = 0; i < 32; ++i) path(&d.indirectPaths[i], 0.012f + 0.003f * float(i), float(i * 11));
    Param param;
    // The parameter points at d itself, so later edits to d are what the next event sees.
    param.mSafePointer = {Param::TAG_POINTER, &d};
    int block = 0;
    for (auto _ : state) {
        // Two blocks in eight send records. As block has already been incremented, block % 16 is
        // 1, 2, 9 or 10 here, giving direct delays of 0.0105, 0.011, 0.0145 and 0.015 s.
        if (block++ % 8 < 2) {  // new records keep every tap gliding
            d.directPath.delay = 0.01f + 0.0005f * float(block % 16);
            s.system->Lock();
            p->Event1(Pan3D::EVENT_APPLYDSPSETTINGS, &param);
            s.system->Unlock();
            s.system->ExecuteCommands();
            // The restart flag goes out with the first records alone. It is cleared after
            // ExecuteCommands, so queued work still finds it set that first time.
            for (Path& q : d.indirectPaths) q.flags = PATHFLAG_ACTIVE;
            d.directPath.flags = PATHFLAG_ACTIVE;
        }
        s.Input();
        Pan3D::Process(p, s.mixer, false);
        benchmark::DoNotOptimize(s.mixer->mpSampleBuffer[0]->LockChannel(0)[3]);
    }
    PercentOfBlock(state);
    p->ReleaseEvent();
    p->~Pan3D();
}
BENCHMARK(BM_Pan3DThirtyTwoPaths)->Arg(2)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
