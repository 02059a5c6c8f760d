// Pauses and resumes its voice from an attribute: a timer steps the voice's
// pause handshake, two ticks per change, and sleeps once it is reached.
#pragma once

#include "audio/core/Timer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class Pause : public PlugIn, public PauseCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<Pause>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn*, Mixer*, bool, int32_t frames) { return frames; }
    static BufferStatus Process(PlugIn*, Mixer*, bool) { return BUFFERSTATUS_AVAILABLE; }
    static void TimerClient(void* context, float seconds);
    void ReleaseEvent() override;
    // A change of the control wakes the timer.
    void OnPauseControl(int32_t index, float value);

    TimerHandle mTimerHandle;
    uint8_t mPauseState = 2;  // the voice's pause state last seen
    bool mTimerAdded = false;
};

}}}  // namespace qv::audio::core
