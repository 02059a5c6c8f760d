// The police speech objects: the cop car's speaker, which turns a request
// waiting in the speech manager into one line of the sound module and keeps
// the three voices at the mixer's volume, place and pitch; and the main
// state's speech object, which only announces itself.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace Trel {
class Speech_main_per;
}

class CARSFX_CopSpeech : public SFX_Base {
public:
    CARSFX_CopSpeech();
    ~CARSFX_CopSpeech() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void Destroy() override {}

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_CopSpeech>(allocator); }

    unsigned int mRandomSeed;
    Trel::Speech_main_per* mpSpeechMain;
};

class SFXObj_Speech : public SFX_Base {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void InitSFX() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Speech>(allocator); }
};
