// The sounds of a gear change: the clunk, the four sweeteners heard as the
// drive train lets go and takes up again or the driver comes on and off the
// throttle, the gear whine and the brake-pedal stab, started from the
// shifting controller's one-frame flags.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

class SFXCTL_3DCarPos;
class SFXCTL_Shifting;
class SFXCTL_AccelTrans;
namespace Trel {
class FX_SHIFTING_01;
class CAR_SWTN;
class CAR_WHINE;
}  // namespace Trel

// Sweetener volume over RPM.
extern Slope ShiftingAttackVolSlope;

class CARSFX_Shift : public CARSFX {
public:
    // Sweeteners displaced while still sounding, each kept until its sound ends.
    static constexpr int kMaxFadingSweeteners = 8;

    CARSFX_Shift() = default;
    ~CARSFX_Shift() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void SetupLoadData() override;
    void InitSFX() override;
    void Destroy() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;
    void UpdateMixerOutputs() override;

    void PlayShiftSnd();
    void PlayDisengageSnd();
    void PlayEngageSnd();
    void PlayAccelSnd();
    void PlayDecelSnd();
    void PlayGearWhine();
    void PlayBrakesMashed();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_Shift>(allocator); }

    Trel::FX_SHIFTING_01* m_ShiftGear = nullptr;
    Trel::FX_SHIFTING_01* m_BrakePedal = nullptr;
    Trel::CAR_SWTN* m_DeccelSnd = nullptr;
    Trel::CAR_SWTN* m_AccelSnd = nullptr;
    Trel::CAR_SWTN* m_Disengage = nullptr;
    Trel::CAR_SWTN* m_Engage = nullptr;
    Trel::CAR_WHINE* m_Whine = nullptr;
    SFXCTL_3DCarPos* m_p3DCarPosCtl = nullptr;
    SFXCTL_Shifting* m_pShiftCtl = nullptr;
    SFXCTL_AccelTrans* m_pAccelTransCtl = nullptr;
    const Attrib::Gen::shiftpattern* m_pShiftingPatternData = nullptr;
    const Attrib::Gen::engineaudio* m_pSweetnersData = nullptr;
    Trel::CAR_SWTN* m_FadingSweeteners[kMaxFadingSweeteners] = {};

private:
    void PointAtAttributes();
    float PhysRPM() const;
    // Starts a sweetener in `member`; a previous one still sounding is kept aside.
    void PlaySweetener(Trel::CAR_SWTN*& member, float rpmIn, int mixOutput, int id);
    void ReleaseEndedSweeteners();
};
