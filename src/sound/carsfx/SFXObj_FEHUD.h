// The front-end and HUD sound object of the main state: it has no sounds of
// its own; its mixer outputs give the menu and HUD players their volumes and
// its inputs carry the game-flow sound states to the mixer.
#pragma once

#include "sound/carsfx/SFX_Base.h"

class SFXObj_FEHUD : public CARSFX {
public:
    SFXObj_FEHUD() = default;
    ~SFXObj_FEHUD() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    // Registers with the sound system, which hands it to the players.
    void InitSFX() override;
    void UpdateMixerOutputs() override;
    void Destroy() override {}

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_FEHUD>(allocator); }
};

// The movies' sound object of the main state: kept for its place in the
// catalogue's numbering; not registered, so never made.
class SFXObj_Movies : public CARSFX {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int) override { return -1; }
    void AttachController(SFXCTL*) override {}
    void InitSFX() override {}
    void SetupLoadData() override {}
    void UpdateParams(float) override {}
    void ProcessUpdate() override {}
    void Destroy() override {}

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Movies>(allocator); }
};
