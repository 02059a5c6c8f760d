// Synthesised engine physics of trucks.
#include "sound/sfxctl/SFXCTL_AIPhysics.h"

#include <cmath>

#include "core/math/bAngle.h"
#include "sound/STATE_Base.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Synthesises engine RPM, gear, torque and throttle for a car from its motion. UpdateParams drives
// it once a frame: the AI state manager classifies the driving, UpdateAccel turns that into an on
// or off throttle, UpdateRPM moves PhysicsRPM towards a target, and UpdateGear compares the result
// with the shift thresholds. An attached SFXCTL_Shifting feeds back into this: while its shift is
// active, the throttle decision is frozen and the shift dictates the RPM.
SndBase::TypeInfo SFXCTL_AIPhysics::s_TypeInfo = {SndTypeId(eMM_AIRACECAR, 0), "SFXCTL_AIPhysics",
                                                  &SFXCTL_Physics::s_TypeInfo, SFXCTL_AIPhysics::CreateObject};
SndBase::TypeInfo SFXCTL_TruckPhysics::s_TypeInfo = {SndTypeId(eMM_TRUCK, 0), "SFXCTL_TruckPhysics",
                                                     &SFXCTL_AIPhysics::s_TypeInfo, SFXCTL_TruckPhysics::CreateObject};

namespace {

// RPM step scale and the RPM below which a gear shifts down, by gear.
constexpr float SND_AI_RPM_Lengths_FINE[9] = {40.0f, 40.0f, 40.5f, 21.0f, 12.0f, 6.5f, 3.6f, 2.0f, 1.0f};
constexpr float SND_AI_DOWNSHIFT_RPMS[9] = {6000.0f, 6000.0f, 5700.0f, 6200.0f, 6650.0f,
                                            7000.0f, 7300.0f, 7400.0f, 7500.0f};
constexpr float kShiftUpRPM = 9300.0f;

// Keeps a gear outside the range from reading past the ends of the per-gear tables.
int TableIndex(Gear g) { return g < REVERSE ? 0 : (g > SEVENTH_GEAR ? SEVENTH_GEAR : g); }

}  // namespace

SFXCTL_AIPhysics::SFXCTL_AIPhysics()
{
    m_CurGear = FIRST_GEAR;
    m_LastGear = FIRST_GEAR;
}

void SFXCTL_AIPhysics::AttachController(SFXCTL* controller)
{
    // Class number 2 is the link GetController asks for; the cast is unchecked, so it relies on
    // that number.
    if (ClassNumber(controller) == 2) m_pShiftCtl = static_cast<SFXCTL_Shifting*>(controller);
}

void SFXCTL_AIPhysics::InitSFX()
{
    SFXCTL_Physics::InitSFX();
    AIStateManager.Initialize(this);
    Zero60Time = 4.5f;
}

// True implies m_pShiftCtl is set, which UpdateRPM counts on when it uses the pointer without a
// test.
bool SFXCTL_AIPhysics::ShiftActive() const { return m_pShiftCtl != nullptr && m_pShiftCtl->IsActive(); }

float SFXCTL_AIPhysics::SpeedMph() const
{
    const Zub_CarState* car = Car();
    return car != nullptr ? bLength(&car->mVel0) * kMphPerMetrePerSecond : 0.0f;
}

void SFXCTL_AIPhysics::UpdateParams(float dt)
{
    const Zub_CarState* car = Car();
    if (car == nullptr) return;
    // Must come first: the steps below read CurState and the averaged acceleration. GenDeltaRPM
    // then still sees the previous frame's IsAccelerating and steadiness factor, because
    // UpdateAccel runs after it.
    AIStateManager.Update(dt);
    IsCornering = AIStateManager.CurState == SND_AI_STATE_CORNER_LEFT ||
                  AIStateManager.CurState == SND_AI_STATE_CORNER_RIGHT;
    m_fDeltaDesiredSpeed.Record(100.0f * car->mEngine.mThrottle);
    // Saved before the new throttle is set, since SFXCTL_AccelTrans measures a throttle stab as
    // the difference from m_OldThrottle.
    m_OldThrottle = m_fThrottle;
    m_fDeltaRPM = GenDeltaRPM();
    UpdateAccel(dt);
    m_fThrottle = IsAccelerating ? 100.0f : 0.0f;
    UpdateRPM(dt);
    UpdateTorque(dt);
    // PhysicsRPM does not change between the two passes, so a jump to the speed's gear in the
    // first can be followed by a proper shift in the second.
    for (int i = 0; i < 2; ++i) {
        m_LastGear = m_CurGear;
        UpdateGear();
    }
    if (!ReplayRevs(false, dt)) PublishOutputs();
}

