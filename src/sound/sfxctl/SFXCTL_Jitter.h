// Two small controllers: bounded random walks on up to ten mixer inputs of
// the main sound state, and whether the player is taking over the world.
#pragma once

#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace zyl { namespace Audio {

class SFXCTL_Jitter : public SFXCTL {
public:
    static constexpr int MAX_NUM_JITTERERS = 10;

    SFXCTL_Jitter();
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void UpdateJitterer(int index, float dt);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Jitter>(allocator); }

    Jitterer mJitterer[MAX_NUM_JITTERERS];
    int mNumJitterers = 0;
};

class SFXCTL_Colortake : public SFXCTL {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override {}
    // The base's set-up stays: the lead and the race are read through the
    // car state it keeps.
    void Detach() override {}
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void Reset();
    bool IsCTKAllowed() const;
    bool IsRacing() const;
    bool IsLeading() const;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_Colortake>(allocator); }

    bool mbIsImposing = false;
    bool mbIsFirst = false;
    bool mbPrevIsImposing = false;
    float mfTimeForKeepOn = 0.0f;
};

}}  // namespace zyl::Audio
