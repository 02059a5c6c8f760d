// Taps a voice (typically the master) and hands 16-bit little-endian
// recordings of it, interleaved, at the rate and channel count asked for,
// to a client callback once per block. The voice's signal is unchanged.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// Called from the audio timer with the block's recording.
typedef void (*SampleCaptureCallback)(const void* data, uint32_t bytes, void* userData);

class SampleCapture : public PlugIn, public SampleCaptureCatalogue {
public:
    static constexpr uint32_t kMaxHistory = 6;
    static constexpr uint32_t kMaxChannels = 6;
    static constexpr uint32_t kMaxIncrement = 262144;  // 4.0 in 16.16

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(SampleCapture); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t StartHandler(Command* command);
    static uint32_t StopHandler(Command* command);
    static void QvacTimerClient(void* instance, float seconds);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;
    uint32_t GetPpuTicksEvent() const override { return mTimerHandle.mCpuTicks; }
    void Stop();
    // Output samples of a block with the history held.
    uint32_t ResampledCount(uint32_t available) const;

    TimerHandle mTimerHandle;
    Param mAttribute[NUM_ATTRIBUTES];
    float mSamplingRate = 48000.0f;
    uint32_t mNumChannels = 1;
    uint32_t mSamplingFormat = FORMAT_16BIT_INT_LE;
    SampleCaptureCallback mCallback = nullptr;  // null while not recording
    void* mUserData = nullptr;
    float mRequestedResampleRatio = 0.0f;
    uint32_t mNumResampledSamples = 0;  // capacity per channel of a resampled block
    uint32_t mIncr16_16 = 0;
    uint32_t mAcc16_16 = 0;
    uint32_t mSizeOfBuffer = 0;
    uint32_t mNumBytesBuffered = 0;
    uint32_t mSizeOfAllocatedBuffer = 0;
    float mHistoryBufferOffset[kMaxChannels][kMaxHistory] = {};
    uint32_t mSizeOfSample = 2;
    uint8_t* mpBuf = nullptr;
    uint32_t mCurrentHistorySamples = 0;
    uint32_t mTargetHistorySamples = 2;
    uint8_t mTimerAdded = 0;
};

}}}  // namespace qv::audio::core
