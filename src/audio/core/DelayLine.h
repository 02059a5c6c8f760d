// A multi-channel ring buffer whose recursion an IFilter supplies. Each
// run copies the delayed windows the filter reads into contiguous scratch
// (no wrap test per sample), lets the filter compute, and writes the new
// samples back; a delay change cross-fades over 128 samples. The ring is
// never cleared: samples older than anything written since Reset read as 0.
#pragma once

#include <cstdint>

#include "audio/core/DelayLineFilters.h"

namespace qv { namespace audio { namespace core {

class DelayLine {
public:
    static constexpr int32_t kCrossFadeSamples = 128;

    struct ChannelPointers {
        float* pBegin;
        float* pEnd;
        float* pOverflow;
        float* pDelayZero;  // "now" of this channel's ring
    };
    struct Tap {
        int32_t delay;
        int32_t length;  // samples the filter reads
        int32_t lookup;  // processing order
        float* pData;    // the tap's first sample in the scratch
    };

    DelayLine() = default;
    ~DelayLine() { Release(); }
    DelayLine(const DelayLine&) = delete;
    DelayLine& operator=(const DelayLine&) = delete;

    bool Init(int32_t channels, int32_t maxDelay, int32_t maxRead);
    bool Resize(int32_t maxDelay);
    bool ResizeNeeded(int32_t maxDelay) const;
    void Release();
    void SetFilter(IFilter* filter) { mpFilter = filter; }
    void SetLocalBuffer(float* buffer, int32_t size) { mpLocalBuffer = buffer, mLocalBufferSize = size; }
    void SetDelay(int32_t samples);
    int32_t GetValidDelaySamples() const
    {
        return mMaxDelaySamples < mValidSamples ? mMaxDelaySamples : mValidSamples;
    }
    void Reset(int32_t delay);
    // Runs the filter over n samples of every channel: in[ch] feeds the
    // line, out[ch] receives (mode OVERWRITE) or accumulates (ADD) its output.
    void ApplyFilter(int32_t n, const float* const* in, float* const* out, IFilter::FilterOutputMode mode);

    void CalcChannelPointers(int32_t channel, ChannelPointers* pointers) const;
    const float* GetPointerToDelay(const ChannelPointers& pointers, int32_t delay) const;
    // Copies min(count, delay) samples from `delay` on towards "now".
    int32_t ReadData(const ChannelPointers& pointers, float* dst, int32_t delay, int32_t count) const;
    // Writes count samples at "now"; nothing when count is not below the ring.
    void WriteData(const ChannelPointers& pointers, const float* src, int32_t count) const;
    // Fills the scratch with the taps' windows; returns where new samples go.
    float* LoadTaps(const ChannelPointers& pointers, Tap* taps, int32_t count) const;
    int32_t MarshalDelayData(int32_t n, Tap* taps) const;
    void UnmarshalDelayData(const ChannelPointers& pointers, const float* delayZero, int32_t n) const;
    void IncrementalClean(Tap* taps, int32_t count) const;

    float* mpBuffer = nullptr;
    IFilter* mpFilter = nullptr;
    float* mpLocalBuffer = nullptr;
    int32_t mMaxDelaySamples = 0;
    int32_t mMaxReadSize = 0;
    int32_t mSize = 0;
    int32_t mOverflowSize = 0;
    int32_t mLocalBufferSize = 0;
    int32_t mValidSamples = 0;
    int32_t mWrittenSamples = 0;
    int32_t mCurrDelaySamples = 0;
    int32_t mLastDelaySamples = 0;
    int32_t mChannels = 0;
    int32_t mZeroIndex = 0;
    bool mIsCrossFade = false;
};

}}}  // namespace qv::audio::core
