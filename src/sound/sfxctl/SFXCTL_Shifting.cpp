// The gear-shift controller: the up-shift's fall, engage and wobble, the
// down-shift's dip, blip and reattach, and the shift samples' flags.
#include "sound/sfxctl/SFXCTL_Shifting.h"

#include <cmath>

#include "core/spline/USpline.h"
#include "main/TimeManager.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCar.h"
#include "sound/sfxctl/SFXCTL_Engine_CG.h"
#include "sound/sfxctl/SFXCTL_Physics.h"

// Replaces the engine's sound values with scripted curves during a gear change. UpdateParams
// compares the current gear with the last one, both read through the attached engine controller. A
// difference calls one of the Begin methods, and UpdateGearShiftState then steps the RPM, torque
// and volume lines and moves eShiftState on when a line or curve ends. An up-shift falls, engages
// on top of the physics RPM and wobbles; a down-shift dips, blips, falls back and reattaches.
// CleanUpShiftFX brings either one back to SHFT_NONE. Without shift data and an engine controller,
// UpdateParams only clears its one-update flags.
SndBase::TypeInfo SFXCTL_Shifting::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 2), "SFXCTL_Shifting", &SFXCTL::s_TypeInfo,
                                                 SFXCTL_Shifting::CreateObject};
SndBase::TypeInfo SFXCTL_AIShifting::s_TypeInfo = {SndTypeId(eMM_AIRACECAR, 2), "SFXCTL_AIShifting",
                                                   &SFXCTL_Shifting::s_TypeInfo, SFXCTL_AIShifting::CreateObject};

