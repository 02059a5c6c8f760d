// The engine controller of the car sound states.
#include "sound/sfxctl/SFXCTL_Engine_CG.h"

#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "audio/mixer/ZYLMixShape.h"
#include "core/math/bAngle.h"
#include "events/messages/Messages.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "sound/STATE_Base.h"
#include "sound/ZubCar.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/SFXCTL_3DObjPos.h"
#include "sound/sfxctl/SFXCTL_AccelTrans.h"
#include "sound/sfxctl/SFXCTL_Physics.h"
#include "sound/sfxctl/SFXCTL_Shifting.h"

// Combines physics, gear shift and acceleration transition into the engine's heard RPM, torque,
// volume and filter, and into the tachometer value. In UpdateParams a running shift takes
// precedence over a transition, which takes precedence over plain physics; wobble and compression
// are added on top. The steps share member state, so their order matters: effects come before the
// RPM, and redlining and RPM change come after it. UpdateMixerOutputs uses the measured RPM change
// to detect steady cruising and request the compression effect that a later UpdateCompression
// plays.
SndBase::TypeInfo SFXCTL_Engine_CG::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 4), "SFXCTL_Engine_CG",
                                                  &SFXCTL::s_TypeInfo, SFXCTL_Engine_CG::CreateObject};

namespace {

constexpr float kPreRaceBlend = 0.7f;  // seconds from the physics tachometer to the heard one
// Just past a quarter turn of a 16-bit angle, where a sine is near its peak.
constexpr unsigned short kLFOStartAngle = 0x4097;
constexpr unsigned int kMomentBlownEngine2 = 0xbae41d1b;
constexpr unsigned int kMomentDestroyed = 0xc565ac30;
constexpr int Smoother_Up_Steady_State = 1000;
constexpr int Smoother_Down_Steady_State = 5000;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float SecondsSince(const Timer& then)
{
    Timer d;
    d.mOSTime = TimeManager::WorldTimer.mOSTime - then.mOSTime;
    return d.GetSeconds();
}

// A follower that restarts toward the target whenever it arrives.
void Follow(cInterpLine& line, float target, float dt, int periodMs)
{
    line.Update(dt, target);
    // Starting again from the current value avoids a step, and gives the next change of target a
    // full period to be followed.
    if (line.bComplete) line.Initialize(line.CurValue, target, static_cast<float>(periodMs), LINEAR);
}

void Moment(unsigned int key, const UMath::Vector4& position)
{
    const UMath::Vector4 zero = {0.0f, 0.0f, 0.0f, 0.0f};
    MGamePlayMoment(position, zero, zero, 0, key).Send(EventSys::Hash32("MomentStrm"));
}

}  // namespace

SFXCTL_Engine_CG::SFXCTL_Engine_CG() : m_VisRpmAvg(2)
{
    RedLineEngFactor.Initialize(1.0f, 1.0f, 1.0f, LINEAR);
    RedLineSampFactor.Initialize(0.0f, 0.0f, 1.0f, LINEAR);
    // A single zero stage makes the compression line contribute nothing until UpdateCompression
    // loads a real one.
    m_ComppressionRPM.ClearStages();
    m_ComppressionRPM.AddStage(0.0f, 0.0f, 1, LINEAR);
    mmsgMVehicleDestroyed = Dudaza::Handler::Create(this, &SFXCTL_Engine_CG::MessageVehicleDestroyed,
                                                    EventSys::Hash32("Gameplay"), 0);
    mmsgMCoundown = Dudaza::Handler::Create(this, &SFXCTL_Engine_CG::MsgCountdownDone, EventSys::Hash32("Gameplay"), 0);
}

SFXCTL_Engine_CG::~SFXCTL_Engine_CG()
{
    // Both handlers were created with this object as their target, so they must go before it does.
    Dudaza::Handler::Destroy(mmsgMVehicleDestroyed);
    Dudaza::Handler::Destroy(mmsgMCoundown);
}

int SFXCTL_Engine_CG::GetController(int i)
{
    // Class numbers of the shift, transition, physics and position controllers, in the order they
    // are requested; AttachController switches on the same numbers.
    static constexpr int kLinks[] = {2, 3, 0, 7};
    return i >= 0 && i < 4 ? kLinks[i] : -1;
}

