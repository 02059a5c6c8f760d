// A fixture for effect plug-ins run block by block outside a voice: the
// system at 48 kHz, a mixer whose buffers the plug-ins read and write, and
// instances made from their descriptors.
#pragma once

#include <memory>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"
#include "audio/core/SampleBuffer.h"

namespace audiotest {

using namespace qv::audio::core;

inline Param FloatParam(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

inline Param PointerTo(const void* p)
{
    Param r;
    r.mSafePointer = {Param::TAG_POINTER, const_cast<void*>(p)};
    return r;
}

struct EffectPlugIns : AudioSystem {
    static constexpr float kRate = 48000.0f;

    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(kRate);
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        params = MixerExecuteParams{0.0, system->mpVoiceListNodes, kRate, system->mMaxChannels, 0, 0};
        mixer->Execute(&params);  // lays the sample buffers over the mix buffers
        mixer->mpMixerExecuteParams = &params;
    }
    void TearDown() override
    {
        for (PlugIn* p : made) {
            p->ReleaseEvent();
            p->~PlugIn();
        }
        made.clear();
        mixer.reset();
        AudioSystem::TearDown();
    }
    template <typename T>
    T* Make(uint8_t outputs, const Param* ctor = nullptr, uint8_t inputs = 1)
    {
        PlugInDescRunTime* desc = T::GetPlugInDescRunTime();
        PlugInConfig1 config{const_cast<Param*>(ctor), desc, outputs};
        memory.emplace_back(desc->GetSize(&config) / 8 + 1);
        PlugIn* p = PlugIn::CreateInstance(memory.back().data(), nullptr, desc, &config, inputs);
        if (p) made.push_back(p);
        return static_cast<T*>(p);
    }
    // Runs the event's command (and the timers) as the audio thread would.
    void Send(PlugIn* p, int32_t event, Param* eventParams)
    {
        system->Lock();
        p->Event1(event, eventParams);
        system->Unlock();
        system->ExecuteCommands();
    }
    // One block: timers and commands, then the plug-in over `input` on
    // `channels` channels; returns its output channels.
    std::vector<std::vector<float>> Block(BufferStatus (*process)(PlugIn*, Mixer*, bool), PlugIn* p,
                                          const std::vector<float>& input, uint32_t channels = 1)
    {
        system->ExecuteCommands();
        for (uint32_t c = 0; c < channels; ++c) {
            float* in = mixer->mpSampleBuffer[0]->LockChannel(c);
            for (uint32_t i = 0; i < 256; ++i) in[i] = i < input.size() ? input[i] : 0.0f;
        }
        mixer->mSrcNumSamples = 256;
        mixer->mSrcNumChannels = uint8_t(channels);
        process(p, mixer.get(), false);
        std::vector<std::vector<float>> out(mixer->mSrcNumChannels);
        for (uint32_t c = 0; c < out.size(); ++c) {
            const float* o = mixer->mpSampleBuffer[0]->LockChannel(c);
            out[c].assign(o, o + 256);
        }
        return out;
    }

    std::unique_ptr<Mixer> mixer;
    MixerExecuteParams params{};
    std::vector<std::vector<uint64_t>> memory;
    std::vector<PlugIn*> made;
};

}  // namespace audiotest
