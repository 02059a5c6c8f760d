// A car's forced induction: the turbo spool, whose level follows a charge
// built up under engine load, and the blow-off valve when the load drops.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/tune/Average.h"
#include "sound/carsfx/SFX_Base.h"
#include "sound/sfxctl/ZubSndUtil.h"

class SFXCTL_3DCarPos;
class SFXCTL_Shifting;
class SFXCTL_Engine_CG;
namespace Trel { class FX_TURBO_01; }

enum eSFX_TURBO { SFXTURBO_NONE = 0, SFXTURBO_SPOOLING = 1, SFXTURBO_BLOWOFF = 2 };

// Controller, effect and data pointers all start null, so code that runs before the setup calls
// have filled them must test them first.
class CARSFX_Turbo : public CARSFX {
public:
    static constexpr float MIN_TORQUE_FOR_BLOWOFF = 20.0f;
    static constexpr float SPOOL_PERCENT_BIAS = 0.968f;
    // The turbo collection of a car without a turbo.
    static constexpr unsigned int kNoTurboKey = 0xEEC2271A;

    CARSFX_Turbo() = default;
    // The destructor's body belongs in the source file: Trel::FX_TURBO_01 is only declared here,
    // and deleting an incomplete type would not run its destructor properly.
    ~CARSFX_Turbo() override;
    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    int GetController(int i) override;
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void SetupLoadData() override;
    void InitSFX() override;
    void Destroy() override;
    void Detach() override;
    void UpdateParams(float dt) override;
    void ProcessUpdate() override;

    void PlaySpl(int id, int volume, int psi, int rotation);
    // Drops the charge alone. SpoolPercent, vol_Spool, bReachedPeak and eTurboState keep their
    // values until other code changes them.
    void ResetSpool() { SpoolCharge = 0.0f; }
    void UpdateSpool(float dt);
    void PlayBlowoff(int rotation);
    void UpdateBlowOff(float dt);
    bool IsBlowOffDone() const;
    void StopBlowOff();

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<CARSFX_Turbo>(allocator); }

    bool bStopBlowoff = false;
    SFXCTL_Shifting* m_pShiftingCtl = nullptr;
    SFXCTL_Engine_CG* m_pEngineCtl = nullptr;
    // The spool and the blow-off have separate instances of one effect type, so each holds its own
    // parameters and either can be null while the other exists.
    Trel::FX_TURBO_01* m_pTurboSplControl = nullptr;
    Trel::FX_TURBO_01* m_pTurboBlowoffControl = nullptr;
    cInterpLine m_BlowoffRampDown;
    const Attrib::Gen::turbosfx* m_pTurboData = nullptr;
    int vol_Spool = 0;
    int BlowoffVol = 0;
    int BlowoffID = 1;
    float tLastBlowoffTime = 0.0f;
    float SpoolCharge = 0.0f;
    float SpoolPercent = 0.0f;
    float tReachedPeak = 0.0f;
    bool bReachedPeak = false;
    cPathLine m_SpoolDuck;
    // One value holds the state, so spooling and blowing off exclude each other as far as this
    // field can tell.
    eSFX_TURBO eTurboState = SFXTURBO_NONE;
    float m_fTurbo = 0.0f;
    Average m_fDeltaTurbo{3};
    float t_LastBlowOff = 0.0f;
    float m_MaxTurbo = 0.0f;
    bool m_HasTurbo = false;
    SFXCTL_3DCarPos* m_p3DCarPosCtl = nullptr;

private:
    float PhysRPM() const;
    float MaxCharge() const;
};
