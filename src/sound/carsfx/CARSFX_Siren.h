// A siren car's siren: one sound-module SIREN instance fed from the object's
// mixer outputs every frame, made when the car turns its siren on and
// deleted when it turns it off. A change of pattern the car asks for waits
// for a random hold time, except the scream, which is heard at once.
#pragma once

#include "core/Timer.h"
#include "sound/SoundConn.h"
#include "sound/carsfx/SFX_Base.h"

namespace Trel { class SIREN; }

class CARSFX_Siren : public CARSFX {
public:
    CARSFX_Siren() = default;
    ~CARSFX_Siren() override { Destroy(); }
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 23 : -1; }
    // Only the object's own mixer outputs are read.
    void AttachController(SFXCTL*) override {}
    void InitSFX() override;
    void Detach() override { Destroy(); }
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    // The pattern to play after a frame of dt.
    SirenState UpdateSirenState(float dt);

    static TypeInfo s_TypeInfo;

    Trel::SIREN* mSiren = nullptr;
    float tSirenState = 0.0f;
    bool bIgnoreHealth = false;
    Timer mT_death;
    SirenState m_SirenState = SIREN_OFF;
    SirenState m_PrevSirenState = SIREN_OFF;
};

class CARSFX_CopSiren : public CARSFX_Siren {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_CopSiren>(allocator); }
};

class CARSFX_PlayerSiren : public CARSFX_Siren {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_PlayerSiren>(allocator); }
};
