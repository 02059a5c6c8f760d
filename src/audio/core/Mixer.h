// Runs every active voice's plug-in chain once per 256-frame block in the
// order of the system's active array, assembling the input stage's
// variable-length output into whole blocks and feeding silence to voices
// whose source ran dry until their tails have decayed.
#pragma once

#include <cstdint>

#include "audio/core/PlugIn.h"
#include "audio/core/SampleBuffer.h"

namespace qv { namespace audio { namespace core {

class System;
class Voice;
struct VoiceListNode;

struct MixerExecuteParams {
    double systemTime;
    VoiceListNode* pVoiceListNodes;
    float outputSampleRate;
    uint32_t maxChannels;
    uint16_t numVoices;
    uint8_t verifyFloats;
};

class Mixer {
public:
    static constexpr uint32_t kBlockFrames = 256;

    // Allocates and clears the mix buffers; check IsValid.
    explicit Mixer(System* system);
    ~Mixer();
    bool IsValid() const { return mpMixBuffer[0] != nullptr; }

    // The status of the last voice processed.
    BufferStatus Execute(MixerExecuteParams* params);
    BufferStatus ProcessInputPlugIns(const PlugInLocationDesc* locations, VoiceListNode* node, Voice* voice);
    BufferStatus HandleBufferStatusUnavailable(Voice* voice, PlugIn* plugIn, int32_t frames);
    void SwapBuffers()
    {
        SampleBuffer* t = mpSampleBuffer[0];
        mpSampleBuffer[0] = mpSampleBuffer[1];
        mpSampleBuffer[1] = t;
    }

    float* mpMixBuffer[3];
    double mCurrentMixTime;
    System* mpSystem;
    SampleBuffer* mpSampleBuffer[3];
    MixerExecuteParams* mpMixerExecuteParams;
    uint32_t mMixerCpuCycles;
    int32_t mSrcNumSamples;
    float mSrcSampleRate;
    float mTotalPitch;
    uint8_t mSrcNumChannels;

private:
    SampleBuffer mBufferHeaders[3];
    uint32_t mChannels;
};

}}}  // namespace qv::audio::core