void SFXCTL_Engine_CG::AttachController(SFXCTL* controller)
{
    switch (ClassNumber(controller)) {
    case 2: m_pShiftCtl = ControllerAs<SFXCTL_Shifting>(controller); break;
    case 3: m_pAccelTransitionCtl = ControllerAs<SFXCTL_AccelTrans>(controller); break;
    case 0: m_pPhysicsCtl = ControllerAs<SFXCTL_Physics>(controller); break;
    case 7: m_p3DCarPosCtl = ControllerAs<SFXCTL_3DCarPos>(controller); break;
    default: break;
    }
}

Zub_CarState* SFXCTL_Engine_CG::Car() const { return m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr; }
bool SFXCTL_Engine_CG::ShiftActive() const { return m_pShiftCtl != nullptr && m_pShiftCtl->IsActive(); }
bool SFXCTL_Engine_CG::AccelTransRunning() const
{
    return m_pAccelTransitionCtl != nullptr && m_pAccelTransitionCtl->eAccelTransFxState != FX_ACCEL_STATE_NONE;
}

void SFXCTL_Engine_CG::InitSFX()
{
    m_Rotation = 150;
    m_bIsEngineBlown = false;
    if (m_pZubCar == nullptr) return;
    const Attrib::Gen::engineaudio& engine = m_pZubCar->GetEngineAttributes();
    const float physRPM = m_pZubCar->PhysRPM;
    m_InterpolatedTorque.Initialize(0.0f, 0.0f, static_cast<float>(engine.TorqueInterpolationTime()), LINEAR);
    m_InterpolatedDeltaRpm1.Initialize(0.0f, 0.0f, static_cast<float>(engine.DeltaRpmTime1()), LINEAR);
    m_InterpolatedDeltaRpm2.Initialize(0.0f, 0.0f, static_cast<float>(engine.DeltaRpmTime2()), LINEAR);
    // Starts at the current physics RPM, so the engine does not sweep up from zero on its first
    // frames.
    m_InterpolatedPhysRpm.Initialize(physRPM, physRPM, static_cast<float>(engine.RpmInterpolationTime()), LINEAR);
    m_InterpolatedThrottlePos.Initialize(0.0f, 0.0f, static_cast<float>(engine.ThrottleInterpolationTime()), LINEAR);
    m_fSlickoRpm = engine.IsValid() ? engine.GranularRpmMin() : 0.0f;
    m_VisRpmAvg.Flush(0.0f);
    m_fPrevRPM = 0.0f;
    bClutchStateOn = false;
    m_VOL_LFO = m_RPM_LFO = m_TRQ_LFO = 0.0f;
    m_aglRPM_LFO = m_aglTRQ_LFO = m_aglVOL_LFO = 0;
    m_DistanceFltr = MaxLPF;
    if (Zub_CarState* car = Car(); car != nullptr && m_p3DCarPosCtl != nullptr) {
        // UpdateParams later moves vCarPos in place, ahead of the car's centre.
        m_p3DCarPosCtl->AssignPositionVector(&vCarPos);
        m_p3DCarPosCtl->AssignVelocityVector(&car->mVel0);
        m_p3DCarPosCtl->AssignDirectionVector(reinterpret_cast<const bVector3*>(&car->mMatrix.v0));
    }
    mLastNonIdleTime = TimeManager::WorldTimer;
    tMergeWithPhysicsOffStart = 0.0f;
    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    // Before a race is running, the startup race decides instead. With neither, bPreRace stays
    // false and the tachometer uses the heard RPM at once.
    if (race == nullptr && GRaceDatabase::Exists()) race = GRaceDatabase::Get().GetStartupRace();
    bPreRace = race != nullptr && !race->GetIsRollingStart();
}

void SFXCTL_Engine_CG::MsgCountdownDone(const MCountdownDone&) const
{
    // Starts the blend that UpdateRPM counts down, from the physics tachometer to the heard one.
    tMergeWithPhysicsOffStart = kPreRaceBlend;
    bPreRace = false;
}

void SFXCTL_Engine_CG::MessageVehicleDestroyed(const MNotifyVehicleDestroyed& m) const
{
    const Zub_CarState* car = Car();
    // Sent for the player's own car alone, matched by handle.
    if (car == nullptr || m.fRacer != car->mHandle || car->mContext != Sound::CONTEXT_PLAYER) return;
    // Render axes to simulation axes: (x, y, z) becomes (-y, z, x).
    const bVector4& p = car->mMatrix.v3;
    Moment(kMomentDestroyed, UMath::Vector4{-p.y, p.z, p.x, 0.0f});
}

