// The acceleration-transition controller.
#include "sound/sfxctl/SFXCTL_AccelTrans.h"

#include "attrib/gen/AttribGen.h"
#include "sound/NIS_RevManager.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCar.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

// Turns a sudden throttle stab into a short burst of engine RPM, volume and torque. UpdateParams
// looks for the frame in which acceleration starts, begins either the idle rev or the driving
// attack, then lets UpdateState advance the interpolators and the state. SFXCTL_Engine_CG reads
// the RPM and torque lines while the state is not NONE. Both kinds start only from NONE and
// outside a gear shift, and releasing the throttle sends a running one to INTERRUPT.
SndBase::TypeInfo SFXCTL_AccelTrans::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 3), "SFXCTL_AccelTrans",
                                                   &SFXCTL::s_TypeInfo, SFXCTL_AccelTrans::CreateObject};

namespace {

constexpr float kStab = 30.0f;           // throttle percent gained in a frame
constexpr float kAttackSpacing = 2.0f;  // seconds between driving attacks

}  // namespace

void SFXCTL_AccelTrans::AttachController(SFXCTL* controller)
{
    // The numbers match those GetController returns; the unchecked casts depend on them.
    const int n = ClassNumber(controller);
    if (n == 4) m_pEngineCtl = static_cast<SFXCTL_Engine_CG*>(controller);
    if (n == 2) m_pShiftCtl = static_cast<SFXCTL_Shifting*>(controller);
}

void SFXCTL_AccelTrans::SetupSFX(CSTATE_Base* state)
{
    SFXCTL::SetupSFX(state);
    // Points into the car's own data, so it must not outlive m_pZubCar. Null makes UpdateParams do
    // nothing.
    m_pAccelTransDataSet = m_pZubCar != nullptr ? &m_pZubCar->mAccelInfo : nullptr;
}

void SFXCTL_AccelTrans::InitSFX()
{
    t_LastAccelTrans = 0.0f;
    eAccelTransFxState = FX_ACCEL_STATE_NONE;
    IsAccelerating = OldIsAccelerating = false;
    PlayEngOffSweet = false;
}

float SFXCTL_AccelTrans::PhysRPM() const { return m_pZubCar != nullptr ? m_pZubCar->PhysRPM : 1000.0f; }
float SFXCTL_AccelTrans::PhysTRQ() const { return m_pZubCar != nullptr ? m_pZubCar->PhysTRQ : 0.0f; }
bool SFXCTL_AccelTrans::ShiftActive() const { return m_pShiftCtl != nullptr && m_pShiftCtl->IsActive(); }

float SFXCTL_AccelTrans::ThrottleJump() const
{
    // Going from 20 to 55 percent gives 35, enough for a stab. Without a physics controller the
    // jump is 0, so no transition starts.
    const SFXCTL_Physics* physics = m_pZubCar != nullptr ? m_pZubCar->m_pPhysicsCTL : nullptr;
    return physics != nullptr ? m_pZubCar->fTrottle - physics->m_OldThrottle : 0.0f;
}

bool SFXCTL_AccelTrans::ShouldBeginAccelTrans_Idle() const
{
    const SFXCTL_Physics* physics = m_pZubCar != nullptr ? m_pZubCar->m_pPhysicsCTL : nullptr;
    // UpdateParams has already checked m_pZubCar. First gear is required here and second or higher
    // in ShouldBeginAccelTrans, so the two cases cannot overlap; between 1500 and 3000 RPM neither
    // starts.
    return m_pZubCar->GetVelocityMagnitudeMPH() <= 15.0f && ThrottleJump() >= kStab && physics != nullptr &&
           !physics->NISRevingEnabled && eAccelTransFxState == FX_ACCEL_STATE_NONE && !ShiftActive() &&
           m_pZubCar->CurGear == FIRST_GEAR && PhysRPM() <= 1500.0f && !CinematicWithOwnAudio();
}

bool SFXCTL_AccelTrans::ShouldBeginAccelTrans() const
{
    // The two seconds count from the last transition of either kind, as both Begin methods set
    // t_LastAccelTrans. The idle rev itself has no such wait.
    return ThrottleJump() >= kStab && eAccelTransFxState == FX_ACCEL_STATE_NONE && !ShiftActive() &&
           PhysRPM() >= 3000.0f && SndBase::m_fRunningTime - t_LastAccelTrans >= kAttackSpacing &&
           m_pZubCar->CurGear >= SECOND_GEAR;
}

bool SFXCTL_AccelTrans::ShouldPlayEngOffSweet() const
{
    return eAccelTransFxState == FX_ACCEL_STATE_NONE && !ShiftActive() && PhysRPM() >= 6000.0f &&
           m_pZubCar->CurGear >= SECOND_GEAR;
}

void SFXCTL_AccelTrans::BeginAccelTrans()
{
    // At 4000 RPM the line starts at 5000 and settles over half a second. UpdateRPM keeps moving
    // its end to the live physics RPM, so it lands there even if the car has sped up meanwhile.
    m_InterpEngRPM.Initialize(PhysRPM() + AccelAttack_PEAK_RPM, PhysRPM(), kAttackSettleMs, EQ_PWR_SQ);
    eAccelTransFxState = FX_ACCEL_STATE_ATTACK;
    m_InterpEngVol.Initialize(0.8f, 0.0f, 200.0f, LINEAR);
    if (m_pShiftCtl != nullptr) m_pShiftCtl->m_bNeed_AccelSnd = true;
    m_InterpEngTorque.Initialize(100.0f, 100.0f, 10.0f, LINEAR);
    t_LastAccelTrans = SndBase::m_fRunningTime;
}

