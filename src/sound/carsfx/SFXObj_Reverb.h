// The player car's reverb: the tunnel controller's reverb reaches the master
// voice, its wet sends are scaled by the object's mixer output, and the
// master voice takes the ambience and tunnel reverb levels of the "reverb"
// parameter maps.
#pragma once

#include "sound/carsfx/SFX_Base.h"

class SFXCTL_Tunnel;

class SFXObj_Reverb : public CARSFX {
public:
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override { return i == 0 ? 6 : -1; }
    void AttachController(SFXCTL* controller) override;
    void InitSFX() override;
    void Destroy() override {}
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void UpdateReverbLevels();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Reverb>(allocator); }

    SFXCTL_Tunnel* m_pTunnelCtl = nullptr;
};
