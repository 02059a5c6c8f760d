// Adds a range of the voice's channels into a submix while the voice's own
// signal passes on unchanged; fades its contribution when the voice pauses
// and resumes.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/SubMixConnector.h"

namespace qv { namespace audio { namespace core {

class Route : public PlugIn, public RouteCatalogue {
public:
    static constexpr uint32_t kMaxRoutedChannels = 8;

    // The catalogue's descriptor with this class's functions bound.
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t ConnectByPointerHandler(Command* command);
    static uint32_t ConnectBySubmixConnectorHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override { Disconnect(); }

    // Disconnects, then joins `target` (null: stays disconnected).
    void Connect(SubMixConnector* target, const Param* channels);
    // Hands the last values written to the target over for its declick.
    void Disconnect();

    SubMixConnectorLocal mSubMixConnector;
    float mDeClickValue[kMaxRoutedChannels] = {};
    uint8_t mSourceStartChannel = 0;
    uint8_t mTargetStartChannel = 0;
    uint8_t mNumChannels = 0;
};

}}}  // namespace qv::audio::core
