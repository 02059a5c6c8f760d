// The cinematic's sound stream, played in step with the scene, and the short
// exit sound of a skipped scene: the main state's stream object.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace zyl { namespace Audio {

class StreamFilePlayer;

enum eVOL_NISSTREAMS {
    eAZI_NIS_AZI = 0,
    eVOL_NIS_INTRO = 1,
    eVOL_NIS_END = 2,
    eVOL_NIS_FINISHCAM = 3,
    eVOL_NIS_DJ_INTRO = 4,
    eVOL_NIS_DJ_MID = 5,
    eVOL_NIS_DJ_END = 6,
    eVOL_NIS_BUSTED = 7,
    eVOL_NIS_BUTTON_THROUGH = 8,
    eTRG_NISPLAYTOGGLE = 9,
    eTRG_END_NIS = 10,
    eTRG_NIS_MUTE_AI_CARS = 11,
    eTRG_NIS_MUTE_PLAYER_CAR = 12,
    eTRG_NIS_DJ_INTRO = 13,
    eTRG_NIS_DJ_MID = 14,
    eTRG_NIS_DJ_END = 15,
};

class SFXObj_NISStream : public CARSFX {
public:
    // Longest stream name the folder's path leaves room for.
    static constexpr int kMaxPathLength = 128;

    SFXObj_NISStream() = default;
    ~SFXObj_NISStream() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    void Destroy() override { StopStreamPlayback(); }

    void QueueNISStream(unsigned long nisKey, int);
    bool IsNISStreamReady() const;
    void StartNIS();
    void NISActivityDone() { StopStreamPlayback(); }
    void PlayButtonThrough();
    int GetNisPlaybackTime() const;
    void StopStreamPlayback();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_NISStream>(allocator); }

    float mfAttribVolume = 1.0f;
    eVOL_NISSTREAMS mCurVolSlot = eVOL_NIS_INTRO;
    StreamFilePlayer* mpStreamPlayer = nullptr;
    void (*m_msElapsedTimeCb)(int) = nullptr;
};

}}  // namespace zyl::Audio
