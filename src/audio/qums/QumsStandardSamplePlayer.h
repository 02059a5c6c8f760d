// The runtime's own sample players: DSP-ADPCM samples on a hardware voice
// (player and hardware panner), any other codec on a software voice built
// from core plug-ins (player, rechannel, resampler, high- and low-pass,
// optional effect send, gain, panner, dry send).
#pragma once

#include <cstdint>

#include "audio/qums/QumsSamplePlayer.h"

namespace qv { namespace audio { namespace core {
class PlugIn;
class PlugInRegistry;
class Voice;
struct PlugInDescRunTime;
}}}  // namespace qv::audio::core

namespace Snd9 {

// Records the last Pause or Unpause call.
enum PauseState : uint8_t { PAUSESTATE_UNPAUSED = 0, PAUSESTATE_PAUSED = 1 };

// Drives a two-stage hardware voice. Filter inputs are collected by SetInput and applied together
// in PostUpdate, which is why this class overrides it and the software player does not.
class QumsStandardHwSamplePlayer : public IQumsSamplePlayer {
public:
    void Release() override;
    void Pause() override;
    void Unpause() override;
    void SetInput(InputSelector selector, int32_t value) override;
    void SetAzimuth(int32_t azimuth, const void* table) override;
    void GetOutputs(int32_t count, int32_t* out) override;
    void PostUpdate() override;

    // Held from creation until Release, which gives it up before the player's memory is freed.
    qv::audio::core::Voice* mpVoice = nullptr;
    // Fetched from the voice by position and used only while the voice lives; Release does not
    // free it separately.
    qv::audio::core::PlugIn* mpHwPlayer = nullptr;
    qv::audio::core::PlugIn* mpPan2D = nullptr;
    // Factors where 1.0 is unchanged: full volume, all dry, no effect signal until inputs say
    // otherwise.
    float mPitch = 1.0f, mVol = 1.0f, mDryLevel = 1.0f, mWetLevel = 0.0f;
    // Holds -1 until the play event has returned the real handle.
    float mRequestHandle = -1.0f;
    double mSampleLength = 0.0;  // seconds
    PauseState mPauseState = PAUSESTATE_UNPAUSED;
    // The two filter defaults both mean off.
    int32_t mLowPassFrequency = 65535;
    int32_t mHighPassFrequency = 0;
    uint8_t mNumChannels = 0;
    // True while the source angles still come from the bank; the first SetAzimuth clears it, and
    // mono samples clear it at creation.
    bool mStaticAzimuth = true;
    // Set when a cut-off has been stored but not yet passed to the voice.
    bool mSetFilter = false;
};

// Drives the software voice. Volume has no stage of its own: it is multiplied into the gain and
// into the wet send, so both depend on mVol.
class QumsStandardSamplePlayer : public IQumsSamplePlayer {
public:
    void Release() override;
    void Pause() override;
    void Unpause() override;
    void SetInput(InputSelector selector, int32_t value) override;
    void SetAzimuth(int32_t azimuth, const void* table) override;
    void GetOutputs(int32_t count, int32_t* out) override;

    qv::audio::core::Voice* mpVoice = nullptr;
    qv::audio::core::PlugIn* mpSndPlayer = nullptr;
    qv::audio::core::PlugIn* mpResample = nullptr;
    qv::audio::core::PlugIn* mpHighPass = nullptr;
    qv::audio::core::PlugIn* mpLowPass = nullptr;
    qv::audio::core::PlugIn* mpSendWet = nullptr;  // null without an effect submix
    qv::audio::core::PlugIn* mpGain = nullptr;
    qv::audio::core::PlugIn* mpPan2D = nullptr;
    float mPitch = 1.0f, mVol = 1.0f, mDryLevel = 1.0f, mWetLevel = 0.0f;
    float mRequestHandle = -1.0f;
    // In seconds, and 0 if the sample gives no rate.
    double mSampleLength = 0.0;
    PauseState mPauseState = PAUSESTATE_UNPAUSED;
    uint8_t mNumChannels = 0;
    bool mStaticAzimuth = true;
};

// Its state is static and therefore shared by all instances; the software player also reads the
// panner handle from here.
class QumsStandardSamplePlayerFactory : public IQumsSamplePlayerFactory {
public:
    static void RegisterQumsPlugIns();
    IQumsSamplePlayer* CreateInstance(const void* sample, int32_t priority, const int32_t* azimuth,
                                      const char* streamFilePath, int32_t streamFileOffset,
                                      const QumsPlayerInputAccessor& inputAccessor) override;
    // The next player registers the plug-ins again.
    void Release() override;

    // While false, the next CreateInstance registers the plug-ins before building a voice.
    static inline bool gQumsPlugInsRegistered = false;
    // Filled by RegisterQumsPlugIns and not valid for building voices before that.
    static inline qv::audio::core::PlugInDescRunTime *gGainHandle = nullptr, *gHighPassIir2Handle = nullptr,
                                                     *gLowPassIir2Handle = nullptr, *gPan2DHandle = nullptr,
                                                     *gSendHandle = nullptr, *gSubMixHandle = nullptr,
                                                     *gSndPlayer1Handle = nullptr, *gRechannelHandle = nullptr,
                                                     *gResampleHandle = nullptr, *gHwPlayerHandle = nullptr,
                                                     *gHwPan2DHandle = nullptr;
    static inline qv::audio::core::PlugInRegistry* gpPlugInRegistry = nullptr;
};

}  // namespace Snd9
