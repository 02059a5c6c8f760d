// The kick of a throttle stab: a free rev before the clutch bites from rest,
// or an overshoot that settles back onto the physics RPM while driving.
#pragma once

#include "sound/sfxctl/SFXCTL.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Holds the state machine and the three interpolators behind a throttle stab. The Should methods
// test for a start, the Begin methods load the lines and set the state, and UpdateState carries it
// back to NONE; the engine controller reads the lines meanwhile.
class SFXCTL_Engine_CG;
class SFXCTL_Shifting;
namespace Attrib { namespace Gen { class acceltrans; } }

// ATTACK returns straight to NONE, while IDLE_REVING passes through IDLE_ENGAGING first. Releasing
// the throttle moves any of these three to INTERRUPT, which then ends in NONE.
enum FX_ACCEL_STATE {
    FX_ACCEL_STATE_NONE = 0,
    FX_ACCEL_STATE_ATTACK = 1,
    FX_ACCEL_STATE_IDLE_REVING = 2,
    FX_ACCEL_STATE_IDLE_ENGAGING = 3,
    FX_ACCEL_STATE_INTERRUPT = 4,
};

class SFXCTL_AccelTrans : public SFXCTL {
public:
    // The driving attack's overshoot (RPM) and settle time (ms).
    static constexpr float AccelAttack_PEAK_RPM = 1000.0f;
    static constexpr float kAttackSettleMs = 500.0f;

    const TypeInfo* GetTypeInfo() const override { return &s_TypeInfo; }
    const char* GetTypeName() const override { return s_TypeInfo.typeName; }
    // Asks for the engine controller (4) and then the shift controller (2); -1 means no further
    // link.
    int GetController(int i) override { return i == 0 ? 4 : (i == 1 ? 2 : -1); }
    void AttachController(SFXCTL* controller) override;
    void SetupSFX(CSTATE_Base* state) override;
    void InitSFX() override;
    void UpdateParams(float dt) override;

    bool ShouldBeginAccelTrans_Idle() const;
    bool ShouldBeginAccelTrans() const;
    bool ShouldPlayEngOffSweet() const;
    void BeginAccelTrans();
    void BeginAccelTrans_Idle();
    void UpdateState(float dt);
    void UpdateRPM(float dt);
    void UpdateTRQ(float dt);

    static TypeInfo s_TypeInfo;
    static SndBase* CreateObject(unsigned int allocator) { return CreateSndObject<SFXCTL_AccelTrans>(allocator); }

    SFXCTL_Engine_CG* m_pEngineCtl = nullptr;
    SFXCTL_Shifting* m_pShiftCtl = nullptr;
    // Meaningful while eAccelTransFxState is not NONE; after that it keeps its last value.
    cInterpLine m_InterpEngRPM;
    cInterpLine m_InterpEngVol;
    cInterpLine m_InterpEngTorque;
    FX_ACCEL_STATE eAccelTransFxState = FX_ACCEL_STATE_NONE;
    // Running time in seconds at the start of the last transition of either kind.
    float t_LastAccelTrans = 0.0f;
    bool IsAccelerating = false;
    // Last frame's IsAccelerating, kept to spot the change.
    bool OldIsAccelerating = false;
    const Attrib::Gen::acceltrans* m_pAccelTransDataSet = nullptr;
    bool PlayEngOffSweet = false;

private:
    float PhysRPM() const;
    float PhysTRQ() const;
    float ThrottleJump() const;
    bool ShiftActive() const;
};
