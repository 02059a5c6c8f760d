// The pick-up state's sound object: plays the state's event as a one-shot
// or a looping sound-module effect, positional or not, and owns the master
// volume of all pick-up sounds, which the pause silences during a race.
#pragma once

#include "core/math/bVector.h"
#include "sound/carsfx/SFX_Base.h"

namespace Trel { class FXP_pers; class FX_POS_pers; }

namespace zyl { namespace Audio {

class CSTATE_Pickup;
class PickupEvent;
class SFXCTL_3DPickupPos;

class SFXObj_Pickup : public CARSFX {
public:
    SFXObj_Pickup();
    ~SFXObj_Pickup() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    int GetController(int i) override { return i == 0 ? 0 : -1; }
    void AttachController(SFXCTL* controller) override;
    void Detach() override { Destroy(); }
    void Destroy() override;

    // Silence and restore every pick-up sound while the game runs; outside it nothing changes.
    static void Pause();
    static void Resume();
    // Sends the "default" collection's master volume to the sound module.
    static void UpdateMasterVolume();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXObj_Pickup>(allocator); }

    bVector3 mPickupPos;  // world frame (z up)
    bVector3 mPickupVel;
    CSTATE_Pickup* m_pPickupState;
    SFXCTL_3DPickupPos* m_p3DPickupPos;
    PickupEvent* mpEvent;
    Trel::FXP_pers* mpPersistentEvt;
    Trel::FX_POS_pers* mpPosPersistentEvt;

private:
    bool Attached() const;
    void TakeEventMotion();
    int PositionalVolume() const;
    int NonPositionalVolume() const;
};

}}  // namespace zyl::Audio
