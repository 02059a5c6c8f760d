// Running RMS and peak levels per speaker over a window of blocks, kept
// in rings of per-block contributions; the levels are outputs (attributes).
// Only every n-th block is analysed; the signal passes untouched.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class VuMeter : public PlugIn, public VuMeterCatalogue {
public:
    static constexpr uint32_t kMaxChannels = 8;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t ResetHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void Reset();
    void UpdateRunningPeakandRMS(Mixer* mixer);
    void UpdateAttributes();
    // The ring of channel c: per-block mean-square contributions, or peaks.
    float* RmsHistory(uint32_t c) const { return Ring(mRmsHistoryOffset, c); }
    float* MaxHistory(uint32_t c) const { return Ring(mMaxHistoryOffSet, c); }
    void SetHistorySize(float sampleRate);

    Param mAttribute[NUM_ATTRIBUTES];
    float mAccurateRmsLevel[kMaxChannels] = {};
    float mRmsLevel[kMaxChannels] = {};
    float mPeakLevel[kMaxChannels] = {};
    float mMaxPeakLevel[kMaxChannels] = {};
    float mPreviousSampleRate = 0.0f;
    float mHistoryLength = 30.0f;  // milliseconds
    uint32_t mHistorySize = 1;     // blocks in the window
    uint32_t mHistoryCapacity = 1;
    uint32_t mUpdatePeriod = 1;    // 0: never analysed
    uint32_t mRmsHistoryOffset = 0;
    uint32_t mMaxHistoryOffSet = 0;
    uint32_t mCurrentHistory = 0;
    uint32_t mProcessCallCounter = 1;

private:
    float* Ring(uint32_t offset, uint32_t c) const
    {
        return reinterpret_cast<float*>(reinterpret_cast<uintptr_t>(this) + offset) + c * mHistoryCapacity;
    }
};

}}}  // namespace qv::audio::core
