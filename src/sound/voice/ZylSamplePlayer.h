// The game's sample players: the sound-module runtime plays every module
// sample through one, on a voice built from the default sample-player
// patches. The common part holds the patch, the sample's length and the
// request that started it, and places the sample's channels.
#pragma once

#include "audio/qums/QumsSamplePlayer.h"
#include "sound/voice/WiiVoice.h"

namespace zyl { namespace Audio {

class BasePatch;

struct PlayerCreateParams {
    int numChannels;
    float fPriority;
    double sampleLength;  // seconds
    int customPlayerId;  // -1 for none
    bool hasStream;
};

// 1/65536 of a turn to degrees.
constexpr float kAzimuthToDegrees = 360.0f / 65536.0f;

class ZylSamplePlayer : public Snd9::IQumsSamplePlayer, public WiiVoice {
public:
    ZylSamplePlayer(eVoiceType type, bool hasStream, int customPlayerId)
        : WiiVoice(eSubSystem_QUMS, type, hasStream, customPlayerId)
    {
    }
    ~ZylSamplePlayer() override;

    // Places the channels from the sample's azimuths: a mono sample pans at
    // once, a multi-channel one spreads until its first SetAzimuth.
    void InitAzimuth(int numChannels, const int* azimuths);
    virtual void SetPanDistance(float distance) = 0;
    virtual void SetPanAngle(float degrees) = 0;
    virtual void SetFrontAngle(float degrees) = 0;
    virtual void SetRearAngle(float degrees) = 0;
    // Starts the sample; the request handle.
    virtual float PlayImp(const void* sample, const char* streamPath, int streamOffset) = 0;

    bool mbStaticAzimuth = true;
    float mfRequestHandle = -1.0f;
    double mSampleLength = 0.0;
    BasePatch* mpPatch = nullptr;
    bool mbInitialized = false;

protected:
    void InitializeCommon(BasePatch* patch, double sampleLength);
    // Shuts the patch down and gives the player's memory back.
    void ReleaseCommon();
    // Fills the runtime's outputs from the player plug-in's progress.
    void Progress(const qv::audio::core::Voice* voice, const qv::audio::core::PlugIn* player, int currentAttribute,
                  int positionAttribute, int count, int* outputs) const;
};

}}  // namespace zyl::Audio
