// The voice plug-ins per 256-frame block: the linear resampler, the cubic
// resampler with its low-pass, the 2-D panner of a stereo voice on six
// speakers; and one host frame with 32 hardware voices of the hardware
// player (its timer and passes, the layer's update and the host's mix).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/hal/WiiHal.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/Pan2D1.h"
#include "audio/plugins/Resample.h"
#include "audio/plugins/ResampleHQ.h"
#include "host/ax/AXHost.h"
#include "host/os/OSArena.h"
#include "lib/HwSampleFileWriter.h"

namespace {

using namespace qv::audio::core;

// Times voice plug-ins on their own and then a full hardware-voice frame, all on one fixture that
// holds a system and a mixer. For the resamplers and the panner no voice is made: the plug-in is
// built in plain memory, the mixer's buffer is filled as an earlier stage would leave it, and
// Process is called directly. That filling happens inside the timed loop, so its cost is part of
// those figures. The hardware benchmark makes real voices, starts them, and then steps timers,
// passes, hardware layer and host by hand.
struct VoiceBenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        // Any alignment under 16, zero included, becomes 16, and the size is rounded up to a
        // multiple of it: 40 bytes at align 32 take 64.
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

Param BenchFloat(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

// A system and mixer at 32 kHz, torn down with the bench.
struct BenchAudio {
    BenchAudio()
    {
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&allocator, 65536);
        system->SetSampleRate(32000.0f);
        mixer = new Mixer(system);
        // A run with no active voices, done before anything locks mpSampleBuffer. The local
        // parameters end with this constructor, so the mixer is then pointed at the member copy,
        // which lasts as long as the fixture.
        MixerExecuteParams none{0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
        mixer->Execute(&none);
        params = none;
        mixer->mpMixerExecuteParams = &params;
    }
    ~BenchAudio()
    {
        // The mixer was built on the system, so it goes first; the host is reset once both are
        // gone.
        delete mixer;
        System::DestroyInstance();
        AXHostReset();
    }
    // Builds a T inside the caller's vector, which must outlive the plug-in and hold only one:
    // another assign would overwrite it or move the storage.
    template <typename T>
    T* Make(std::vector<uint64_t>& memory, uint8_t outputs, uint8_t inputs, const Param* ctor = nullptr)
    {
        PlugInDescRunTime* desc = T::GetPlugInDescRunTime();
        PlugInConfig1 config{const_cast<Param*>(ctor), desc, outputs};
        // Whole 8-byte words keep the memory aligned, and the extra one covers the remainder: 100
        // bytes give 13 words, or 104 bytes.
        memory.assign(desc->GetSize(&config) / 8 + 1, 0);
        return static_cast<T*>(PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, inputs));
    }
    // Puts the same sine in each channel and sets the count, channels and rate that the next
    // Process works from. Those fields belong to the mixer and can change in a pass, so this is
    // called again before each one.
    void Source(uint32_t channels, int32_t n, float rate)
    {
        for (uint32_t c = 0; c < channels; ++c) {
            float* row = mixer->mpSampleBuffer[0]->LockChannel(c);
            for (int32_t i = 0; i < n; ++i) row[i] = std::sin(0.07f * float(i));
        }
        mixer->mSrcNumSamples = n;
        mixer->mSrcNumChannels = uint8_t(channels);
        mixer->mSrcSampleRate = rate;
    }

    VoiceBenchAllocator allocator;
    System* system = nullptr;
    Mixer* mixer = nullptr;
    MixerExecuteParams params{};
};

// T must offer ATTRIBUTE_SETPITCH and static PreProcess and Process functions. A null ctor builds
// the plug-in without constructor parameters.
template <typename T>
void ResampleBlocks(benchmark::State& state, const Param* ctor)
{
    BenchAudio audio;
    std::vector<uint64_t> memory;
    T* r = audio.Make<T>(memory, 2, 2, ctor);
    r->mpAttribute[T::ATTRIBUTE_SETPITCH].SetFloat(1.37f);
    for (auto _ : state) {
        // Asked again for each block, so the input always matches what the resampler wants for its
        // next 256 output samples.
        const int32_t need = T::PreProcess(r, audio.mixer, false, 256);
        audio.Source(2, need, 32000.0f);
        T::Process(r, audio.mixer, false);
        benchmark::DoNotOptimize(audio.mixer->mpSampleBuffer[0]->LockChannel(0)[100]);
    }
}

void BM_ResampleBlock(benchmark::State& state) { ResampleBlocks<Resample>(state, nullptr); }
BENCHMARK(BM_ResampleBlock)->Unit(benchmark::kMicrosecond);

void BM_ResampleHQCubicFilteredBlock(benchmark::State& state)
{
    const Param ctor[2] = {BenchFloat(1.0f), BenchFloat(1.0f)};
    ResampleBlocks<ResampleHQ>(state, ctor);
}
BENCHMARK(BM_ResampleHQCubicFilteredBlock)->Unit(benchmark::kMicrosecond);

void BM_Pan2D1Block(benchmark::State& state)
{
    BenchAudio audio;
    std::vector<uint64_t> memory;
    Pan2D1* p = audio.Make<Pan2D1>(memory, 6, 2);
    float angle = 0.0f;
    for (auto _ : state) {
        p->mpAttribute[Pan2D1::ATTRIBUTE_SETPANANGLE].SetFloat(angle += 1.0f);  // recomputed and ramped
        audio.Source(2, 256, 32000.0f);
        Pan2D1::Process(p, audio.mixer, false);
        // Channel 5 is the last of the six outputs; the source filled only channels 0 and 1.
        benchmark::DoNotOptimize(audio.mixer->mpSampleBuffer[0]->LockChannel(5)[100]);
    }
}
BENCHMARK(BM_Pan2D1Block)->Unit(benchmark::kMicrosecond);

void BM_HostFrame32HardwareVoices(benchmark::State& state)
{
    // The sample file below is taken from the MEM1 arena and not given back, so each call of this
    // function starts from fresh arenas.
    OSHostResetArenas();
    BenchAudio audio;
    std::vector<s16> pcm(3200);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = s16(8000.0 * std::sin(0.2 * double(i)));
    const std::vector<u8> bytes = WriteHwSampleFile({DspAdpcmEncode(pcm.data(), pcm.size(), 0)}, 32000, 3200, 0);
    auto* file = static_cast<u8*>(OSAllocFromMEM1ArenaLo(u32(bytes.size()), 32));
    std::memcpy(file, bytes.data(), bytes.size());
    std::vector<Voice*> voices;
    Param ring = BenchFloat(1.0f);
    for (int v = 0; v < 32; ++v) {
        PlugInConfig1 config{&ring, HwPlayer::GetPlugInDescRunTime(), 1};
        Voice* voice = Voice::CreateInstance(audio.system, Voice::kNoInputStage, 1, &config);
        // Needed before GetPlugIn below, so that the new voice is in place when its play event is
        // sent.
        audio.system->ExecuteCommands();
        Param play[3] = {{}, BenchFloat(0.0f), BenchFloat(0.0f)};
        play[0].mSafePointer = {Param::TAG_POINTER, file};
        audio.system->Lock();
        voice->GetPlugIn(0)->Event1(HwPlayer::EVENT_PLAY, play);
        audio.system->Unlock();
        voices.push_back(voice);
    }
    // Inside the loop, each voice's play event is followed by the next voice's ExecuteCommands;
    // this call does the same for the last voice, before timing starts.
    audio.system->ExecuteCommands();
    WiiHal* hal = WiiHal::spInstance;
    // The order is that of a frame: timers and the players' passes first, then the hardware
    // layer's update, and the host's mix last, after the work that prepares it.
    for (auto _ : state) {
        audio.system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
        for (Voice* v : voices) HwPlayer::Process(v->GetPlugIn(0), audio.mixer, false);
        hal->UpdateProcessHwPlugIns();
        AXHostRunFrames(1);
    }
}
BENCHMARK(BM_HostFrame32HardwareVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
