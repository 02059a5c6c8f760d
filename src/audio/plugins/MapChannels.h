// The channel mapper with an explicit table: each output channel copies the
// input channel its map entry names, or is silent.
#pragma once

#include "audio/core/Mixer.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class MapChannels : public PlugIn, public MapChannelsCatalogue {
public:
    // The catalogue's descriptor with this class's functions bound.
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool discontinuity, int32_t frames);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    // One entry per output channel: the input channel feeding it, -1 for none.
    int8_t* Map() { return reinterpret_cast<int8_t*>(this) + mMapChannelsOffset; }

    uint16_t mMapChannelsOffset = 0;
};

}}}  // namespace qv::audio::core
