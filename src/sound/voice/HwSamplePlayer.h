// A sound-module sample on a hardware voice: the hardware player with its
// own volume, dry, wet and filter, and the hardware panner.
#pragma once

#include "sound/voice/ZylSamplePlayer.h"

namespace zyl { namespace Audio {

class HwSamplePlayer : public ZylSamplePlayer {
public:
    explicit HwSamplePlayer(int customPlayerId) : ZylSamplePlayer(eVoiceType_Hw, false, customPlayerId) {}

    // The default player on the "DefaultQumsHwSamplePlayer" patch, or null.
    static HwSamplePlayer* CreateDefaultPlayer(const PlayerCreateParams& params);
    static HwSamplePlayer* Create(int customPlayerId);
    void Initialize(BasePatch* patch, qv::audio::core::Voice* voice, double sampleLength,
                    qv::audio::core::PlugIn* hwPlayer, qv::audio::core::PlugIn* hwPan);

    void Release() override;
    void Pause() override;
    void Unpause() override;
    void SetInput(InputSelector selector, int32_t value) override;
    void SetAzimuth(int32_t azimuth, const void* table) override;
    void GetOutputs(int32_t count, int32_t* outputs) override;
    // The player's one filter for the two cut-offs (65535 and 0 are off).
    struct Filter {
        int type;  // 0 none, 1 low-pass, 2 high-pass, 3 band-pass
        float frequency;
        float bandwidth;
    };
    static Filter FilterFor(int lowPass, int highPass);
    // Sets the filter when a filter input arrived since the last update.
    void PostUpdate() override;
    void SetPanDistance(float distance) override;
    void SetPanAngle(float degrees) override;
    void SetFrontAngle(float degrees) override;
    void SetRearAngle(float degrees) override;
    float PlayImp(const void* sample, const char* streamPath, int streamOffset) override;

    qv::audio::core::PlugIn* mpHwPlayer = nullptr;
    qv::audio::core::PlugIn* mpHwPan = nullptr;
    qv::audio::core::Voice* mpVoice = nullptr;
    bool mbIsPaused = false;
    float mVol = 1.0f;
    float mWetLevel = 0.0f;
    float mDryLevel = 1.0f;
    bool mbSetFilter = false;
    int mLowPassFrequency = 65535;  // off
    int mHighPassFrequency = 0;  // off
};

}}  // namespace zyl::Audio