bool SFXCTL_Engine_CG::ShouldTurnOnClutch() const
{
    const Zub_CarState* car = Car();
    return car != nullptr && car->mContext == Sound::CONTEXT_PLAYER && m_pAccelTransitionCtl != nullptr &&
           m_pAccelTransitionCtl->eAccelTransFxState == FX_ACCEL_STATE_NONE && m_fEng_RPM <= 2500.0f;
}

void SFXCTL_Engine_CG::UpdateParams(float dt)
{
    Zub_CarState* car = Car();
    if (car == nullptr || m_pZubCar == nullptr) return;
    const Attrib::Gen::engineaudio& engine = m_pZubCar->GetEngineAttributes();
    SetInput(2, 0);
    SetInput(1, engine.IsValid() ? engine.EngineMixInput1() : 0);
    SetInput(4, 32768);
    SetInput(3, 32768);
    const bVector3* heading = reinterpret_cast<const bVector3*>(&car->mMatrix.v0);
    if (m_p3DCarPosCtl != nullptr) m_p3DCarPosCtl->AssignDirectionVector(heading);
    float ahead = 0.2f;
    if (car->mContext == Sound::CONTEXT_AIRACER || car->mContext == Sound::CONTEXT_COP) ahead = 4.0f;
    // Tested last, so a truck gets 2 m even if its context also matched the racer or cop test.
    if (car->IsTruckCarContext()) ahead = 2.0f;
    bVector3 forward;
    // Unit length makes the offset a true distance.
    bNormalize(&forward, heading);
    bScaleAdd(&vCarPos, reinterpret_cast<const bVector3*>(&car->mMatrix.v3), &forward, ahead);

    // UpdateRPM adds the wobble and compression computed here, UpdateRedlining tests the RPM it
    // sets, and UpdateDeltaRPM needs its new m_fSlickoRpm. The needle's redline bounce therefore
    // follows the previous frame's redline state.
    UpdateClutchState();
    UpdateEngineLFO_FX(dt);
    UpdateCompression(dt);
    UpdateRPM(dt);
    UpdateTorque(dt);
    UpdateVolume(dt);
    UpdateFilterFX();
    UpdateRedlining(dt);
    UpdateDeltaRPM(dt);
    UpdateTPos(dt);
    car->mVisualRPM = m_fVisualRpm;

    const int blown = car->mEngine.mBlownFlag;
    // The flag makes this a one-time moment until InitSFX clears it.
    if ((blown == 1 || blown == 2) && !m_bIsEngineBlown) {
        m_bIsEngineBlown = true;
        Moment(blown == 1 ? Attrib::StringHash32("blownengine") : kMomentBlownEngine2, UMath::Vector4{0, 0, 0, 0});
    }

    // The tachometer value is a fraction (0 = 1000 RPM, 1 = 10000 RPM): the
    // engine idles while the RPM it stands for is within a tenth of the minimum.
    const float visualRpm = 1000.0f + 9000.0f * m_fVisualRpm;
    // With a minimum of 1000 RPM, a tachometer value of 0.01 stands for 1090 and counts as idle,
    // while 0.02 stands for 1180 and does not.
    if (car->mFWSpeed * 2.237f > 5.0f || visualRpm > 1.1f * car->mMinRPM || m_pZubCar->fTrottle > 0.01f)
        mLastNonIdleTime = TimeManager::WorldTimer;
    // Full on after more than two seconds of idling, in the player's car only.
    SetInput(5, SecondsSince(mLastNonIdleTime) > 2.0f && car->mContext == Sound::CONTEXT_PLAYER ? 32767 : 0);
}

