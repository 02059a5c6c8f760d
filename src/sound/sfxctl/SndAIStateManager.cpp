// Driving situations of synthesised engine sounds.
#include "sound/sfxctl/SndAIStateManager.h"

#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "sound/STATE_Base.h"
#include "sound/SndBase.h"
#include "sound/Zub_CarState.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/ZubSndUtil.h"

namespace {

// Average length in samples, threshold, auto-trigger level, sustain (s), trigger length (s), sign.
constexpr float TWK_SND_SteeringMonitor[6] = {15.0f, 1.0f, 3.0f, 0.5f, 0.5f, 1.0f};
constexpr float TWK_SND_AccelMonitor[6] = {3.0f, 0.0f, 1.0f, 0.4f, 0.5f, 1.0f};
constexpr float TWK_SND_DeccelMonitor[6] = {3.0f, -0.1f, -1.0f, 0.1f, 0.5f, -1.0f};
constexpr float TWK_SND_ThrottleMonitor[6] = {2.0f, 80.0f, 30.0f, 0.2f, 0.5f, -1.0f};
// Seconds a state runs before a sustained rule may leave it.
constexpr float MIN_StateSustainTime[7] = {1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f};

// A flip of -1 mirrors threshold, auto-trigger level and sign together, so one steering table
// serves both directions: the right monitor reacts below -1 degree, or at once below -3.
// Initialize has to come last because it copies the sustain time set here.
void Configure(SndAITrigger& t, const float (&tuning)[6], float flip = 1.0f)
{
    t.m_fThreshold = flip * tuning[1];
    t.m_fAutoTrigger = flip * tuning[2];
    t.t_fSustain = tuning[3];
    t.t_TriggerLength = tuning[4];
    t.fSign = flip * tuning[5];
    t.Initialize(static_cast<int>(tuning[0]));
}

}  // namespace

SndAITrigger::SndAITrigger()
    : m_fThreshold(0.0f), m_fAutoTrigger(0.0f), t_fSustain(0.0f), t_TriggerLength(0.0f), fSign(1.0f), bTrigger(false),
      CurSustain(-1.0f), CurTriggerLength(-1.0f), CurValue(-1.0f)
{
}

void SndAITrigger::Initialize(int samples)
{
    AvgMonitor.Init(samples);
    AvgMonitor.Reset(0.0f);
    CurSustain = t_fSustain;
}

void SndAITrigger::BeginTrigger()
{
    bTrigger = true;
    CurTriggerLength = t_TriggerLength;
}

// Refills the sustain time, so the next trigger has to earn its full wait again unless it passes
// the auto-trigger level.
void SndAITrigger::EndTrigger()
{
    bTrigger = false;
    CurSustain = t_fSustain;
}

// Works on the running average, so a single spike is damped. Multiplying both sides by the sign
// lets the same tests serve rising and falling triggers. With the left steering tuning and dt
// 0.25, an average of 2 degrees counts the sustain 0.5, 0.25, 0, -0.25 and triggers on the third
// update; 4 degrees triggers at once.
void SndAITrigger::Update(float value, float dt)
{
    AvgMonitor.Record(value);
    const float a = AvgMonitor.fAverage;
    CurValue = a;
    const float s = fSign;
    if (!bTrigger) {
        if (s * a > s * m_fAutoTrigger) {
            BeginTrigger();
        } else if (s * a > s * m_fThreshold) {
            CurSustain -= dt;
            if (CurSustain < 0.0f) BeginTrigger();
        } else {
            // A single update back at or under the threshold restarts the whole wait; partial
            // times do not add up.
            CurSustain = t_fSustain;
        }
    } else if (s * a > s * m_fThreshold) {
        // Once on, passing the plain threshold is enough to keep the trigger alive, even if the
        // auto-trigger level started it. It ends only after the value has stayed short of the
        // threshold for longer than the trigger length, which bridges brief dips.
        CurTriggerLength = t_TriggerLength;
    } else {
        CurTriggerLength -= dt;
        if (CurTriggerLength < 0.0f) EndTrigger();
    }
}

void SndAIStateManager::Initialize(SFXCTL_Physics* ctl)
{
    m_pPhysicsCTL = ctl;
    Configure(SteeringMonitorLeft, TWK_SND_SteeringMonitor);
    Configure(SteeringMonitorRight, TWK_SND_SteeringMonitor, -1.0f);
    Configure(AccelMonitor, TWK_SND_AccelMonitor);
    Configure(DeccelMonitor, TWK_SND_DeccelMonitor);
    Configure(ThrottleMonitor, TWK_SND_ThrottleMonitor);
}

