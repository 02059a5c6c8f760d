// The siren's closing-speed controller: how fast the siren car and the first
// player's car move relative to each other, smoothed, as mixer input 0. The
// mix maps make the siren's volume, pan, pitch and velocity delta from it.
#pragma once

#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace zyl { namespace Audio {

class SFXCTL_Siren : public SFXCTL {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override {}
    void InitSFX() override;
    void UpdateParams(float dt) override;

    static TypeInfo s_TypeInfo;

    cInterpLine mRelativeSpeedInterpolated;
};

// The same controller for the cop and player-car states.
class SFXCTL_CopSiren : public SFXCTL_Siren {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_CopSiren>(allocator); }
};

class SFXCTL_PlayerSiren : public SFXCTL_Siren {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_PlayerSiren>(allocator); }
};

}}  // namespace zyl::Audio