void SFXCTL_Engine_CG::UpdateRPM(float dt)
{
    const Zub_CarState* car = Car();
    const Attrib::Gen::engineaudio& engine = m_pZubCar->GetEngineAttributes();
    Follow(m_InterpolatedPhysRpm, m_pZubCar->PhysRPM, dt, engine.RpmInterpolationTime());
    const float s = m_InterpolatedPhysRpm.CurValue;
    float r = s;
    if (ShiftActive())
        r = m_pShiftCtl->m_InterpShiftRPM.CurValue;
    else if (AccelTransRunning())
        r = m_pAccelTransitionCtl->m_InterpEngRPM.CurValue;
    // With the clutch on, this replaces even a transition's RPM: from the last heard value it may
    // rise by up to 999 per update but fall by only 60.
    if (bClutchStateOn && !ShiftActive()) r = smooth(m_fEng_RPM, s, 999.0f, 60.0f);
    // The post-shift wobble counts twice in what is heard.
    SetEngRPM(r + 2.0f * m_RPM_LFO + m_ComppressionRPM.CurValue);

    // The needle starts from the RPM before wobble and compression, so it does not shake with
    // them.
    float v = r;
    const SHIFT_STAGE stage = m_pShiftCtl != nullptr ? m_pShiftCtl->eShiftState : SHFT_NONE;
    if (stage == SHFT_UP_DISENGAGE || stage == SHFT_UP_ENGAGING) {
        v = m_pShiftCtl->m_VisualRPM.CurValue;
    } else if (m_pAccelTransitionCtl != nullptr && m_pAccelTransitionCtl->eAccelTransFxState == FX_ACCEL_STATE_ATTACK) {
        // The attack's overshoot is heard but not shown.
        v = s;
    } else if (bIsRedlining) {
        // The needle bounces 0 to 200 RPM below the limiter.
        if (bRedliningBounce) {
            // Steps of 50 take four updates to reach 200 and four to return. The exact comparisons
            // work because the offset lands on both ends.
            RedlineingVisualOffset = smooth(RedlineingVisualOffset, 200.0f, 50.0f);
            if (RedlineingVisualOffset == 200.0f) bRedliningBounce = false;
        } else {
            RedlineingVisualOffset = smooth(RedlineingVisualOffset, 0.0f, 50.0f);
            if (RedlineingVisualOffset == 0.0f) bRedliningBounce = true;
        }
        v = r - RedlineingVisualOffset;
    }
    m_VisRpmAvg.Record(v);
    // 1000 RPM gives 0, 5500 gives 0.5 and 10000 gives 1.
    m_fVisualRpm = (m_VisRpmAvg.fAverage - 1000.0f) / 9000.0f;

    if (car->mContext == Sound::CONTEXT_PLAYER) {
        const float pct = car->mEngine.mRPMPct;
        if (bPreRace) {
            m_fVisualRpm = pct;
        } else if (tMergeWithPhysicsOffStart > 0.0f) {
            tMergeWithPhysicsOffStart = tMergeWithPhysicsOffStart - dt < 0.0f ? 0.0f : tMergeWithPhysicsOffStart - dt;
            // With 0.35 s left the weight is 0.5, so a physics value of 0.4 and a heard value of
            // 0.6 show 0.5. At zero the heard value has taken over fully.
            m_fVisualRpm = pct + ((kPreRaceBlend - tMergeWithPhysicsOffStart) / kPreRaceBlend) * (m_fVisualRpm - pct);
        }
    }

    m_fRpmRatio = (Clamp(m_fEng_RPM, 1000.0f, 10000.0f) - 1000.0f) / 9000.0f;
    const float bottom = engine.IsValid() ? engine.GranularRpmMin() : 0.0f;
    const float top = engine.IsValid() ? engine.GranularRpmMax() : 0.0f;
    // Maps the clamped RPM onto the engine's granular range: 5500 RPM is ratio 0.5, which in a
    // range of 2000 to 8000 gives 5000. Without valid attributes both ends are 0, and so is the
    // result.
    m_fSlickoRpm = bottom + m_fRpmRatio * (top - bottom);
}

void SFXCTL_Engine_CG::UpdateTorque(float dt)
{
    float t = m_pZubCar->PhysTRQ;
    if (ShiftActive())
        t = m_pShiftCtl->GetShiftingTRQ();
    else if (AccelTransRunning())
        t = m_pAccelTransitionCtl->m_InterpEngTorque.CurValue;
    Follow(m_InterpolatedTorque, t, dt, m_pZubCar->GetEngineAttributes().TorqueInterpolationTime());
    // The wobble is added after the follower, which would otherwise smooth it away.
    SetEngTorque(m_InterpolatedTorque.CurValue + m_TRQ_LFO);
}

void SFXCTL_Engine_CG::UpdateVolume(float)
{
    m_fEngineVol = 1.0f;
    // The shift's volume is an offset from full level, so 0 leaves the level at 1. The wobble is
    // in 32768ths: 3277 adds about 0.1.
    if (ShiftActive()) m_fEngineVol = 1.0f + m_pShiftCtl->m_InterpShiftVol.CurValue;
    m_fEngineVol += m_VOL_LFO / 32768.0f;
}