float SFXCTL_AIPhysics::GenDeltaRPM()
{
    // A table entry of 6.5 gives 19.63 RPM per 0.03 s while accelerating and about 49 otherwise,
    // so revs fall faster than they climb. The return line scales this to the real frame time: a
    // 0.015 s frame gets half.
    float step = 3.02f * SND_AI_RPM_Lengths_FINE[TableIndex(m_CurGear)] * (IsAccelerating ? 1.0f : 2.5f);
    const float frame = SndBase::m_fDeltaTime;
    if (m_CurGear <= THIRD_GEAR) {
        // A slow 1.5 s swell in the low gears.
        m_AngleDeltaRPM_LFO = static_cast<unsigned short>(
            (m_AngleDeltaRPM_LFO + static_cast<int>(65535.0f * frame / 1.5f)) % 65535);
        m_DeltaRPM_LFO_Offset = 15.0f * bSin(m_AngleDeltaRPM_LFO);
        step *= SteadyVelocityFactor;
    }
    return step * (frame / 0.03f);
}

void SFXCTL_AIPhysics::UpdateAccel(float)
{
    // An average acceleration of 0.09 gives 0.5. The floor of 0.1 keeps the RPM moving in low
    // gears at a steady speed.
    const float f = std::fabs(AIStateManager.AccelMonitor.AvgMonitor.fAverage) / 0.18f;
    SteadyVelocityFactor = f < 0.1f ? 0.1f : (f > 1.0f ? 1.0f : f);
    if (!ShiftActive())
        IsAccelerating = Car()->mEngine.mNOSFlag != 0 || AIStateManager.CurState == SND_AI_STATE_ACCEL;
}

void SFXCTL_AIPhysics::UpdateRPM(float)
{
    const float step = m_fDeltaRPM;
    if (!ShiftActive()) {
        if (IsAccelerating) {
            // Below 5 mph the target of 9000 stays under kShiftUpRPM, so the car holds its gear
            // while pulling away; the normal target of 10000 lies above it and leads to an
            // upshift.
            const bool launching = AIStateManager.AccelMonitor.AvgMonitor.fAverage < 1.0f && SpeedMph() < 5.0f;
            PhysicsRPM = smooth(PhysicsRPM, launching ? 9000.0f : 10000.0f, step);
        } else if (SpeedMph() < 3.0f) {
            PhysicsRPM = smooth(PhysicsRPM, 1000.0f, 50.0f);
        } else {
            PhysicsRPM = smooth(PhysicsRPM, 4000.0f, step);
        }
    } else if (m_pShiftCtl->IsDownShifting()) {
        PhysicsRPM = 8000.0f;
    } else if (fMaxPhysRPM != 0.0f) {
        PhysicsRPM = 100.0f + 10000.0f * 3000.0f / fMaxPhysRPM + TargetRPMOffset;
    }
}

void SFXCTL_AIPhysics::UpdateTorque(float) { PhysicsTRQ = smooth(PhysicsTRQ, IsAccelerating ? 100.0f : 0.0f, 50.0f); }

Gear SFXCTL_AIPhysics::SuggestGear() const
{
    const Zub_CarState* car = Car();
    // Truncates, so 50 m/s gives 4.88 and hence gear value 4. The top gear caps it before the
    // floor is applied, so the result is at least FIRST_GEAR whatever mTopGear holds.
    int g = static_cast<int>(8.0f * 1.22f * bLength(&car->mVel0) / 100.0f);
    if (g > car->mTopGear) g = car->mTopGear;
    if (g < FIRST_GEAR) g = FIRST_GEAR;
    return static_cast<Gear>(g > SEVENTH_GEAR ? SEVENTH_GEAR : g);
}

void SFXCTL_AIPhysics::UpdateGear()
{
    const Zub_CarState* car = Car();
    if (car->mDriveline.mGear == REVERSE) {
        m_CurGear = FIRST_GEAR;
        return;
    }
    const Gear suggestion = SuggestGear();
    if (std::abs(m_CurGear - suggestion) > 1) {
        // Too far from the speed's gear: jump there, no shift heard.
        m_CurGear = m_LastGear = suggestion;
        return;
    }
    if (PhysicsRPM > kShiftUpRPM) {
        // The clamp keeps m_CurGear at second or above, so the gear stored below as m_LastGear is
        // at least first and the change reads as an upshift.
        m_CurGear = static_cast<Gear>(suggestion < SECOND_GEAR ? SECOND_GEAR
                                                               : (suggestion > SIXTH_GEAR ? SIXTH_GEAR : suggestion));
        // Varies the RPM that UpdateRPM drops to during the shift, so successive upshifts do not
        // all land on the same note.
        TargetRPMOffset = g_pZubSound != nullptr ? g_pZubSound->Random(700.0f) : 0.0f;
        UpShiftSameGearCount = 0;
        m_LastGear = static_cast<Gear>(m_CurGear - 1);
    } else if (PhysicsRPM < SND_AI_DOWNSHIFT_RPMS[TableIndex(m_CurGear)] && m_CurGear > FIRST_GEAR) {
        DownShiftSameGearCount = suggestion == m_LastGear ? DownShiftSameGearCount + 1 : 0;
        m_CurGear = suggestion;
        // Above 10 mph a downshift stops at second.
        if (m_CurGear == FIRST_GEAR && SpeedMph() > 10.0f) m_CurGear = SECOND_GEAR;
        // Set one gear higher so the change reads as a downshift, even when the suggestion equals
        // the old gear.
        m_LastGear = static_cast<Gear>(m_CurGear + 1);
    }
}
