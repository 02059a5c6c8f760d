// Small effects on a voice's block: a ramped gain, scheduled gain fades,
// hard clipping and the single-sideband frequency shifter.
#pragma once

#include "audio/core/Fir64.h"
#include "audio/core/Iir2.h"
#include "audio/plugins/PlugInCatalogue.h"

namespace qv { namespace audio { namespace core {

// Declares four voice effects built to one shape: GetSize tells how much memory an instance takes,
// CreateInstance sets it up there, and Process handles one block of the mixer. Process is static,
// so what has to last from block to block sits in the instance, such as the previous gain, the
// running fade or the filter histories. The fader also takes commands: its handler and StartFade
// bring in a request that later blocks carry out. The frequency shifter keeps part of its state
// behind its declared members and reaches it by an offset.
class Gain : public PlugIn, public GainCatalogue {
public:
    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<Gain>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);

    float mPreviousGain = 1.0f;
};

class GainFader : public PlugIn, public GainFaderCatalogue {
public:
    enum FadeState : uint8_t { FADESTATE_IDLE = 0, FADESTATE_WAITING = 1, FADESTATE_FADING = 2 };
    struct Request {
        double startTime;  // absolute seconds; 0 = now
        float fadeTime;
        float endGain;
        FadeType fadeType;
    };
    // The fade command behind the handler and the instance.
    struct StartFadeCommand {
        double startTime;
        float fadeTime;
        float endGain;
        // Held in 32 bits here but in a single byte in mFadeType, so a fade type has to fit in 0
        // to 255 to survive the trip.
        uint32_t fadeType;
    };

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<GainFader>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    static uint32_t StartFadeHandler(struct Command* command);
    void EventEvent(int32_t event, Param* params) override;
    void StartFade(const StartFadeCommand& fade);

    Request mLastRequest{};
    double mStartTime = 0.0;
    float mFadeTime = 0.0f;
    // The total starts at 1, not 0, so progress taken as current over total is 0 / 1 = 0 before a
    // first fade has been set.
    int32_t mFadeSamplesTotal = 1, mCurrentFadeSample = 0;
    // Both clamp limits start at 1, so the allowed range is at first the single value 1.0, in line
    // with the start, end and last gain.
    float mStartGain = 1.0f, mEndGain = 1.0f, mLastGain = 1.0f, mMinClamp = 1.0f, mMaxClamp = 1.0f;
    uint8_t mUnservicedRequest = 0;
    uint8_t mFadeState = FADESTATE_IDLE;
    uint8_t mFadeType = FADETYPE_LINEARAMPLITUDE;
};

class DistortionClip : public PlugIn, public DistortionClipCatalogue {
public:
    static constexpr float kBypassLevel = 100.0f;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1*) { return InstanceSize<DistortionClip>(NUM_ATTRIBUTES); }
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
};

class FrequencyShiftSsb : public PlugIn, public FrequencyShiftSsbCatalogue {
public:
    // Counted in samples, so the time depends on the rate: 690 / 48000 is about 14.4 ms.
    static constexpr float kDecaySamples = 690.0f;
    // Two chains of all-pass sections whose outputs differ by 90 degrees.
    static const Iir2::FilterCoefficients sPath1PhaseShiftCoefficients0, sPath1PhaseShiftCoefficients1,
        sPath2PhaseShiftCoefficients0, sPath2PhaseShiftCoefficients1;

    static PlugInDescRunTime* GetPlugInDescRunTime();
    static uint32_t GetSize(const PlugInConfig1* config);
    static int CreateInstance(PlugIn* memory, const Param* constructorParams);
    static BufferStatus Process(PlugIn* plugIn, Mixer* mixer, bool discontinuity);
    // The offset counts bytes from the start of the object, hence the char cast. It is valid only
    // once mFir64Offset has been set; at its initial 0 the result would be the object itself.
    Fir64* Filter() { return reinterpret_cast<Fir64*>(reinterpret_cast<char*>(this) + mFir64Offset); }

    Iir2 mIir2Path1_0, mIir2Path1_1, mIir2Path2_0, mIir2Path2_1;
    float mCoefficients[Fir64::kTaps]{};
    float mTheta = 0.0f;
    float mFilterType = FREQUENCYSHIFTSSBFILTER_FIR64;
    float mLastFrequency = -100000.0f;
    uint16_t mFir64Offset = 0;
};

}}}  // namespace qv::audio::core
