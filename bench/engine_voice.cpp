// The engine's voices per 256-sample block, through the block mixer as a
// frame runs them. Granular: the granular player and its resampler on the
// writer's sweep (1000 to 10000 RPM over 200 cycles), with the requested RPM
// rising from 1000 to 10000 over 2 s and starting again, shuffle width 3.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/core/Voice.h"
#include "audio/plugins/Resample.h"
#include "audio/slicko/SlickoPlayer.h"
#include "host/ax/AX.h"
#include "host/ax/AXHost.h"
#include "lib/GranularEngineWriter.h"

namespace {

using namespace qv::audio::core;

struct EngineBenchAllocator : Qx::Allocator::ICoreAllocator {
    void* Alloc(size_t size, const char* name, unsigned flags) override { return Alloc(size, name, flags, 16, 0); }
    void* Alloc(size_t size, const char*, unsigned, unsigned align, unsigned) override
    {
        const size_t a = align < 16 ? 16 : align;
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* p, size_t) override { std::free(p); }
};

// An audio system and mixer at 32 kHz; Block() mixes every active voice once.
struct EngineBenchAudio {
    EngineBenchAudio()
    {
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&allocator, 65536);
        system->SetSampleRate(32000.0f);
        mixer = new Mixer(system);
    }
    ~EngineBenchAudio()
    {
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        delete mixer;
        System::DestroyInstance();
        AXHostReset();
    }
    // A voice of the plug-ins, its first `inputs` the input stage, made active.
    Voice* MakeVoice(std::vector<PlugInConfig1> configs, uint8_t inputs)
    {
        system->Lock();
        Voice* v = Voice::CreateInstance(system, uint8_t(inputs - 1), uint32_t(configs.size()), configs.data());
        system->Unlock();
        system->ExecuteCommands();
        return v;
    }
    void Post(PlugIn* p, int32_t event)
    {
        system->Lock();
        p->Event1(event, nullptr);
        system->Unlock();
        system->ExecuteCommands();
    }
    void Block()
    {
        MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels,
                             system->mNumActiveVoices, 0};
        mixer->Execute(&p);
        time += 256.0 / 32000.0;
    }

    EngineBenchAllocator allocator;
    System* system = nullptr;
    Mixer* mixer = nullptr;
    double time = 0.0;
};

void BM_GranularVoiceRisingRpm(benchmark::State& state)
{
    EngineBenchAudio audio;
    std::vector<uint8_t> data = WriteGranularEngine(GranularSweep{}).bytes;
    Param file;
    file.mSafePointer = {Param::TAG_POINTER, data.data()};
    Voice* voice = audio.MakeVoice({{&file, SlickoPlayer::GetPlugInDescRunTime(), 1},
                                    {nullptr, Resample::GetPlugInDescRunTime(), 1}},
                                   2);
    if (!voice) {
        state.SkipWithError("the granular voice was not made");
        return;
    }
    PlugIn* player = voice->GetPlugIn(0);
    player->mpAttribute[SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH].SetFloat(3.0f);
    audio.Post(player, SlickoPlayer::EVENT_PLAY);
    constexpr float kRise = 9000.0f / 250.0f;  // RPM a block: 2 s from idle to the top
    float rpm = 1000.0f;
    for (auto _ : state) {
        player->mpAttribute[SlickoPlayer::ATTRIBUTE_SETFREQUENCY].SetFloat(rpm);
        audio.Block();
        rpm = rpm + kRise > 10000.0f ? 1000.0f : rpm + kRise;
        benchmark::DoNotOptimize(audio.mixer->mpSampleBuffer[0]->LockChannel(0)[100]);
    }
}
BENCHMARK(BM_GranularVoiceRisingRpm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