void SndAIStateManager::Update(float dt)
{
    const Zub_CarState* car =
        m_pPhysicsCTL != nullptr && m_pPhysicsCTL->m_pStateBase != nullptr ? m_pPhysicsCTL->m_pStateBase->m_pCar : nullptr;
    if (car == nullptr) return;
    float degrees = 360.0f * static_cast<float>(car->mSteering) / 65535.0f;
    // Maps the upper half of the circle to negative angles, as the right-hand monitor needs: a
    // reading of 61000 is about 335.1 degrees and becomes -24.9.
    if (degrees > 180.0f) degrees -= 360.0f;
    SteeringMonitorLeft.Update(degrees, dt);
    SteeringMonitorRight.Update(degrees, dt);
    // The difference in speed between the two stored velocities, not divided by dt, so the
    // acceleration thresholds apply to a change per sample.
    const float change = bLength(&car->mVel0) - bLength(&car->mVel1);
    AccelMonitor.Update(change, dt);
    DeccelMonitor.Update(change, dt);
    ThrottleMonitor.Update(m_pPhysicsCTL->m_fThrottle, dt);
    // Runs after the monitors so that it decides on this update's triggers. It follows the
    // controller, state and car pointers without testing them and relies on the check above.
    UpdateState(dt);
}

void SndAIStateManager::UpdateState(float)
{
    // The flag is true only after an update in which the state changed.
    bTransition = false;
    const Zub_CarState* car = m_pPhysicsCTL->m_pStateBase->m_pCar;
    const bool idle = bLength(&car->mVel0) * kMphPerMetrePerSecond < 5.0f;
    const bool accel = AccelMonitor.bTrigger;
    const bool decel = DeccelMonitor.bTrigger;
    // A corner needs braking as well as steering; steering under power does not count as one.
    const bool left = decel && SteeringMonitorLeft.bTrigger;
    const bool right = decel && SteeringMonitorRight.bTrigger;
    const bool prerace = false;  // never a candidate
    // The current state indexes the table, so every state value needs an entry there.
    const bool sustained = SndBase::m_fRunningTime - m_tLastSwitch > MIN_StateSustainTime[CurState];

    switch (CurState) {
    case SND_AI_STATE_UNKNOWN: SwitchState(prerace ? SND_AI_STATE_PRERACE : SND_AI_STATE_ACCEL); break;
    case SND_AI_STATE_PRERACE:
        if (!prerace) SwitchState(SND_AI_STATE_ACCEL);
        break;
    case SND_AI_STATE_IDLE:
        // Leaves on the acceleration trigger alone, without waiting for the minimum time.
        if (accel) SwitchState(SND_AI_STATE_ACCEL);
        break;
    case SND_AI_STATE_ACCEL:
        if (!sustained) break;
        // Corners are tested first because each implies deceleration; with the plain test ahead of
        // them they could never be reached.
        if (left)
            SwitchState(SND_AI_STATE_CORNER_LEFT);
        else if (right)
            SwitchState(SND_AI_STATE_CORNER_RIGHT);
        else if (decel)
            SwitchState(SND_AI_STATE_DECEL);
        else if (idle)
            SwitchState(SND_AI_STATE_IDLE);
        break;
    case SND_AI_STATE_DECEL:
        if (!sustained) break;
        if (left)
            SwitchState(SND_AI_STATE_CORNER_LEFT);
        else if (right)
            SwitchState(SND_AI_STATE_CORNER_RIGHT);
        else if (accel && !decel)
            SwitchState(SND_AI_STATE_ACCEL);
        break;
    case SND_AI_STATE_CORNER_LEFT:
    case SND_AI_STATE_CORNER_RIGHT:
        // Steering is not looked at here, so one corner never leads straight into the other. With
        // neither trigger on, the corner state simply continues.
        if (!sustained) break;
        if (accel && !decel)
            SwitchState(SND_AI_STATE_ACCEL);
        else if (decel && CurState != SND_AI_STATE_DECEL)
            SwitchState(SND_AI_STATE_DECEL);
        break;
    }
}

void SndAIStateManager::SwitchState(SND_AI_STATE s)
{
    // A switch to the same state is reported and dropped, leaving the timer, the previous state
    // and the transition flag untouched.
    if (s == CurState) {
        bAssertFail("NewState != CurState", "ZubAIUtils", 374);
        return;
    }
    // Restarts the minimum running time, now measured against the new state's entry.
    m_tLastSwitch = SndBase::m_fRunningTime;
    PrevState = CurState;
    CurState = s;
    bTransition = true;
}
