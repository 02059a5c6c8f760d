// The matrix panner's map rows and its ramped copies.
#include "audio/plugins/MatrixPanner.h"

#include <cstring>

#include "audio/core/GainKernels.h"
#include "audio/core/Mixer.h"

namespace qv { namespace audio { namespace core {

// Spreads channel 0 of the input over the output channels, each following the gain attribute its
// row of this table names. The row is picked once from the output count when the instance is
// created. Process ramps each channel from the gain the previous block ended on to the current
// attribute, then remembers that target for the next block. Results go to the second buffer, which
// is swapped in at the end, so the mono input stays readable for every copy.
const uint8_t MatrixPanner::sConfigChannelMap[4][kMaxOutputs] = {
    {ATTRIBUTE_SETGAIN_FRONTLEFT, ATTRIBUTE_SETGAIN_FRONTRIGHT, kNoAttribute, kNoAttribute, kNoAttribute, kNoAttribute,
     kNoAttribute, kNoAttribute},
    {ATTRIBUTE_SETGAIN_FRONTLEFT, ATTRIBUTE_SETGAIN_FRONTRIGHT, ATTRIBUTE_SETGAIN_REARLEFT, ATTRIBUTE_SETGAIN_REARRIGHT,
     kNoAttribute, kNoAttribute, kNoAttribute, kNoAttribute},
    {ATTRIBUTE_SETGAIN_FRONTLEFT, ATTRIBUTE_SETGAIN_CENTER, ATTRIBUTE_SETGAIN_FRONTRIGHT, ATTRIBUTE_SETGAIN_REARLEFT,
     ATTRIBUTE_SETGAIN_REARRIGHT, ATTRIBUTE_SETGAIN_LFE, kNoAttribute, kNoAttribute},
    {ATTRIBUTE_SETGAIN_FRONTLEFT, ATTRIBUTE_SETGAIN_CENTER, ATTRIBUTE_SETGAIN_FRONTRIGHT, ATTRIBUTE_SETGAIN_REARLEFT,
     ATTRIBUTE_SETGAIN_REARRIGHT, ATTRIBUTE_SETGAIN_FARREARLEFT, ATTRIBUTE_SETGAIN_FARREARRIGHT, ATTRIBUTE_SETGAIN_LFE},
};

PlugInDescRunTime* MatrixPanner::GetPlugInDescRunTime() { return BindPlugInDescRunTime<MatrixPanner>(); }

uint32_t MatrixPanner::GetSize(const PlugInConfig1*) { return InstanceSize<MatrixPanner>(NUM_ATTRIBUTES); }

int MatrixPanner::CreateInstance(PlugIn* memory, const Param*)
{
    auto* p = PlugIn::Initialize<MatrixPanner>(memory, AttributeOffset<MatrixPanner>());
    const uint8_t outputs = p->mOutputChannels;
    // Any count other than 2, 4 or 6 takes the eight-channel row.
    p->mConfigChannelMapIndex = outputs == 2 ? 0 : outputs == 4 ? 1 : outputs == 6 ? 2 : 3;
    for (float& g : p->mGain) g = 1.0f;
    return 1;
}

BufferStatus MatrixPanner::Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity)
{
    auto* p = static_cast<MatrixPanner*>(plugIn);
    constexpr uint32_t n = Mixer::kBlockFrames;
    const uint8_t* row = sConfigChannelMap[p->mConfigChannelMapIndex];
    const float* in = mixer->mpSampleBuffer[0]->LockChannel(0);
    // The limit keeps the index inside both the table row and mGain.
    const uint32_t outputs = p->mOutputChannels < kMaxOutputs ? p->mOutputChannels : kMaxOutputs;
    for (uint32_t i = 0; i < outputs; ++i) {
        float* dst = mixer->mpSampleBuffer[1]->LockChannel(i);
        if (row[i] == kNoAttribute) {
            std::memset(dst, 0, n * sizeof(float));
            continue;
        }
        const float target = p->mpAttribute[row[i]].mSafeFloat.value;
        // After a discontinuity there is no earlier level to continue from, so the start is set to
        // the target and the ramp step becomes 0.
        if (discontinuity) p->mGain[i] = target;
        // The step is per sample: going from 1.0 to 0.5 over 64 samples is -0.0078125 each.
        CopyWithGainRamp(dst, in, p->mGain[i], (target - p->mGain[i]) / float(kGainRampSamples), n);
        p->mGain[i] = target;
    }
    mixer->SwapBuffers();
    mixer->mSrcNumChannels = uint8_t(outputs);
    return BUFFERSTATUS_AVAILABLE;
}

}}}  // namespace qv::audio::core
