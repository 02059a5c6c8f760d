// Copies a mono input to 2, 4, 6 or 8 speakers with one gain per speaker
// position; gain changes ramp over 64 samples.
#pragma once

#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class MatrixPanner : public PlugIn, public MatrixPannerCatalogue {
public:
    static constexpr uint32_t kMaxOutputs = 8;
    static constexpr uint8_t kNoAttribute = 255;
    // Per output count (2, 4, 6, 8): the attribute each output channel
    // follows. It is also the channel order of those buses.
    static const uint8_t sConfigChannelMap[4][kMaxOutputs];

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    float mGain[kMaxOutputs];
    uint8_t mConfigChannelMapIndex = 0;
};

}}}  // namespace qv::audio::core
