// The linear resampler of a voice's input section: converts the source to
// the mix rate times the pitch, pulling exactly the source samples the
// requested output needs.
#pragma once

#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/ResampleRatio.h"

namespace qv { namespace audio { namespace core {

class Resample : public PlugIn, public ResampleCatalogue, public ResampleRatio {
public:
    static constexpr uint32_t kHistoryPerChannel = 6;
    static constexpr uint8_t kTargetHistory = 2;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool, int32_t requested)
    {
        return PreProcessResampler<Resample>(plugIn, mixer, requested);
    }
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    float* History(uint32_t channel)
    {
        return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + mHistoryBufferOffset) + channel * kHistoryPerChannel;
    }

    uint16_t mHistoryBufferOffset = 0;
    uint16_t mOutputSamplesRequested = 0;
    uint8_t mCurrentHistorySamples = 0;
    uint8_t mTargetHistorySamples = kTargetHistory;
};

}}}  // namespace qv::audio::core
