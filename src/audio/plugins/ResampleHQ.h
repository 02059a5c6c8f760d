// The resampler of a voice's input section with a choice of linear or
// cubic (Catmull-Rom) interpolation and an optional second-order low-pass
// against aliasing (before the interpolation when the pitch lowers the
// rate) and imaging (after it when the pitch raises it).
#pragma once

#include "audio/core/Iir2.h"
#include "audio/plugins/PlugInCatalogue.h"
#include "audio/plugins/ResampleRatio.h"

namespace qv { namespace audio { namespace core {

class ResampleHQ : public PlugIn, public ResampleHQCatalogue, public ResampleRatio {
public:
    static constexpr uint32_t kMaxChannels = 8;
    static constexpr uint32_t kReservedHistoryPerChannel = 8;  // the cubic maximum
    static constexpr float kMinNormalizedFrequency = 0.0031415929f;
    static inline float mDefaultResampleMethod = 0.0f;
    static inline float mDefaultResampleLPF = 0.0f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static int32_t PreProcess(PlugIn* plugIn, Mixer* mixer, bool, int32_t requested)
    {
        return PreProcessResampler<ResampleHQ>(plugIn, mixer, requested);
    }
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    // n outputs of the spline through in[i - 1] .. in[i + 2]; index and the
    // 16-bit fraction move by `step` and are written back.
    static void CubicInterpolate(uint32_t n, const float* in, float* out, uint32_t* index, uint32_t* fraction,
                                 uint32_t step);
    // Filters each of the first `channels` output channels into the other
    // buffer and swaps.
    void ApplyLPF(Mixer* mixer, uint32_t channels, uint32_t n);

    float* History(uint32_t channel)
    {
        return reinterpret_cast<float*>(reinterpret_cast<char*>(this) + mHistoryBufferOffset) +
               channel * kReservedHistoryPerChannel;
    }

    Iir2 mIir2[kMaxChannels];
    Iir2::FilterCoefficients mCoefficients{};
    float mLastNormalizedFrequency = -1.0f;
    uint32_t mNumSamplesLookBehind = 0;
    float mResampleMethod = RESAMPLEMETHOD_LINEAR_INTERPOLATION;
    float mResampleLPF = RESAMPLEFILTER_NONE;
    uint16_t mHistoryBufferOffset = 0;
    uint16_t mOutputSamplesRequested = 0;
    uint8_t mCurrentHistorySamples = 0;
    uint8_t mTargetHistorySamples = 2;
    uint8_t mMaxHistory = 6;
};

}}}  // namespace qv::audio::core