void SFXCTL_AccelTrans::BeginAccelTrans_Idle()
{
    const Attrib::Gen::acceltrans& data = *m_pAccelTransDataSet;
    t_LastAccelTrans = SndBase::m_fRunningTime;
    eAccelTransFxState = FX_ACCEL_STATE_IDLE_REVING;
    // RPM and volume share the rise time, so both peak together.
    const float rise = static_cast<float>(data.IdleRevRiseTime());
    m_InterpEngRPM.Initialize(PhysRPM(), PhysRPM() + static_cast<float>(data.IdleRevHeight()), rise, LINEAR);
    m_InterpEngVol.Initialize(0.0f, data.IdleRevVolume(), rise, LINEAR);
    m_InterpEngTorque.Initialize(PhysTRQ(), PhysTRQ(), 10.0f, LINEAR);
}

void SFXCTL_AccelTrans::UpdateParams(float dt)
{
    const Zub_CarState* car = m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr;
    if (car == nullptr || m_pZubCar == nullptr || m_pAccelTransDataSet == nullptr) return;
    if (car->mContext == Sound::CONTEXT_AIRACER) return;
    PlayEngOffSweet = false;
    // The old value must be saved before the new one is read: the starts below depend on the
    // change, not on the throttle being held.
    OldIsAccelerating = IsAccelerating;
    IsAccelerating = m_pZubCar->bIsAccelerating;
    if (IsAccelerating && !OldIsAccelerating) {
        if (ShouldBeginAccelTrans_Idle())
            BeginAccelTrans_Idle();
        else if (ShouldBeginAccelTrans())
            BeginAccelTrans();
    }
    if (!IsAccelerating && OldIsAccelerating && ShouldPlayEngOffSweet() && m_pShiftCtl != nullptr)
        m_pShiftCtl->m_bNeed_DeccelSnd = true;
    UpdateState(dt);
}

void SFXCTL_AccelTrans::UpdateState(float dt)
{
    // The lines advance before the state is examined, so bComplete below reflects this frame.
    m_InterpEngVol.Update(dt);
    UpdateRPM(dt);
    UpdateTRQ(dt);
    if (eAccelTransFxState == FX_ACCEL_STATE_NONE) return;
    const Attrib::Gen::acceltrans& data = *m_pAccelTransDataSet;
    // The INTERRUPT test stops the fade from restarting on each frame the throttle is off.
    // Pressing the throttle again does not cancel the fade; it runs to its end first.
    if (!IsAccelerating && eAccelTransFxState != FX_ACCEL_STATE_INTERRUPT) {
        const float ms = static_cast<float>(data.InterruptTime());
        // Starts from the RPM last heard, which includes wobble and compression, so the fade
        // begins without a jump.
        const float from = m_pEngineCtl != nullptr ? m_pEngineCtl->m_fEng_RPM : m_InterpEngRPM.CurValue;
        m_InterpEngRPM.Initialize(from, PhysRPM(), ms, EQ_PWR_SQ);
        eAccelTransFxState = FX_ACCEL_STATE_INTERRUPT;
        m_InterpEngVol.Initialize(m_InterpEngVol.CurValue, 0.0f, ms, LINEAR);
        return;
    }
    switch (eAccelTransFxState) {
    case FX_ACCEL_STATE_IDLE_REVING:
        if (m_InterpEngRPM.bComplete) {
            // The peak has been reached: fall back to the physics RPM as if the clutch were
            // biting, with the volume fading over the same time.
            eAccelTransFxState = FX_ACCEL_STATE_IDLE_ENGAGING;
            const float ms = static_cast<float>(data.IdleEngageTime());
            m_InterpEngRPM.Initialize(m_InterpEngRPM.CurValue, PhysRPM(), ms, LINEAR);
            m_InterpEngVol.Initialize(m_InterpEngVol.CurValue, 0.0f, ms, LINEAR);
        }
        break;
    case FX_ACCEL_STATE_ATTACK:
    case FX_ACCEL_STATE_IDLE_ENGAGING:
    case FX_ACCEL_STATE_INTERRUPT:
        if (m_InterpEngRPM.bComplete) eAccelTransFxState = FX_ACCEL_STATE_NONE;
        break;
    case FX_ACCEL_STATE_NONE: break;
    }
}

void SFXCTL_AccelTrans::UpdateRPM(float dt)
{
    // The free rev keeps its fixed end point, independent of the physics. The other states chase
    // the live RPM so the handover to it is seamless.
    if (eAccelTransFxState == FX_ACCEL_STATE_IDLE_REVING)
        m_InterpEngRPM.Update(dt);
    else if (eAccelTransFxState != FX_ACCEL_STATE_NONE)
        m_InterpEngRPM.Update(dt, PhysRPM());
}

void SFXCTL_AccelTrans::UpdateTRQ(float dt)
{
    if (eAccelTransFxState == FX_ACCEL_STATE_NONE) return;
    m_InterpEngTorque.Update(dt, PhysTRQ());
    // Restarts as a flat line at the physics torque, so the output goes on tracking it until the
    // RPM line ends the transition.
    if (m_InterpEngTorque.bComplete) m_InterpEngTorque.Initialize(PhysTRQ(), PhysTRQ(), 0.0f, LINEAR);
}
