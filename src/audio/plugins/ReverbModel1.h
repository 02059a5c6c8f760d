// An algorithmic reverb: six parallel low-passed comb filters fed from the
// mono input, then one to three all-passes that decorrelate the output
// channels; set by reverb time, space size and brightness. The audio thread
// computes a new model, the timer applies it (growing lines is memory work).
#pragma once

#include "audio/core/DelayLine.h"
#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class ReverbModel1 : public PlugIn, public ReverbModel1Catalogue {
public:
    enum SetupState : uint8_t {
        SETUPSTATE_INITIALIZE = 0,
        SETUPSTATE_CONFIGMODEL_PROCSIDE = 1,
        SETUPSTATE_CONFIGMODEL_TIMERSIDE = 2,
        SETUPSTATE_UPDATE_DECAY = 3,
        SETUPSTATE_COMPLETE = 4,
    };
    static constexpr int kCombs = 6;
    static constexpr int kAllPasses = 3;
    static constexpr int32_t kScratchFloats = 768;
    static constexpr float kMinSpaceSize = 2.0f;
    static constexpr float kMaxSpaceSize = 83.3f;
    static constexpr float kSpeedOfSound = 344.8f;
    static constexpr float kMinReverbTime = 0.366f;
    static constexpr int kPrimeCount = 1652;
    static const float G1_SAMPLERATES[3];
    static const float mG1Values[3][9];  // g1 at 0, 12.5, ... 100 m, one row per rate
    // The primes below 14000.
    static const float* mPrimesTo14000();

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);

    void ReleaseEvent() override;

    // Clamps the size (written back to the attribute when asked).
    void CalculateCombDistances(float size, bool writeBack = true);
    void CalculateCombDelays(const float* distances, float rate);
    void CalculateG1Values(const float* distances, float rate);
    void CalculateG2Values();
    void CalculateAllpass(float rate);
    void ConfigModelProcSide();
    void ConfigureModel();
    void UpdateLatencyAndDecay();
    void ResetLines();
    float Attr(int index) const { return mAttribute[index].mSafeFloat.value; }

    Param mAttribute[NUM_ATTRIBUTES];
    AllPassFilter mAllPassFilters[kAllPasses];
    DelayLine mAllPassDelayLines[kAllPasses];
    TimerHandle mTimerHandle;
    float mLastSampleRate, mLastReverbTime, mLastSpaceSize, mLastBrightness;
    float mCombDistances[kCombs];
    int32_t mCombDelays[kCombs], mMaxCombDelays[kCombs];
    float mCombG1Values[kCombs], mCombG2Values[kCombs];
    CombFilter mCombFilter[kCombs];
    DelayLine mCombDelayLine[kCombs];
    float mAllPassGains[kAllPasses];
    int32_t mAllPassDelays[kAllPasses];
    float mPerAllPassScaleFactor;
    uint8_t mAllpassesInitialized, mNumAllpasses, mTimerAdded;
    uint8_t mSetupState;
    const float* mPrimeArray;
    float mCurrentSampleRate;
};

}}}  // namespace qv::audio::core
