// A test source: a sine wave of the attribute's frequency on every channel,
// from an exact start time.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class SinePlayer : public PlugIn, public SinePlayerCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(SinePlayer); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t PlayHandler(Command* command);
    static uint32_t StopHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;

    double mStartTime = 0.0;
    Param mAttribute[NUM_ATTRIBUTES];
    double mAngle = 0.0;  // radians
    uint8_t mPlaying = 0;
    uint16_t mOutputSamplesRequested = 0;
};

}}}  // namespace qv::audio::core
