// The main sound state's global inputs: the volume options, pause, movies,
// pursuit-breaker mode, the camera, the post-race music flow and the number
// of local racers; and a mirror of the sixteen sound groups.
#pragma once

#include "events/Dudaza.h"
#include "sound/sfxctl/SFXCTL.h"

struct MNotifyMusicFlow;

class SFXCTL_MasterVol : public SFXCTL {
public:
    SFXCTL_MasterVol();
    ~SFXCTL_MasterVol() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void SetupSFX(CSTATE_Base*) override {}
    void InitSFX() override {}
    void UpdateParams(float dt) override;
    void MessagePostRace(const MNotifyMusicFlow& m) const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_MasterVol>(allocator); }

    Dudaza::HHANDLER mMsgPostRace;
    bool mbPrevPauseState = false;
    bool mbPrevBreaker = false;  // the game mode seen last frame was the pursuit breaker
};

class SFXCTL_GameState : public SFXCTL {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void UpdateMixerOutputs() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_GameState>(allocator); }
};
