// Taps a voice's signal out of the mixer unchanged: 16-bit interleaved
// samples at a rate the caller chooses, handed to the caller's callback
// once per audio frame (a zeroed full buffer when the voice gave nothing,
// so the stream keeps time).
#pragma once

#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class SampleCapture : public PlugIn, public SampleCaptureCatalogue {
public:
    typedef void (*RecordingCallback)(void* buffer, uint32_t bytes, void* userData);
    static constexpr uint32_t kHistoryFloats = 48;
    static constexpr uint32_t kMaxChannels = 6;
    static constexpr uint32_t kMaxHistory = 6;         // unconsumed input kept per channel
    static constexpr uint32_t kMaxIncrement = 262144;  // 4.0 in 16.16

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    // Folds, resamples and converts the block into mpBuf.
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);
    static uint32_t StartHandler(Command* command);
    static uint32_t StopHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;
    void Start(const Param* params);
    void Stop();
    // Output samples of a block with `available` input samples (history included).
    uint32_t ResampledCount(uint32_t available) const;
    float* History() { return reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(this) + mHistoryBufferOffset); }

    TimerHandle mTimerHandle;
    Param mAttribute[NUM_ATTRIBUTES];
    float mSamplingRate;
    uint32_t mNumChannels;
    uint32_t mSamplingFormat;
    RecordingCallback mCallback;
    void* mUserData;
    float mRequestedResampleRatio;
    uint32_t mNumResampledSamples;
    uint32_t mIncr16_16, mAcc16_16;
    uint32_t mSizeOfBuffer, mNumBytesBuffered, mSizeOfAllocatedBuffer;
    uint16_t mHistoryBufferOffset;
    uint16_t mSizeOfSample;
    uint8_t* mpBuf;
    uint8_t mCurrentHistorySamples, mTargetHistorySamples;
    uint8_t mTimerAdded;
};

}}}  // namespace qv::audio::core
