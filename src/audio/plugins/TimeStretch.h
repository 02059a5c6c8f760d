// Changes a sound's length without changing its pitch, in the time domain:
// window by window it finds the lag at which the signal best matches
// itself, then repeats (lengthening) or removes (shortening) a stretch of
// that length with a crossfade. It asks its source for the input the
// output needs, so it sits right after a voice's source.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class TimeStretch : public PlugIn, public TimeStretchCatalogue {
public:
    static constexpr uint32_t kFlushCrossFadeSamples = 16;

    enum TSState : uint8_t {
        TSSTATE_NOTSTRETCHING = 0,
        TSSTATE_STRETCHING = 1,
        TSSTATE_FLUSHING_UNSYNCD = 2,
        TSSTATE_FLUSHING_SYNCD = 3,
    };
    enum Action : uint8_t { ACTION_NONE = 0, ACTION_LOOP = 1, ACTION_CUT = 2 };

    struct TSChanData {
        float sampleError;  // output produced minus output the ratio asks for
        float* pInBuffer;   // two windows, the older first
        float* pOutBuffer;  // 3W
        uint32_t peakCorrDelay;
        uint32_t outputSamplesBuffered;
        uint32_t outputBufferStart;
    };
    struct AutoCorrData {
        float autoCorr;  // energy of the comparison segment
        uint32_t delay;
        bool dataValid;
    };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t outputSamples);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t CalcWindowSizeInSamples(float ms, float sampleRate);
    // Sum of a[i] * b[i] over n samples.
    static float Correlate(const float* a, const float* b, uint32_t n);
    // The energy of x[d .. d + W), from the last one computed when it can.
    static float CalcAutocorr(const float* x, uint32_t d, uint32_t w, AutoCorrData* data);
    static float CalcNormdCorr(float correlation, float energy) { return energy > 0.0f ? correlation / energy : 0.0f; }
    // The lag, W/2 to below W, at which two windows (2W samples) best match.
    static uint32_t FindCorrPeak(const float* x, uint32_t w, uint32_t granularity);

    void ReleaseEvent() override;
    void Reset();
    TSChanData* Channels() const
    {
        return reinterpret_cast<TSChanData*>(reinterpret_cast<uintptr_t>(this) + mTSChanDataOffset);
    }
    // The action for a lag and how the channel's error moves with it.
    Action DetermineAction(TSChanData& c, uint32_t lag) const;
    void ApplyAction(TSChanData& c, Action action, uint32_t lag) const;
    // W samples falling linearly from `from` into `to`.
    static void CrossFade(float* out, const float* from, const float* to, uint32_t w);
    // Moves what a channel's output buffer still holds to its start.
    void Compact(TSChanData& c) const;
    // Copies up to n samples of every channel's output to `out`, from `at`; returns the count.
    uint32_t TransferData(SampleBuffer* out, uint32_t at, uint32_t n);
    void MoveInputDataToBuffers(const SampleBuffer* in, uint32_t n);
    void ConsumeInput(uint32_t n);
    void FlushUnsynced();
    void FlushSynced();
    uint32_t MinOutputSamples() const;

    float* mpBufferStart = nullptr;
    float* mpCombinedInBuffer = nullptr;
    void* mpBuffers = nullptr;
    Param mAttribute[NUM_ATTRIBUTES];
    float mStretchRatio = 1.0f;
    float mLastAttributeStretchRatio = 1.0f;
    float mWindowSize = 9.0f;
    uint32_t mNumChannels = 1;
    uint32_t mMultiChannelMode = MULTICHANNELMODE_INDEPENDENT_CHANNELS;
    uint32_t mWindowSizeSamples = 0;
    uint32_t mOutputBufferSizeSamples = 0;
    uint32_t mCoarseCorrGranularity = 16;
    uint32_t mInputBufferSamples = 0;
    uint32_t mOutputSamplesRequested = 0;
    uint32_t mInputSamplesRequested = 0;
    uint32_t mMinOutputSamplesAvailable = 0;
    uint8_t mTSState = TSSTATE_NOTSTRETCHING;
    uint32_t mTSChanDataOffset = 0;
    uint8_t mOldestInBuffer = 0;
};

}}}  // namespace qv::audio::core
