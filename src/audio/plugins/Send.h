// Adds its voice's signal, scaled by a gain and folded to the submix's
// channel count, into a submix; the voice's own signal passes on. A gain
// change ramps over one block; leaving a submix hands the last values over
// so the submix fades them out.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/SubMixConnector.h"

namespace qv { namespace audio { namespace core {

class Send : public PlugIn, public SendCatalogue {
public:
    static constexpr uint32_t kMaxDeClickChannels = 8;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(Send); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t ConnectByPointerHandler(Command* command);
    static uint32_t ConnectByNameHandler(Command* command);
    static uint32_t ConnectBySubMixConnectorHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override { DisconnectImmediate(); }

    // Leaves the submix at once, handing the last values over for its declick.
    void DisconnectImmediate();
    void Connect(SubMixConnector* connector);

    Param mAttribute[NUM_ATTRIBUTES];
    SubMixConnectorLocal mSubMixConnector;
    float mDeClickValue[kMaxDeClickChannels] = {};
    float mPreviousGain = 1.0f;
    uint8_t mDiscontinuity = 1;
};

}}}  // namespace qv::audio::core