namespace {

// By gear from first, the last entry for fourth and up.
constexpr float UP_SHIFTING_TRQ_ATTACH_INITIAL_PERCENT[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr int UP_SHIFTING_TRQ_ATTACK_TIME[4] = {0, 0, 0, 0};
constexpr float DOWN_SHIFTING_REV_PERCENT = 100.0f;
// In ms, used once for the torque ramp up and again for the ramp down. The RPM line ends each blip
// stage, not this one, so a shorter blip cuts the ramp off.
constexpr int DOWN_SHIFTING_REV_RAMP_TIME = 215;
constexpr float kNoEffectBelowRPM = 3000.0f;

// Holds a scripted RPM between 1000 and 10000, so a deep dip or high blip stays in range: 1400
// less a drop of 600 gives 1000, not 800.
float ClampRPM(float v) { return v < 1000.0f ? 1000.0f : (v > 10000.0f ? 10000.0f : v); }

// Maps a gear to an entry of the four-entry tables above. Gears below first share entry 0 and
// gears past fourth share entry 3, so any gear gives a valid index.
int GearIndex(Gear g)
{
    const int i = g - FIRST_GEAR;
    return i < 0 ? 0 : (i > 3 ? 3 : i);
}

float SecondsBetween(const Timer& later, const Timer& earlier)
{
    Timer d;
    d.mOSTime = later.mOSTime - earlier.mOSTime;
    return d.GetSeconds();
}

}  // namespace

// The graph is built once over m_RPMPoints. Each curve stage rewrites those points and then reads
// the curve through m_RPMGraph without building it again.
SFXCTL_Shifting::SFXCTL_Shifting() : m_RPMGraph(m_RPMPoints, kNumGraphPoints)
{
    for (bVector2& p : m_RPMPoints) p = bVector2(0.0f, 0.0f);
}

void SFXCTL_Shifting::AttachController(SFXCTL* controller)
{
    // The class number is what makes the downcast valid: 4 is the one that GetController asks for,
    // and a controller of another class is ignored.
    if (ClassNumber(controller) == 4) m_pEngineCtl = static_cast<SFXCTL_Engine_CG*>(controller);
}

void SFXCTL_Shifting::SetupSFX(CSTATE_Base* state)
{
    SFXCTL::SetupSFX(state);
    // Points into the car's own data, so it is borrowed and must not be used once the car is gone.
    // Without a car it is null, and UpdateParams then starts no shifts.
    m_pShiftingPatternData = m_pZubCar != nullptr ? &m_pZubCar->mShiftInfo : nullptr;
}

Zub_CarState* SFXCTL_Shifting::Car() const { return m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr; }
float SFXCTL_Shifting::PhysRPM() const { return m_pZubCar != nullptr ? m_pZubCar->PhysRPM : 1000.0f; }
float SFXCTL_Shifting::PhysTRQ() const { return m_pZubCar != nullptr ? m_pZubCar->PhysTRQ : 0.0f; }

void SFXCTL_Shifting::InitSFX()
{
    m_VOL_LFO_AMP = m_VOL_LFO_FRQ = m_TRQ_LFO_AMP = m_TRQ_LFO_FRQ = m_RPM_LFO_AMP = m_RPM_LFO_FRQ = 0;
    eShiftState = eShiftStageChanged = SHFT_NONE;
    eShift_LFO = SHIFT_LFO_NONE;
    m_bPendingNeedShiftSound = m_bShouldBeWhining = m_bBrakePedalMashed = false;
    ShiftType = QUMS_SHIFTING_UP;
    tShiftDelay = t_Last_Shift = 0.0f;
    m_bNeed_AccelSnd = m_bNeed_DeccelSnd = false;
    m_timeBrakeLastMashed = Timer();
    // The attributes hold fractions while the torque lines run in percent, so 0.2 becomes 20. With
    // no valid attributes the limits keep their earlier values, 0 and 100 by default.
    if (const Zub_CarState* car = Car(); car != nullptr && car->mAttributes.IsValid()) {
        mfAttribTorqueMin = 100.0f * car->mAttributes.ShiftTorqueMin();
        mfAttribTorqueMax = 100.0f * car->mAttributes.ShiftTorqueMax();
    }
}

Gear SFXCTL_Shifting::GetCurGear() const
{
    // A missing link in the chain gives NEUTRAL here and in GetLastGear, so the two compare equal
    // and no shift starts.
    return m_pEngineCtl != nullptr && m_pEngineCtl->m_pPhysicsCtl != nullptr ? m_pEngineCtl->m_pPhysicsCtl->m_CurGear
                                                                            : NEUTRAL;
}

Gear SFXCTL_Shifting::GetLastGear() const
{
    return m_pEngineCtl != nullptr && m_pEngineCtl->m_pPhysicsCtl != nullptr ? m_pEngineCtl->m_pPhysicsCtl->m_LastGear
                                                                            : NEUTRAL;
}

float SFXCTL_Shifting::GetShiftingTRQ() const
{
    // The line itself may run outside the tuned limits; only the value handed out is clamped. With
    // limits 20 and 80, a line at 5 reads as 20.
    const float t = m_InterpShiftTorque.CurValue;
    return t < mfAttribTorqueMin ? mfAttribTorqueMin : (t > mfAttribTorqueMax ? mfAttribTorqueMax : t);
}

void SFXCTL_Shifting::GetLFO(int& volAmp, int& volFrq, int& trqAmp, int& trqFrq, int& rpmAmp, int& rpmFrq) const
{
    volAmp = m_VOL_LFO_AMP;
    volFrq = m_VOL_LFO_FRQ;
    trqAmp = m_TRQ_LFO_AMP;
    trqFrq = m_TRQ_LFO_FRQ;
    rpmAmp = m_RPM_LFO_AMP;
    rpmFrq = m_RPM_LFO_FRQ;
}

void SFXCTL_Shifting::GetEventFlags(bool& shiftGear, bool& disengage, bool& engage, bool& accel, bool& decel,
                                    bool& whining, bool& brakeMashed) const
{
    shiftGear = m_bNeed_ShiftGearSnd;
    disengage = m_bNeed_DisengageSnd;
    engage = m_bNeed_EngageSnd;
    accel = m_bNeed_AccelSnd;
    decel = m_bNeed_DeccelSnd;
    whining = m_bShouldBeWhining;
    brakeMashed = m_bBrakePedalMashed;
}

void SFXCTL_Shifting::FillGraphFromSpline(const UMath::Matrix4& matrix, bVector2* points, int n, float xScale,
                                          float yScale)
{
    for (int i = 0; i < n; ++i) {
        UMath::Vector4 p;
        // Samples the curve at even steps of its parameter, 0 to 1 inclusive: seven points give 0,
        // 1/6, up to 1. The division by n - 1 means n must be at least 2. Scaled x is time in ms
        // and scaled y an RPM offset.
        UBezierLite::Evaluate(matrix, static_cast<float>(i) / static_cast<float>(n - 1), p);
        points[i] = bVector2(p.x * xScale, p.y * yScale);
    }
}

bool SFXCTL_Shifting::FillFallSegment(unsigned int i)
{
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    // Segment 0 is used whatever the count says, so an up-shift has a first fall; a later segment
    // must lie below the count. False tells the caller that the falls are over and the engage
    // stage is due.
    if (i > 0 && i >= pattern.Num_Up_DisengageFall()) return false;
    const ShiftFallSegment& fall = pattern.Up_DisengageFall(i);
    FillGraphFromSpline(pattern.Up_DisengageFall_Curve(i), m_RPMPoints, kNumGraphPoints, fall.xScale, fall.yScale);
    return true;
}

void SFXCTL_Shifting::SetShiftRPM(float v)
{
    v = ClampRPM(v);
    // Start and end are the same, so the line holds this value instead of moving. Stages that read
    // their RPM from the graph use it to publish through the same line as the interpolated stages.
    m_InterpShiftRPM.Initialize(v, v, 0.0f, LINEAR);
}

void SFXCTL_Shifting::UpdateParams(float dt)
{
    // Cleared before the early return, so a sample flag lasts one update even when the controller
    // loses its data.
    m_bNeed_ShiftGearSnd = m_bNeed_DisengageSnd = m_bNeed_EngageSnd = m_bNeed_AccelSnd = m_bNeed_DeccelSnd = false;
    if (m_pShiftingPatternData == nullptr || m_pEngineCtl == nullptr) return;
    if (GetCurGear() > GetLastGear())
        BeginUpShift();
    else if (GetCurGear() < GetLastGear())
        BeginDownShift();
    // Runs in the same call as a Begin method, so a new shift already gets its first time step
    // here. It dereferences both pointers tested above without testing them again.
    UpdateGearShiftState(dt);
}

void SFXCTL_Shifting::BeginUpShift()
{
    // Comes before the RPM test on purpose of order: an up-shift below 3000 RPM still cancels the
    // shift in progress, but starts none of its own.
    CleanUpShiftFX();
    if (PhysRPM() < kNoEffectBelowRPM) return;
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    const float now = SndBase::m_fRunningTime;
    eShiftState = eShiftStageChanged = SHFT_UP_DISENGAGE;
    // Starting from the engine's previous RPM, rather than the physics RPM of the new gear, keeps
    // the sound continuous where the script takes over.
    RPM_AtShift = m_pEngineCtl->m_fPrevRPM;
    m_pEngineCtl->SetEngRPM(RPM_AtShift);
    t_Last_Shift = now;
    FillFallSegment(0);
    t_CurStage = 0.0f;
    m_CurStage = 0;
    RPMOffset = static_cast<unsigned short>(static_cast<int>(RPM_AtShift));
    m_InterpShiftRPM.Initialize(RPM_AtShift, RPM_AtShift, 0.0f, LINEAR);
    m_InterpShiftVol.Initialize(0.0f, 0.0f, 1.0f, LINEAR);
    m_InterpShiftTorque.Initialize(PhysTRQ(), 0.0f, 100.0f, LINEAR);
    // The tachometer falls over the whole fall, and the engage rise on top.
    float fall = pattern.Up_DisengageFall(0).xScale;
    if (pattern.Num_Up_DisengageFall() > 1) fall += pattern.Up_DisengageFall(1).xScale;
    // Aims 1200 RPM below the start, so a shift at 6000 heads for 4800. The curve widths serve as
    // the duration, which is why they share the ms unit of t_CurStage.
    m_VisualRPM.Initialize(RPM_AtShift, RPM_AtShift - 1200.0f, fall + pattern.EngageXScale(), EQ_PWR_SQ);
    m_bPendingNeedShiftSound = true;
    // A point on the running clock, not a span. The later test is strict, so even a delay of 0
    // waits until the clock has moved on.
    tShiftDelay = now + pattern.UpShiftSampleDelay();
    ShiftType = QUMS_SHIFTING_UP;
    m_bNeed_DisengageSnd = true;
}

void SFXCTL_Shifting::BeginDownShift()
{
    // Dropping into neutral starts no down-shift and leaves a running shift to finish, because
    // this return comes before the clean-up.
    if (GetCurGear() == NEUTRAL) return;
    CleanUpShiftFX();
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    const float now = SndBase::m_fRunningTime;
    eShiftState = eShiftStageChanged = SHFT_DOWN_DISENGAGE;
    RPM_AtShift = m_pEngineCtl->m_fPrevRPM;
    m_pEngineCtl->SetEngRPM(RPM_AtShift);
    t_Last_Shift = now;
    m_InterpShiftTorque.Initialize(PhysTRQ(), 0.0f, 50.0f, LINEAR);
    m_InterpShiftRPM.Initialize(RPM_AtShift, ClampRPM(RPM_AtShift - static_cast<float>(pattern.DownDisengageDrop())),
                                static_cast<float>(pattern.DownDisengageTime()), LINEAR);
    m_InterpShiftVol.Initialize(0.0f, 0.0f, 1.0f, LINEAR);
    tShiftDelay = now + pattern.DownShiftSampleDelay();
    // The RPM limit silences only the sample here; the dip and blip play at any RPM, unlike the
    // up-shift, which is skipped whole.
    if (PhysRPM() > kNoEffectBelowRPM) m_bPendingNeedShiftSound = true;
    ShiftType = QUMS_SHIFTING_DOWN;
}

void SFXCTL_Shifting::UpdateGearShiftState(float dt)
{
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    // Tested before the IsActive return below, so a delayed sample still starts when its shift has
    // already ended.
    if (SndBase::m_fRunningTime > tShiftDelay && m_bPendingNeedShiftSound) {
        m_bNeed_ShiftGearSnd = true;
        m_bPendingNeedShiftSound = false;
    }
    m_bShouldBeWhining = GetCurGear() == REVERSE;

    if (const Zub_CarState* car = Car(); car != nullptr && car->mContext == Sound::CONTEXT_PLAYER) {
        const float brake = car->mBrake;
        if (s_LastBrake < 0.0f) s_LastBrake = brake;
        const Timer now = TimeManager::WorldTimer;
        // A mash is a jump from no brake to full brake between two updates, above 5 mph and more
        // than a second after the last one. A pedal that passes through 0.5 on the way does not
        // count.
        if (brake >= 1.0f && !m_bBrakePedalMashed && SecondsBetween(now, m_timeBrakeLastMashed) > 1.0f &&
            s_LastBrake == 0.0f && bLength(&car->mVel0) * kMphPerMetrePerSecond > 5.0f) {
            m_bBrakePedalMashed = true;
        } else if (m_bBrakePedalMashed) {
            // Refreshed for as long as the flag is up, so the one-second wait runs from the
            // release of the pedal, not from the moment it was hit.
            m_timeBrakeLastMashed = now;
            if (brake == 0.0f) m_bBrakePedalMashed = false;
        }
        s_LastBrake = brake;
    }

    // Cleared ahead of the switch, so a stage entered below stays visible for one update.
    // UpdateMixerOutputs turns that into the pulse on input 1; clearing it after the switch would
    // lose the pulse.
    eShiftStageChanged = SHFT_NONE;
    if (!IsActive()) return;
    // The lines step under the stage left by the last update, and the switch then tests their
    // completion. Lines started in the switch therefore first move on the next update.
    UpdateRPM(dt);
    UpdateTorque(dt);
    UpdateTPos();
    m_InterpShiftVol.Update(dt);
    PostShiftFX_Update(dt);
    t_CurStage += 1000.0f * dt;
    const float lastX = m_RPMPoints[kNumGraphPoints - 1].x;
    const float engineRPM = m_pEngineCtl->m_fEng_RPM;
    const bool slowGear = GetCurGear() < SECOND_GEAR;
    // Below 1500 RPM the blip loses its overshoot, its torque and its fall, leaving just a ramp to
    // the physics RPM.
    const float k = engineRPM >= 1500.0f ? 1.0f : 0.0f;
    switch (eShiftState) {
    case SHFT_UP_DISENGAGE:
        if (t_CurStage <= lastX) {
            SetShiftRPM(RPMOffset + m_RPMGraph.GetValue(t_CurStage));
        } else if (FillFallSegment(++m_CurStage)) {
            // The next fall is relative to where the last one stopped, cut to whole RPM: from
            // 5400.7 the new offsets count from 5400.
            RPMOffset = static_cast<unsigned short>(static_cast<int>(m_InterpShiftRPM.CurValue));
            t_CurStage = 1000.0f * dt;
            SetShiftRPM(RPMOffset + m_RPMGraph.GetValue(t_CurStage));
        } else {
            eShiftState = eShiftStageChanged = SHFT_UP_ENGAGING;
            FillGraphFromSpline(pattern.Up_Engage_Curve(), m_RPMPoints, kNumGraphPoints, pattern.EngageXScale(),
                                pattern.EngageYScale());
            t_CurStage = 0.0f;
            // From here the curve rides on the physics RPM, which the engaging stage reads again
            // at each step, so the sound closes in on a moving target.
            RPMOffset = static_cast<unsigned short>(static_cast<int>(PhysRPM()));
            SetShiftRPM(RPMOffset + m_RPMGraph.GetValue(0.0f));
            const int i = GearIndex(GetCurGear());
            m_InterpShiftTorque.Initialize(PhysTRQ() * UP_SHIFTING_TRQ_ATTACH_INITIAL_PERCENT[i], PhysTRQ(),
                                           static_cast<float>(UP_SHIFTING_TRQ_ATTACK_TIME[i]), LINEAR);
            m_InterpShiftVol.Initialize(pattern.EngageVolumeBoost(), 0.0f,
                                        static_cast<float>(pattern.EngageVolumeBoostTime()), LINEAR);
            PostShiftFX_Init();
            PostShiftFX_Update(dt);
            m_bNeed_EngageSnd = true;
        }
        break;
    case SHFT_UP_ENGAGING:
        if (t_CurStage > lastX) {
            eShiftState = eShiftStageChanged = SHFT_UP_LFO;
        } else {
            RPMOffset = static_cast<unsigned short>(static_cast<int>(PhysRPM()));
            SetShiftRPM(RPMOffset + m_RPMGraph.GetValue(t_CurStage));
        }
        break;
    case SHFT_UP_LFO:
        if (eShift_LFO == SHIFT_LFO_NONE || (m_Shift_RPM_AMP_DECAY.bComplete && m_Shift_VOL_AMP_DECAY.bComplete))
            CleanUpShiftFX();
        break;
    case SHFT_DOWN_DISENGAGE:
        if (m_InterpShiftRPM.bComplete) {
            eShiftState = eShiftStageChanged = SHFT_DOWN_ENGAGING_RISE;
            int rise = pattern.BlipRiseTime();
            // A down-shift that ends below second gear blips faster: a rise of 200 ms becomes 140.
            // The fall is shortened the same way.
            if (slowGear) rise = static_cast<int>(static_cast<float>(rise) * 0.7f);
            m_InterpShiftRPM.Initialize(engineRPM, ClampRPM(PhysRPM() + k * static_cast<float>(pattern.BlipOvershoot())),
                                        static_cast<float>(rise), EQ_PWR_SQ);
            m_InterpShiftTorque.Initialize(m_pEngineCtl->m_fEng_Trq, DOWN_SHIFTING_REV_PERCENT * k,
                                           static_cast<float>(DOWN_SHIFTING_REV_RAMP_TIME), LINEAR);
        }
        break;
    case SHFT_DOWN_ENGAGING_RISE:
        if (m_InterpShiftRPM.bComplete) {
            eShiftState = eShiftStageChanged = SHFT_DOWN_ENGAGING_FALL;
            int fall = pattern.BlipFallTime();
            if (slowGear) fall = static_cast<int>(static_cast<float>(fall) * 0.7f);
            m_InterpShiftRPM.Initialize(engineRPM, engineRPM - k * static_cast<float>(pattern.BlipFallDrop()),
                                        static_cast<float>(fall), LINEAR);
            m_InterpShiftTorque.Initialize(DOWN_SHIFTING_REV_PERCENT * k, 0.0f,
                                           static_cast<float>(DOWN_SHIFTING_REV_RAMP_TIME), LINEAR);
        }
        break;
    case SHFT_DOWN_ENGAGING_FALL:
        if (m_InterpShiftRPM.bComplete) {
            eShiftState = eShiftStageChanged = SHFT_DOWN_ENGAGING_REATTACH;
            // Time grows with the gap to the physics RPM, in either direction, up to 800 ms. At a
            // factor of 0.5, a gap of 400 RPM takes 200 ms and one of 2000 is cut from 1000 to
            // 800.
            float ms = std::fabs(pattern.ReattachTimeFactor() * (engineRPM - PhysRPM()));
            ms = ms > 800.0f ? 800.0f : ms;
            m_InterpShiftRPM.Initialize(engineRPM, PhysRPM(), static_cast<float>(static_cast<int>(ms)), EQ_PWR_SQ);
            m_InterpShiftTorque.Initialize(0.0f, PhysTRQ(), 60.0f, LINEAR);
        }
        break;
    case SHFT_DOWN_ENGAGING_REATTACH:
        if (m_InterpShiftRPM.bComplete) CleanUpShiftFX();
        break;
    case SHFT_NONE: break;
    }
}

void SFXCTL_Shifting::UpdateRPM(float dt)
{
    if (!m_VisualRPM.bComplete) m_VisualRPM.Update(dt, PhysRPM());
    // These two stages lead back to normal driving, so the line is given the live physics RPM as
    // its target; the others play towards the end fixed when they began.
    if (eShiftState == SHFT_UP_LFO || eShiftState == SHFT_DOWN_ENGAGING_REATTACH)
        m_InterpShiftRPM.Update(dt, PhysRPM());
    else
        m_InterpShiftRPM.Update(dt);
}

void SFXCTL_Shifting::UpdateTorque(float dt)
{
    // The blip plays fixed ramps. Stages with the engine coupled again follow the physics torque,
    // while the two disengaged ones are steered to a tuned limit: the maximum for a down-shift,
    // the minimum for an up-shift.
    switch (eShiftState) {
    case SHFT_DOWN_ENGAGING_RISE:
    case SHFT_DOWN_ENGAGING_FALL: m_InterpShiftTorque.Update(dt); break;
    case SHFT_UP_ENGAGING:
    case SHFT_UP_LFO:
    case SHFT_DOWN_ENGAGING_REATTACH: m_InterpShiftTorque.Update(dt, PhysTRQ()); break;
    case SHFT_DOWN_DISENGAGE: m_InterpShiftTorque.Update(dt, mfAttribTorqueMax); break;
    case SHFT_UP_DISENGAGE: m_InterpShiftTorque.Update(dt, mfAttribTorqueMin); break;
    case SHFT_NONE: break;
    }
}

void SFXCTL_Shifting::UpdateTPos()
{
    // The script overrides the pedal only while the engine is disengaged or rising: full for the
    // down-shift, closed for the up-shift. Later stages pass the car's throttle through, and
    // without a car the last value stays.
    if (eShiftState == SHFT_DOWN_DISENGAGE || eShiftState == SHFT_DOWN_ENGAGING_RISE)
        mfThrottlePos = 1.0f;
    else if (eShiftState == SHFT_UP_DISENGAGE)
        mfThrottlePos = 0.0f;
    else if (const Zub_CarState* car = Car())
        mfThrottlePos = car->mEngine.mThrottle;
}

void SFXCTL_Shifting::PostShiftFX_Init()
{
    const Gear gear = GetCurGear();
    // Sixth gear and up get no wobble. eShift_LFO then stays at none, and the SHFT_UP_LFO stage
    // ends at its first check.
    if (gear >= SIXTH_GEAR) return;
    const float k = gear <= FIRST_GEAR ? 1.0f
                    : gear == SECOND_GEAR ? 0.85f
                    : gear == THIRD_GEAR  ? 0.7f
                    : gear == FOURTH_GEAR ? 0.55f
                                          : 0.3f;
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    eShift_LFO = SHIFT_LFO_ON;
    // Only the RPM wobble shrinks with the gear: an amplitude of 200 becomes 140 in third. The
    // volume wobble starts at full size in each gear that has one.
    m_Shift_RPM_AMP_DECAY.Initialize(k * static_cast<float>(pattern.RPMWobbleAmplitude()), 0.0f,
                                     static_cast<float>(pattern.RPMWobbleDecay()), LINEAR);
    m_Shift_VOL_AMP_DECAY.Initialize(static_cast<float>(pattern.VolumeWobbleAmplitude()), 0.0f,
                                     static_cast<float>(pattern.VolumeWobbleDecay()), LINEAR);
}

void SFXCTL_Shifting::PostShiftFX_Update(float dt)
{
    if (eShift_LFO != SHIFT_LFO_ON) return;
    m_Shift_RPM_AMP_DECAY.Update(dt);
    m_Shift_VOL_AMP_DECAY.Update(dt);
    // The RPM decay decides the length of the whole effect. When it completes, the shift ends too,
    // even if the volume is still decaying or the engage curve has not run out.
    if (m_Shift_RPM_AMP_DECAY.bComplete) {
        CleanUpShiftFX();
        return;
    }
    const Attrib::Gen::shiftpattern& pattern = *m_pShiftingPatternData;
    m_RPM_LFO_AMP = static_cast<int>(m_Shift_RPM_AMP_DECAY.CurValue);
    m_RPM_LFO_FRQ = pattern.RPMWobblePeriod();
    m_VOL_LFO_AMP = static_cast<int>(m_Shift_VOL_AMP_DECAY.CurValue);
    m_VOL_LFO_FRQ = pattern.VolumeWobblePeriod();
}

void SFXCTL_Shifting::PostShiftFX_End()
{
    eShift_LFO = SHIFT_LFO_NONE;
    m_VOL_LFO_AMP = m_VOL_LFO_FRQ = m_TRQ_LFO_AMP = m_TRQ_LFO_FRQ = m_RPM_LFO_AMP = m_RPM_LFO_FRQ = 0;
}

void SFXCTL_Shifting::CleanUpShiftFX()
{
    // Only the wobble and the stage are reset. The interpolation lines keep their values, so
    // readers should check IsActive before using them.
    PostShiftFX_End();
    eShiftState = eShiftStageChanged = SHFT_NONE;
}

void SFXCTL_Shifting::UpdateMixerOutputs()
{
    // Input 0 is held for the whole fall and input 2 for the whole down-shift, while input 1 is up
    // only for the update that enters the engage stage.
    SetInput(0, eShiftState == SHFT_UP_DISENGAGE ? 32767 : 0);
    SetInput(1, eShiftStageChanged == SHFT_UP_ENGAGING ? 32767 : 0);
    SetInput(2, IsDownShifting() ? 32767 : 0);
}
