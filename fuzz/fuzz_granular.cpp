// Fuzz target: granular engine data checked as the loader checks them, bound
// by a player and played for three blocks: the data's rate announced where it
// is not the output's, the first jump, and a crossfaded one. The input's first
// word sets the requested RPM (low half, in half RPMs) and the shuffle width
// (next byte); the rest is the data.
#include <vector>

#include "FuzzSupport.h"
#include "audio/core/Mixer.h"
#include "audio/core/System.h"
#include "audio/slicko/SlickoPlayer.h"
#include "host/ax/AX.h"
#include "host/ax/AXHost.h"

using namespace qv::audio::core;

namespace {

FuzzMallocHeap sHeap;

// One audio system and mixer for every input, made on the worker thread.
struct GranularBench {
    GranularBench()
    {
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&sHeap, 65536);
        if (!system) __builtin_trap();
        system->SetSampleRate(32000.0f);
        mixer = new Mixer(system);
        if (!mixer->IsValid()) __builtin_trap();
        params = {0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
        mixer->Execute(&params);  // lays the sample buffers out
        mixer->mpMixerExecuteParams = &params;
    }
    System* system;
    Mixer* mixer;
    MixerExecuteParams params;
};

void Run(const uint8_t* raw, size_t size)
{
    static GranularBench bench;
    const uint32_t controls = FuzzTakeWord(raw, size);
    FuzzBuffer file(raw, size, 32);
    SlickoDataFault fault;
    if (!CheckSlickoData(file.Data(), uint32_t(file.Size()), fault)) return;

    Param ctor;
    ctor.mSafePointer = {Param::TAG_POINTER, file.Data()};
    PlugInDescRunTime* desc = SlickoPlayer::GetPlugInDescRunTime();
    PlugInConfig1 config{&ctor, desc, 1};
    std::vector<uint64_t> memory(desc->GetSize(&config) / 8 + 1);
    auto* p = static_cast<SlickoPlayer*>(PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 1));
    if (!p) return;
    p->mAttribute[SlickoPlayer::ATTRIBUTE_SETFREQUENCY].SetFloat(float(controls & 0xFFFF) * 0.5f);
    p->mAttribute[SlickoPlayer::ATTRIBUTE_SETSHUFFLEWIDTH].SetFloat(float(controls >> 16 & 0xFF));
    p->mPlaying = true;
    Mixer* mixer = bench.mixer;
    for (int block = 0; block < 3; ++block) {
        mixer->mCurrentMixTime = 0.02 * block;
        SlickoPlayer::PreProcess(p, mixer, false, int32_t(Mixer::kBlockFrames));
        SlickoPlayer::Process(p, mixer, false);
        if (mixer->mSrcNumSamples < 0 || mixer->mSrcNumSamples > int32_t(Mixer::kBlockFrames)) __builtin_trap();
    }
    p->ReleaseEvent();
    p->~SlickoPlayer();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    return FuzzRun(Run, data, size);
}
