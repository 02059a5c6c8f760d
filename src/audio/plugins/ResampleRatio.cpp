// The resamplers' shared ratio, capacity and history bookkeeping.
#include "audio/plugins/ResampleRatio.h"

#include <cmath>
#include <cstring>

namespace qv { namespace audio { namespace core {

// Turns the ratio into a 16.16 step and uses it in both directions, so the samples pulled match
// the samples produced. With step 98304 (1.5), target 2 and no history, 512 outputs pull 768 + 2 =
// 770 samples, and for those GetOutputSamples answers 50397183 / 98304 = 512.
void ResampleRatio::SetResampleIncrement(float ratio)
{
    const double scaled = std::floor(65536.0 * double(ratio) + 0.5);
    // The range is checked before the cast, since a double too large for uint32_t must not be
    // converted.
    uint32_t incr = scaled <= 0.0 ? 0u : scaled >= double(kMaxIncr) ? kMaxIncr + 1 : uint32_t(scaled);
    if (incr > kMaxIncr) {
        mActualResampleRatio = kMaxRatio;
        incr = kMaxIncr;
    } else {
        mActualResampleRatio = ratio;
    }
    // Stored uncapped: PreProcessRatio compares against it, and a ratio above 4 would otherwise be
    // recomputed on each pass.
    mRequestedResampleRatio = ratio;
    mIncr16_16 = incr;
}

int32_t ResampleRatio::GetOutputSamples(int32_t inputSamples, int32_t target) const
{
    if (inputSamples < target) return 0;
    // A zero step never uses up input and cannot be divided by.
    if (mIncr16_16 == 0) return kPitchZeroCapacity;
    const int64_t room = int64_t(inputSamples - target) * 65536 - int64_t(mAcc16_16 & 0xFFFF) + 65535;
    return int32_t(room / int64_t(mIncr16_16));
}

int32_t ResampleRatio::PreProcessRatio(Mixer* mixer, float pitch, int32_t requested, int32_t target, int32_t history)
{
    const float ratio = mPreviousSampleRate * pitch / OutputRate(mixer);
    if (ratio != mRequestedResampleRatio) SetResampleIncrement(ratio);
    mixer->mTotalPitch *= mActualResampleRatio;
    const int64_t pull = ((int64_t(mAcc16_16 & 0xFFFF) + int64_t(requested) * mIncr16_16) >> 16) + target - history;
    // Negative when the history already covers the request.
    return pull > 0 ? int32_t(pull) : 0;
}

bool ResampleRatio::TakeSourceRateChange(Mixer* mixer)
{
    if (mixer->mSrcSampleRate == mPreviousSampleRate) return false;
    mPreviousSampleRate = mixer->mSrcSampleRate;
    mixer->mSrcSampleRate = OutputRate(mixer);
    return true;
}

uint32_t KeepHistory(float* history, const float* scratch, uint32_t from, uint32_t total, uint32_t capacity)
{
    uint32_t n = from < total ? total - from : 0;
    if (n > capacity) n = capacity;
    std::memmove(history, scratch + from, n * sizeof(float));
    return n;
}

}}}  // namespace qv::audio::core
