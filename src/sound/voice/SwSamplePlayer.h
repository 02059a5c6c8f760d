// A sound-module sample on a software voice: the sample player, resampler,
// high- and low-pass filters, panner and the send to the master bus. Pausing
// silences the sends and stops the resampler; the last levels and pitch come
// back on unpause.
#pragma once

#include "sound/voice/ZylSamplePlayer.h"

namespace zyl { namespace Audio {

class SwSamplePlayer : public ZylSamplePlayer {
public:
    SwSamplePlayer(bool hasStream, int customPlayerId) : ZylSamplePlayer(eVoiceType_Sw, hasStream, customPlayerId) {}

    // The default player on the "DefaultQumsSwSamplePlayer" patch, or null.
    static SwSamplePlayer* CreateDefaultPlayer(const PlayerCreateParams& params);
    static SwSamplePlayer* Create(bool hasStream, int customPlayerId);
    // `sendWet` may be null: the default voice has no effect send.
    void Initialize(BasePatch* patch, qv::audio::core::Voice* voice, double sampleLength,
                    qv::audio::core::PlugIn* sndPlayer, qv::audio::core::PlugIn* resample,
                    qv::audio::core::PlugIn* sendDry, qv::audio::core::PlugIn* pan,
                    qv::audio::core::PlugIn* highPass, qv::audio::core::PlugIn* lowPass,
                    qv::audio::core::PlugIn* sendWet);

    void Release() override;
    void Pause() override;
    void Unpause() override;
    void SetInput(InputSelector selector, int32_t value) override;
    void SetAzimuth(int32_t azimuth, const void* table) override;
    void GetOutputs(int32_t count, int32_t* outputs) override;
    void SetPanDistance(float distance) override;
    void SetPanAngle(float degrees) override;
    void SetFrontAngle(float degrees) override;
    void SetRearAngle(float degrees) override;
    float PlayImp(const void* sample, const char* streamPath, int streamOffset) override;

    qv::audio::core::PlugIn* mpSndPlayer = nullptr;
    qv::audio::core::PlugIn* mpResample = nullptr;
    qv::audio::core::PlugIn* mpSendDry = nullptr;
    qv::audio::core::PlugIn* mpPan = nullptr;
    qv::audio::core::PlugIn* mpHighPass = nullptr;
    qv::audio::core::PlugIn* mpLowPass = nullptr;
    qv::audio::core::PlugIn* mpSendWet = nullptr;
    bool mbIsPaused = false;
    float mVol = 1.0f;
    float mDryLevel = 1.0f;
    float mWetLevel = 0.0f;
    float mPitch = 1.0f;
    qv::audio::core::Voice* mpVoice = nullptr;

private:
    void SetDry();
    void SetWet();
};

}}  // namespace zyl::Audio
