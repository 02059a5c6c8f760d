// The player's nitrous: the injection loop while it is engaged and the purge
// when the tank runs dry.
#pragma once

#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Holds the state of the player's nitrous sounds: two effect objects, the on/off state that turns
// the car's flag into edges, and the attached controllers. UpdateParams starts and stops the
// effects through Play, Stop and PlayPurge, and ProcessUpdate keeps them at the mixer's levels.
class SFXCTL_3DCarPos;
class SFXCTL_Shifting;
namespace Trel {
class FX_NITROUS;
class FX_PURGE;
}  // namespace Trel

enum eSFX_NITROUS { SFX_NITROUS_NONE = 0, SFX_NITROUS_ON = 1 };

class CARSFX_Nitrous : public CARSFX {
public:
    // The load attribute naming the nitrous bank.
    static constexpr unsigned int kNitrousBankKey = 0xECDC5E85;

    CARSFX_Nitrous() = default;
    ~CARSFX_Nitrous() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void SetupLoadData() override;
    void InitSFX() override;
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;

    void Play(int id);
    void Stop();
    void PlayPurge();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_Nitrous>(allocator); }

    // Both effects are owned here: created by Play and PlayPurge, and released by ProcessUpdate
    // once they have ended, or by Destroy.
    Trel::FX_NITROUS* m_NitrousControl = nullptr;
    Trel::FX_PURGE* m_NitrousPurge = nullptr;
    eSFX_NITROUS eNitrousState = SFX_NITROUS_NONE;
    int m_NitrousPlayHandle = 0;
    int CurVol = 0;
    SFXCTL_3DCarPos* m_p3DCarPosCtl = nullptr;
    SFXCTL_Shifting* m_pShiftCtl = nullptr;
    cInterpLine m_NitrousPitchBoost;

private:
    // Without a mixer the value is dropped, so callers need no check.
    void SetInput(int i, int value)
    {
        if (m_pDMixIO != nullptr) m_pDMixIO->SetDMixInput(i, value);
    }
};
