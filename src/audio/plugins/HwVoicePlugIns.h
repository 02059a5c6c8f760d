// The plug-ins that complete a hardware voice without touching samples:
// a pan of its hardware channels over the four surround speakers, a scale
// of their hardware volume, and the return of one hardware effect-send bus
// into the software mix.
#pragma once

#include "audio/core/Pan2DKernel.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

class HwPan2D : public PlugIn, public HwPan2DCatalogue {
public:
    static constexpr int kMaxEmitters = Pan2DKernel::kMaxChannels;
    static inline float sDefaultConstructorFrontAngle = 45.0f;
    static inline float sDefaultConstructorRearAngle = 135.0f;
    static inline float sDefaultConstructorNormMode = 2.0f;
    static const float sHwPan2DInverseEmitter[7];
    static const float sHwPan2DInverseSqrtEmitter[7];
    // The surround spread of a back emitter: its own side, then the other.
    static constexpr float kSurroundNear = 0.87f, kSurroundFar = 0.492f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<HwPan2D>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    // Recomputes the level rows for n hardware channels.
    void ComputeRows(int32_t n, const float* attributes);

    Pan2DKernel mPan2DKernel;
    Pan2DKernel::Emitter mEmitters[kMaxEmitters]{};
    Pan2DKernel::Levels mLevel{};
    float mPreviousPanAngle = 0, mPreviousPanDistance = 0, mPreviousPanSize = 0, mPreviousPanTwist = 0;
    float mPreviousMainLevel = 1.0f, mPreviousSrcFrontAngle = 0, mPreviousSrcRearAngle = 0;
    float mNormalizationMode = 2.0f;
    int32_t mPreviousNumEmitters = 0;
};

class HwGain : public PlugIn, public HwGainCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<HwGain>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
};

class HwFxReturn : public PlugIn, public HwFxReturnCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return sizeof(HwFxReturn); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    uint8_t mFxBus = 0;
};

}}}  // namespace qv::audio::core