void SFXCTL_Engine_CG::UpdateEngineLFO_FX(float dt)
{
    int volA = 0, volT = 0, trqA = 0, trqT = 0, rpmA = 0, rpmT = 0;
    if (ShiftActive()) {
        m_pShiftCtl->GetLFO(volA, volT, trqA, trqT, rpmA, rpmT);
    } else {
        // Outside a shift the amplitudes stay 0, so the wobbles below return at once and these
        // zeros stand. Resetting the angles gives the next shift the same starting phase.
        m_VOL_LFO = m_RPM_LFO = m_TRQ_LFO = 0.0f;
        m_aglRPM_LFO = m_aglTRQ_LFO = m_aglVOL_LFO = kLFOStartAngle;
    }
    const auto wobble = [dt](int amp, int periodMs, unsigned short& angle, float& value) {
        if (amp == 0) return;
        // A period below 1 ms is raised to 1, which also prevents a division by zero.
        const int t = periodMs < 1 ? 1 : (periodMs > 10000 ? 10000 : periodMs);
        // With a 0.02 s frame and a 100 ms period the angle advances by about 13107, a fifth of a
        // turn.
        angle = static_cast<unsigned short>(
            (angle + static_cast<int>(65535.0f * dt / (static_cast<float>(t) / 1000.0f))) % 65535);
        value = static_cast<float>(amp) * bSin(angle);
    };
    wobble(rpmA, rpmT, m_aglRPM_LFO, m_RPM_LFO);
    wobble(trqA, trqT, m_aglTRQ_LFO, m_TRQ_LFO);
    wobble(volA, volT, m_aglVOL_LFO, m_VOL_LFO);
}

void SFXCTL_Engine_CG::UpdateCompression(float dt)
{
    // Cleared first on each update, so the 32767 set below lasts for a single update.
    SetInput(0, 0);
    m_ComppressionRPM.Update(dt);
    if (!bPlayCompression || g_pZubSound == nullptr) return;
    // The same random length serves both stages, so the RPM bump rises and falls symmetrically, to
    // a peak of at least 25 RPM.
    const int n = 25 + g_pZubSound->Random(100);
    const float a = 25.0f + g_pZubSound->Random(100.0f);
    m_ComppressionRPM.ClearStages();
    m_ComppressionRPM.AddStage(0.0f, a, n, EQ_PWR_SQ);
    m_ComppressionRPM.AddStage(a, 0.0f, n, EQ_PWR_SQ);
    bPlayCompression = false;
    SetInput(0, 32767);
}

void SFXCTL_Engine_CG::UpdateFilterFX()
{
    if (m_p3DCarPosCtl == nullptr) return;
    const Zub_CarState* car = Car();
    const bool racer = car->mContext == Sound::CONTEXT_AIRACER || car->mContext == Sound::CONTEXT_COP;
    const float d = static_cast<float>(m_p3DCarPosCtl->GetDMIX_InputValue(racer ? 0 : 1)) / 100.0f;
    // Zero up to a distance of 6.5 and one from 50.5 on; 28.5 gives 0.5.
    const float x = Clamp((d - 6.5f) / 44.0f, 0.0f, 1.0f);
    // The curve's level in hundredths of a decibel, back to a gain.
    const int q = ZYLMixShape::GetQ15FromHundredthsdB(
        ZYLMixShape::GetCurveOutput(SHAPE_DWN_ONE_MIN_EQPWR_SQ, static_cast<int>(32766.0f * x), true));
    // A full gain of 32767 gives MaxLPF, and a gain of 0 gives the floor of 725.
    const int cutoff = static_cast<int>(725.0f + (static_cast<float>(q) / 32767.0f) * (MaxLPF - 725));
    m_DistanceFltr = cutoff < 0 ? 0 : (cutoff > 32767 ? 32767 : cutoff);
}

