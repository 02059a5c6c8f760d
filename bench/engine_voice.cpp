// The engine's voices per 256-sample block, through the block mixer as a
// frame runs them. Granular: the granular player and its resampler on the
// writer's sweep (1000 to 10000 RPM over 200 cycles), with the requested RPM
// rising from 1000 to 10000 over 2 s and starting again, shuffle width 3.
// Crossfade: one evaluation a frame of an engine's crossfade table (eight
// windows over RPM, each scaled by a load and a throttle crossfade, and a
// control track) by a crossfade player whose voices are silent, so that
// only the table's evaluation and the player's bookkeeping are timed.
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
#include "lib/CrossfadeTableWriter.h"
#include "lib/GranularEngineWriter.h"
#include "lib/SilentEngineVoices.h"
#include "sound/tmix/VidoRivPlayer.h"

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

using namespace zyl::Audio::VidoRiv;

std::vector<unsigned char> BenchCrossfadeTable()
{
    using W = CrossfadeTableWriter;
    W w;
    w.groups = {{0, {{1000.0f, 10000.0f, 1000.0f}, {0.0f, 1.0f, 0.5f}, {0.0f, 1.0f, 1.0f}}}};
    W::XFadePair pair;
    pair.a = {1, 1, 0, 1, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.b = {2, 3, 0, 2, 0.0f, 1.0f, 0.0f, 1.0f};
    pair.scale = {{{0, 0}, {0, 1}}};
    w.xfades = {pair};
    const std::vector<uint8_t> granular = WriteGranularEngine(GranularSweep{}).bytes;
    W::Track t;
    t.xfades = {1, 2};
    for (uint32_t i = 0; i < 8; ++i) {
        const float in = 800.0f + 1100.0f * float(i);
        t.assets.push_back(W::Window(i, in, 600.0f, in + 1200.0f, 600.0f));
        w.outputs.push_back({TMIX::kOutSnr, 3000.0f, std::vector<unsigned char>(32, 1)});
        if (i % 2 == 0) w.outputs.back() = {TMIX::kOutSlk, 0.0f, std::vector<unsigned char>(granular.begin(), granular.end())};
    }
    w.tracks = {t};
    W::ControlTrack c;
    c.slot = 1;
    c.points = {{0, 0.0f, 0.0f}, {0, 0.5f, 0.2f}, {0, 1.0f, 1.0f}};
    w.controls = {c};
    return w.Write();
}

void BM_CrossfadeFrameRisingRpm(benchmark::State& state)
{
    const std::vector<unsigned char> bytes = BenchCrossfadeTable();
    std::vector<uint32_t> table((bytes.size() + 3) / 4);
    std::memcpy(table.data(), bytes.data(), bytes.size());
    silent_voices::Factory factory;
    VidoRivPlayer player;
    if (!player.Initialize(&factory, table.data(), bytes.size(), "bench.tbl")) {
        state.SkipWithError("the crossfade table was refused");
        return;
    }
    float* rpm = player.GetInParameter(0, 0, 1, 2);
    constexpr float kRise = 9000.0f / 120.0f;  // RPM a frame: 2 s at 60 frames a second
    VidoRivPlayerUpdateParams params;
    for (auto _ : state) {
        *rpm = *rpm + kRise > 10000.0f ? 1000.0f : *rpm + kRise;
        player.Update(1.0f / 60.0f, params);
        benchmark::DoNotOptimize(player.m_pOutputArray[0]);
    }
}
BENCHMARK(BM_CrossfadeFrameRisingRpm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
