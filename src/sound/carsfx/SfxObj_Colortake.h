// The world-takeover layer: a looping sound over the player's car while it
// leads the takeover, louder while it imposes; it starts afresh each time the
// car takes the lead again.
#pragma once

#include "sound/carsfx/SFX_Base.h"

namespace Trel {
class CAR_impose;
}

namespace zyl { namespace Audio {

class SFXCTL_Colortake;

class SfxObj_Colortake : public CARSFX {
public:
    SfxObj_Colortake() = default;
    ~SfxObj_Colortake() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void UpdateParams(float) override {}
    void ProcessUpdate() override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SfxObj_Colortake>(allocator); }

    SFXCTL_Colortake* mpColortakeCtl = nullptr;
    Trel::CAR_impose* mpImposeSfx = nullptr;
};

}}  // namespace zyl::Audio
