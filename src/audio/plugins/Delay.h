// A feedback delay per channel on a delay line that grows on the audio
// timer when a longer delay is asked for; until then the delay last set
// keeps running.
#pragma once

#include "audio/core/DelayLine.h"
#include "audio/core/Mixer.h"
#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class Delay : public PlugIn, public DelayCatalogue {
public:
    enum FilterState : uint8_t { FILTERSTATE_OFF = 0, FILTERSTATE_ON = 1, FILTERSTATE_PENDING = 2 };
    // Scratch of one 256-sample run with a cross-fade.
    static constexpr int32_t kScratchFloats = 704;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static void QvacTimerClient(void* instance, float seconds);

    void ReleaseEvent() override;

    Param mAttribute[NUM_ATTRIBUTES];
    uint8_t mFilterState;
    float mSampleRate;
    float mMaxDelaySeconds;
    DelayFilter mDelayFilter;
    DelayLine mDelayLine;
    TimerHandle mTimerHandle;
    uint8_t mTimerAdded;
};

}}}  // namespace qv::audio::core
