// The channel mapper by the standard up- and down-mix: folds the source's
// channels to the count the voice declares.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class Rechannel : public PlugIn, public RechannelCatalogue {
public:
    // The catalogue's descriptor with this class's functions bound.
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
};

}}}  // namespace qv::audio::core
