// A fixture that builds voice plug-ins straight in memory and runs their
// blocks on a mixer at a chosen output rate.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "PlugInTestSupport.h"
#include "audio/core/System.h"

namespace audiotest {

// Builds plug-ins in memory the fixture owns and gives them samples through a real mixer, so a
// test needs no voice. SetUp runs one empty block first; a test then makes a plug-in with Make,
// writes input with Fill or Sine, runs it and reads samples back with Channel. Fill and Channel
// work on the same first sample buffer of the mixer.
inline Param FloatArg(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

struct VoicePlugInTest : AudioSystem {
    void SetUp() override
    {
        AudioSystem::SetUp();
        system->SetSampleRate(32000.0f);
        mixer = std::make_unique<Mixer>(system);
        ASSERT_TRUE(mixer->IsValid());
        // A block without voices lays the sample buffers over the mix buffers.
        MixerExecuteParams p{0.0, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
        mixer->Execute(&p);
        // The mixer holds a pointer to its parameters and p ends with SetUp, so the copy it points
        // to is a member.
        params = p;
        mixer->mpMixerExecuteParams = &params;
    }
    void TearDown() override
    {
        // The plug-ins live in raw blocks that know nothing of them, so each destructor is called
        // by hand, while the mixer still exists.
        for (PlugIn* p : made) {
            p->ReleaseEvent();
            p->~PlugIn();
        }
        mixer.reset();
        while (system->mNumActiveVoices) system->mpVoiceListNodes[0].pVoice->ReleaseImmediate(false);
        AudioSystem::TearDown();
    }
    template <typename T>
    T* Make(uint8_t outputs, const Param* ctor = nullptr, uint8_t inputs = 0, Voice* voice = nullptr)
    {
        PlugInDescRunTime* desc = T::GetPlugInDescRunTime();
        PlugInConfig1 config{const_cast<Param*>(ctor), desc, outputs};
        // Enough 64-bit words for the size: 20 bytes take 20 / 8 + 1 = 3. Growing the outer vector
        // leaves the inner blocks where they are, so earlier plug-ins keep their addresses.
        memory.emplace_back(desc->GetSize(&config) / 8 + 1);
        PlugIn* p = PlugIn::CreateInstance(memory.back().data(), voice, desc, &config, inputs ? inputs : outputs);
        if (p) made.push_back(p);
        return static_cast<T*>(p);
    }
    static void Set(PlugIn* p, int attribute, float value) { p->mpAttribute[attribute].SetFloat(value); }
    float* In(uint32_t c) const { return mixer->mpSampleBuffer[0]->LockChannel(c); }
    // Channel c holds f(c, i).
    template <typename F>
    void Fill(uint32_t channels, int32_t n, F f)
    {
        for (uint32_t c = 0; c < channels; ++c)
            for (int32_t i = 0; i < n; ++i) In(c)[i] = f(c, i);
        mixer->mSrcNumSamples = n;
        mixer->mSrcNumChannels = uint8_t(channels);
    }
    // Advances the phase by 256 steps so that the next block continues the wave without a jump.
    void Sine(uint32_t channels, float amplitude, float hz, double* phase, float rate = 32000.0f)
    {
        const double step = 2.0 * 3.14159265358979 * hz / rate;
        Fill(channels, 256, [&](uint32_t, int32_t i) { return float(amplitude * std::sin(*phase + step * i)); });
        *phase += step * 256;
    }
    std::vector<float> Channel(uint32_t c, uint32_t n = 256) const { return std::vector<float>(In(c), In(c) + n); }

    std::unique_ptr<Mixer> mixer;
    MixerExecuteParams params{};
    std::vector<std::vector<uint64_t>> memory;
    std::vector<PlugIn*> made;
};

}  // namespace audiotest