void SFXCTL_Engine_CG::UpdateRedlining(float dt)
{
    bWasRedlining = bIsRedlining;
    const Zub_CarState* car = Car();
    if (car->mContext != Sound::CONTEXT_AIRACER) {
        // In top gear there is no higher gear to wait for, so redlining does not start. At exactly
        // kRedlineRPM the state stays as it is, because both tests are strict.
        if (!bIsRedlining && !ShiftActive() && m_pZubCar->CurGear != car->mTopGear && m_fEng_RPM > kRedlineRPM) {
            bIsRedlining = true;
            const float k = RedLineDelayPerGear.GetValue(static_cast<float>(m_pZubCar->CurGear));
            const float eng = RedLineEngFactor.CurValue, samp = RedLineSampFactor.CurValue;
            // The fade time shrinks with the factor: from 1 it takes k times 450 ms, from 0.5 half
            // that. Re-entering the redline before the factors have recovered thus does not slow
            // the change.
            RedLineEngFactor.Initialize(eng, 0.15f, k * 450.0f * eng, LINEAR);
            RedLineSampFactor.Initialize(samp, 0.85f, k * 120.0f * (1.0f - samp), LINEAR);
            bRedliningBounce = true;
            RedlineingVisualOffset = 0.0f;
        } else if (bIsRedlining && (m_fEng_RPM < kRedlineRPM || ShiftActive())) {
            bIsRedlining = false;
            const float eng = RedLineEngFactor.CurValue, samp = RedLineSampFactor.CurValue;
            // Recovery is quick: 42.5 ms from a factor of 0.15, and less if the fade had not got
            // that far.
            RedLineEngFactor.Initialize(eng, 1.0f, 50.0f * (1.0f - eng), LINEAR);
            RedLineSampFactor.Initialize(samp, 0.0f, 50.0f * samp, LINEAR);
        }
    }
    // Outside the context test, so the factors advance for AI racers too, though those never enter
    // the redline here.
    RedLineEngFactor.Update(dt);
    RedLineSampFactor.Update(dt);
}

void SFXCTL_Engine_CG::UpdateDeltaRPM(float dt)
{
    // Change since the last update on the granular scale, without sign, so rising and falling revs
    // count alike.
    mfDeltaRpm = std::fabs(mfPrevSlickoScaledRPM - m_fSlickoRpm);
    mfPrevSlickoScaledRPM = m_fSlickoRpm;
    const Attrib::Gen::engineaudio& engine = m_pZubCar->GetEngineAttributes();
    Follow(m_InterpolatedDeltaRpm1, mfDeltaRpm, dt, engine.DeltaRpmTime1());
    Follow(m_InterpolatedDeltaRpm2, mfDeltaRpm, dt, engine.DeltaRpmTime2());
}

void SFXCTL_Engine_CG::UpdateTPos(float dt)
{
    // During a shift the shift controller's throttle stands in for the driver's, so the sound
    // follows the shift.
    const float target = ShiftActive() ? m_pShiftCtl->mfThrottlePos : Car()->mEngine.mThrottle;
    Follow(m_InterpolatedThrottlePos, target, dt, m_pZubCar->GetEngineAttributes().ThrottleInterpolationTime());
}

void SFXCTL_Engine_CG::UpdateMixerOutputs()
{
    const Zub_CarState* car = Car();
    if (car == nullptr || m_pZubCar == nullptr) return;
    const float now = SndBase::m_fRunningTime;
    bool steady = false;
    if (m_pZubCar->GetVelocityMagnitudeMPH() > 30.0f && mfDeltaRpm < 30.0f)
        steady = now > mtSteadyDuration + 3.0f;
    else
        mtSteadyDuration = now;
    if (steady) {
        // A zero count requests one compression effect and draws a new random wait. The count
        // falls only while the car is steady, so an interrupted cruise resumes the remaining wait.
        if (mSteadyFrameCnt == 0) {
            const int extra = g_pZubSound != nullptr ? g_pZubSound->Random(MAX_NUM_FRAME_BETWEEN_COMPRESS) : 0;
            mSteadyFrameCnt = static_cast<unsigned short>(MIN_NUM_FRAME_BETWEEN_COMPRESS + extra);
            bPlayCompression = true;
        }
        --mSteadyFrameCnt;
    }
    // 983010 is 32767 times 30. The steps come to 983 up and 196 down, so at 30 updates a second
    // the input takes about one second to rise and over five to fall.
    const int up = (983010 / Smoother_Up_Steady_State) & 0x7FFF;
    const int down = (983010 / Smoother_Down_Steady_State) & 0x7FFF;
    SetInput(6, smooth(GetInput(6), steady ? 32767 : 0, up, down));
    if (car->mContext == Sound::CONTEXT_PLAYER) {
        const Attrib::Gen::engineaudio& engine = m_pZubCar->GetEngineAttributes();
        const float scale = engine.DeltaRpmScale();
        const int limit = engine.DeltaRpmLimit();
        const auto input = [&](const cInterpLine& line) {
            // With a scale of 100, a change of 12.5 gives 1250, cut to the limit if that is lower;
            // a negative result becomes 0.
            const int v = static_cast<int>(scale * line.CurValue);
            return v < 0 ? 0 : (v > limit ? limit : v);
        };
        SetInput(7, input(m_InterpolatedDeltaRpm1));
        SetInput(8, input(m_InterpolatedDeltaRpm2));
    }
}
