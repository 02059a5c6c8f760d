// Places one to eight input channels (emitters) on 2, 4, 6 or 8 speakers by
// angle, distance, size and twist; level changes ramp over 64 samples.
#pragma once

#include "audio/core/Pan2DKernel.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class Pan2D1 : public PlugIn, public Pan2D1Catalogue {
public:
    static constexpr int kMaxChannels = Pan2DKernel::kMaxChannels;
    static inline float sDefaultConstructorFrontAngle = 30.0f;
    static inline float sDefaultConstructorRearAngle = 110.0f;
    static inline float sDefaultConstructorFarRearAngle = 150.0f;
    static inline float sDefaultConstructorNormMode = 2.0f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    // The normalisation of `mode` for `emitters` inputs (an LFE input among
    // six or more does not count).
    static float NormalizationFactor(float mode, int32_t emitters);
    void ComputeLevels(const float* attributes);
    // Every speaker from the emitters' channels; `from` (or null) ramps.
    void Output(Mixer* mixer, const Pan2DKernel::Levels* from) const;

    Pan2DKernel mPan2DKernel;
    Pan2DKernel::Emitter mEmitters[kMaxChannels]{};
    Pan2DKernel::Levels mLevel{};
    float mPreviousPanAngle = 0, mPreviousPanDistance = 0, mPreviousPanSize = 0, mPreviousPanTwist = 0;
    float mPreviousCenterLevel = 0, mPreviousMainLevel = 0, mPreviousLfeLevel = 0, mPreviousLfePassThroughLevel = 0;
    float mPreviousSrcFrontAngle = 0, mPreviousSrcRearAngle = 0, mPreviousSrcFarRearAngle = 0;
    float mNormalizationFactor = 1.0f;
    int32_t mNumEmitters = 0;
    int32_t mNumSpeakers = 0;

private:
    float* Previous(int attribute);
};

}}}  // namespace qv::audio::core
