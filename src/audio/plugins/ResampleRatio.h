// The position and step the two resamplers share: the ratio of source
// samples to output samples (at most 4), its 16.16 increment and the
// fractional position, and the history of unconsumed source samples each
// channel keeps between blocks.
#pragma once

#include <cstdint>

#include "audio/core/Mixer.h"
#include "audio/core/PlugIn.h"

namespace qv { namespace audio { namespace core {

struct ResampleRatio {
    static constexpr float kMaxRatio = 4.0f;
    static constexpr uint32_t kMaxIncr = 0x40000;
    static constexpr int32_t kPitchZeroCapacity = 8192;

    void SetResampleIncrement(float ratio);
    // Output samples `inputSamples` source samples give, keeping `target` back.
    int32_t GetOutputSamples(int32_t inputSamples, int32_t target) const;
    // Computes the ratio for this pass, multiplies the mixer's total pitch
    // by it and answers the source samples to pull.
    int32_t PreProcessRatio(Mixer* mixer, float pitch, int32_t requested, int32_t target, int32_t history);
    // A new source rate: remembered, and this block passes unconverted at
    // the output rate. True when that happened.
    bool TakeSourceRateChange(Mixer* mixer);
    float OutputRate(const Mixer* mixer) const { return mixer->mpMixerExecuteParams->outputSampleRate; }

    float mActualResampleRatio = 1.0f;
    float mRequestedResampleRatio = -1.0f;  // forces the first computation
    float mPreviousSampleRate = 0.0f;
    uint32_t mIncr16_16 = 0x10000;
    uint32_t mAcc16_16 = 0;
};

// The pre-process of resampler T: the pitch attribute, its history and target.
template <typename T>
int32_t PreProcessResampler(PlugIn* plugIn, Mixer* mixer, int32_t requested)
{
    auto* r = static_cast<T*>(plugIn);
    r->mOutputSamplesRequested = uint16_t(requested);
    return r->PreProcessRatio(mixer, r->mpAttribute[T::ATTRIBUTE_SETPITCH].mSafeFloat.value, requested,
                              r->mTargetHistorySamples, r->mCurrentHistorySamples);
}

// Keeps scratch[from, total) as the channel's new history, at most `capacity`
// samples (a source that gave more than it was asked for loses the rest);
// answers the count kept.
uint32_t KeepHistory(float* history, const float* scratch, uint32_t from, uint32_t total, uint32_t capacity);

}}}  // namespace qv::audio::core
