// Spatialises a mono voice from path descriptions computed elsewhere: a
// direct path and up to 32 indirect ones (reflections, diffractions). Each
// path reads its own tap of an interpolating delay line (a changing delay
// is heard as Doppler shift), runs through a low-pass for air and surface
// absorption (the direct path also through a 1 kHz low shelf for
// proximity) and is panned onto the speakers with per-channel gain ramps.
// Descriptions arrive as DSPSettings records, are queued in three slots and
// applied in order, each spread over its own change interval.
#pragma once

#include "audio/core/Iir2.h"
#include "audio/core/Mixer.h"
#include "audio/core/Pan2DKernel.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

enum PathFlags : uint32_t {
    PATHFLAG_RESTART = 1,  // starts afresh: the old tap fades out, a new one fades in
    PATHFLAG_ACTIVE = 2,   // sounds; without it the path fades out
};

struct Path {
    float azimuth;
    float radius;
    float mainLevel;               // linear
    float lowPassCutoffFrequency;  // Hz; 0 mutes the path
    float delay;                   // seconds
    float delayDelta;              // samples of delay change per output sample
    uint32_t flags;
};

struct DirectPath : Path {
    float lowShelfGain;  // linear gain of the 1 kHz shelf
};

struct DSPSettings {
    static constexpr int kMaxIndirectPaths = 32;
    uint16_t version;  // above 3: indirect paths are panned with their own radius
    uint16_t numberOfIndirectPaths;
    float calculateTime;  // seconds over which this record's changes are spread
    float centerLevel;
    DirectPath directPath;
    Path indirectPaths[kMaxIndirectPaths];
};
static_assert(sizeof(Path) == 28 && sizeof(DirectPath) == 32, "path records as callers lay them out");
static_assert(sizeof(DSPSettings) == 12 + 32 + 32 * 28, "the settings record");

// A path's low-pass, direct form I.
struct IIR2Data {
    float x1, x2, y1, y2;
    float a1, a2, b0, b1, b2;
};

struct PathInfo {
    static constexpr int kChannels = 7;
    IIR2Data lowPassFilterData;
    float gainInc[kChannels];
    float gainCurrent[kChannels];
    int32_t timeLeftGainChange;
    float delayTarget, delayOffset, delayDelta;
    int32_t timeLeftDelayChange;
    uint8_t channelState[kChannels];  // 0 silent, 1 sounding, 2 fading out
    uint8_t pathState;                // 0 off, 1 on, 2 fading out
};

struct DirPathInfo : PathInfo {
    Iir2 lowShelfFilter;
    Iir2::FilterCoefficients lowShelfFilterCoefficients;
};

enum PanState : uint8_t {
    PANSTATE_OFF_0QUEUED = 0,
    PANSTATE_OFF_1QUEUED = 1,
    PANSTATE_OFF_2QUEUED = 2,
    PANSTATE_ON = 3,
    PANSTATE_ON_0QUEUED = 4,
    PANSTATE_ON_1QUEUED = 5,
    PANSTATE_ON_2QUEUED = 6,
};

class Pan3D : public PlugIn, public Pan3DCatalogue {
public:
    static constexpr int32_t FADE_IN_OUT_SAMPLES = 64;
    static constexpr int32_t kInternalBufferFloats = 1026;
    // Slopes the tap reader serves: the internal buffer holds a block's span
    // down to -3, and the read position must move forward.
    static constexpr float kMinDelayDelta = -3.0f;
    static constexpr float kMaxDelayDelta = 0.99f;
    enum ChannelState : uint8_t { CHANNEL_SILENT = 0, CHANNEL_SOUNDING = 1, CHANNEL_FADING = 2 };
    enum PathState : uint8_t { PATH_OFF = 0, PATH_ON = 1, PATH_FADING = 2 };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t ApplyDSPSettingsHandler(Command* command);
    static uint32_t StopHandler(Command* command);

    void EventEvent(int32_t event, Param* params) override;
    void ReleaseEvent() override;

    void ReceiveSettings(const DSPSettings* settings);
    void Stop();
    void Reset();
    void PanOutput(float* const* out);
    void ApplyChanges();
    void ApplyPath(PathInfo* slot, const Path& path, bool restart, float target, float radius, float level,
                   float centerLevel, float nyquist);
    float GetDelayInSamples(float seconds, float rate, bool clampToMax) const;
    void SetupDelayParams(PathInfo* slot, const Path& path, bool restart);
    void SetupChannelParams(PathInfo* slot, const float* gains);
    void SetupFadeOut(PathInfo* slot);
    void PanPath(PathInfo* slot, DirPathInfo* direct, float* const* out, int32_t offset, int32_t n);
    void DelayPath(PathInfo* slot, float* dst, int32_t offset, int32_t n);
    void MixPath(PathInfo* slot, const float* samples, float* const* out, int32_t offset, int32_t n);
    void VbapCoeffCalc(float radius, float azimuth, float level, float centerLevel, float* gains) const;
    static void FcToLowPassIir2Coef(IIR2Data* data, float fc);
    static void GainToLowShelfIir2Coef(Iir2::FilterCoefficients* coeffs, float fc, float gain);
    static void Iir2Filter(IIR2Data* data, const float* in, float* out, int32_t n);
    static void DelayInterpolate(const float* src, float* dst, float fraction, float slope, int32_t n);

    uint8_t* ActiveSlots() { return reinterpret_cast<uint8_t*>(this) + mIndPathActiveSlotOffset; }
    PathInfo* IndirectSlot(uint32_t path, uint8_t slot)
    {
        return reinterpret_cast<PathInfo*>(reinterpret_cast<uint8_t*>(mpDirPathInfo) + mDirToIndPathInfoOffset) +
               slot * mMaxNumberOfIndirectPaths + path;
    }

    Param mAttribute[NUM_ATTRIBUTES];
    Pan2DKernel mPan2DKernel;
    float mSampleRate, mLastSampleRate, mSampleRateInverse;
    float mMaxDelaySeconds;
    uint32_t mMaxDelaySamples;
    void* mpMemoryOnHeap;
    float* mpDelayLine;
    float* mpInternalBuffer;
    DSPSettings* mpDSPSettingsLocal;
    DirPathInfo* mpDirPathInfo;
    uint32_t mDirPathInfoSize, mIndPathInfoSize, mPathInfoSizeTotal, mDirToIndPathInfoOffset;
    int32_t mChangeSamplesRemaining;
    uint32_t mMaxNumberOfIndirectPaths;
    uint32_t mDelayLineLength;
    uint32_t mWriteOffset;
    uint32_t mPanChannels;
    int32_t mError;
    uint8_t mPanState, mLastPanState;
    uint16_t mIndPathActiveSlotOffset;
    uint8_t mDspSettingPending[2];
    uint8_t mDirPathActiveSlot;
    uint8_t mDspSettingsWriteIndex, mDspSettingsReadIndex;
    uint8_t mDSPSettingsWriteIndexMap[2], mDSPSettingsReadIndexMap[2];
    uint8_t mDSPSettingsOverflow;

private:
    uint32_t mBlockStart = 0;  // where this block's input lies in the line
};

}}}  // namespace qv::audio::core
