// The physics controller of player, AI racer and cop cars, and the replay of
// cinematic rev tracks that stands in for physics while a scene plays.
#include "sound/sfxctl/SFXCTL_Physics.h"

#include <cmath>
#include <cstring>

#include "core/spline/UMathSpline.h"
#include "events/Dudaza.h"
#include "events/messages/Messages.h"
#include "sim/interfaces/INIS.h"
#include "camera/KIVHelpers.h"
#include "sound/STATE_Base.h"
#include "sound/SndCamera.h"
#include "sound/ZubCar.h"
#include "sound/ZubSound.h"
#include "sound/sfxctl/ZubSndUtil.h"

// Derives throttle, RPM, torque, gear and acceleration from the simulated car and hands them to
// other sound code through the car's sound object. InitSFX has to run first, since it copies the
// car's limits and RPM curve. UpdateParams then computes the frame's values and asks ReplayRevs
// whether a recorded rev track takes their place; if so UpdateNIS is in charge of publishing,
// otherwise PublishOutputs is. UpdateMixerOutputs reads the published RPM back, so it shows a
// replay's revs as well.
SndBase::TypeInfo SFXCTL_Physics::s_TypeInfo = {SndTypeId(eMM_PLAYERCAR, 0), "SFXCTL_Physics", &SFXCTL::s_TypeInfo,
                                                SFXCTL_Physics::CreateObject};

namespace {

// This is on the 0 to 100 throttle scale, and exactly 30 does not yet count as accelerating.
constexpr float kAccelThrottle = 30.0f;

// The clamp comes before the cast because converting a float outside the range of int is
// undefined.
int ClampInput(float v) { return v < 0.0f ? 0 : (v > 32767.0f ? 32767 : static_cast<int>(v)); }

// Tracks store the gear as a float. It is cut towards zero, so 2.9 gives 2, and held between
// REVERSE and SEVENTH_GEAR so that the cast gives a gear in range.
Gear GearOf(float g)
{
    const int n = static_cast<int>(g);
    return static_cast<Gear>(n < REVERSE ? REVERSE : (n > SEVENTH_GEAR ? SEVENTH_GEAR : n));
}

}  // namespace

SFXCTL_Physics::SFXCTL_Physics()
    : PhysicsRPM(1000.0f), fMaxPhysRPM(10000.0f), PhysicsTRQ(0.0f), fMaxPhysTRQ(0.0f), m_fThrottle(0.0f),
      m_OldThrottle(0.0f), m_fDeltaDesiredSpeed(2), IsAccelerating(false), m_CurGear(NEUTRAL), m_LastGear(NEUTRAL),
      mRPMCurve(nullptr), PattternPlay(false), PatternNumber(11), CarID(-1), bPlayerEngEnable(false),
      RevFramesRemaining(0), NISRevingEnabled(false), eCurNisRevingState(NIS_OFF), TimeIntoRev(0.0f),
      NISRPM(1000.0f), NISTRQ(0.0f)
{
    m_fDeltaDesiredSpeed.Flush(0.0f);
    mMsgRevEngine = Dudaza::Handler::Create(this, &SFXCTL_Physics::MsgRevEngine, EventSys::Hash32("QRev"), 0);
    mMsgRevOff = Dudaza::Handler::Create(this, &SFXCTL_Physics::MsgRevOff, EventSys::Hash32("RevOFF"), 0);
    if (g_pZubSound != nullptr) PatternNumber = 11 + g_pZubSound->Random(4);
}

SFXCTL_Physics::~SFXCTL_Physics()
{
    Dudaza::Handler::Destroy(mMsgRevEngine);
    Dudaza::Handler::Destroy(mMsgRevOff);
}

Zub_CarState* SFXCTL_Physics::Car() const { return m_pStateBase != nullptr ? m_pStateBase->m_pCar : nullptr; }

void SFXCTL_Physics::SetupSFX(CSTATE_Base* state)
{
    SFXCTL::SetupSFX(state);
    if (m_pZubCar != nullptr) m_pZubCar->m_pPhysicsCTL = this;
}

void SFXCTL_Physics::InitSFX()
{
    if (const Zub_CarState* car = Car()) {
        fMaxPhysTRQ = car->mMaxTorque;
        fMaxPhysRPM = car->mMaxRPM;
        fMinPhysRPM = car->mMinRPM;
        fRedLinePhysRPM = car->mRedline;
        // Rescales the redline so that the car's maximum becomes 10000: 7000 of 8000 gives 8750.
        // The test avoids a division by zero for a car with no maximum.
        RedLineRPM = car->mMaxRPM != 0.0f ? 10000.0f * car->mRedline / car->mMaxRPM : 0.0f;
        if (car->mAttributes.IsValid() && car->mAttributes.IsTruck()) SetInput(11, 32767);
    }
    // The throttle test needs a value below zero, so an AI car's first update still takes the
    // off-throttle branch.
    m_tHoldDecel = 0.0f;
    // Null also means that the RPM fraction is used unshaped. Clearing it first keeps an earlier
    // curve from surviving when InitSFX runs again for a car without one.
    mRPMCurve = nullptr;
    UMath::Matrix4 curve;
    if (m_pZubCar != nullptr && m_pZubCar->GetEngineAttributes().RPMCurve(curve)) {
        // The curve arrives as a matrix and is copied byte for byte into the spline's type, so the
        // build must stop if the two sizes ever differ.
        static_assert(sizeof curve == sizeof mRPMCurveData);
        std::memcpy(static_cast<void*>(&mRPMCurveData), &curve, sizeof curve);
        mRPMCurve = &mRPMCurveData;
    }
}

void SFXCTL_Physics::PublishOutputs()
{
    if (m_pZubCar == nullptr) return;
    m_pZubCar->PhysTRQ = PhysicsTRQ;
    m_pZubCar->PhysRPM = PhysicsRPM;
    m_pZubCar->bIsAccelerating = IsAccelerating;
    m_pZubCar->CurGear = m_CurGear;
    m_pZubCar->fTrottle = m_fThrottle;
}

// True means a replay has charge of this frame, and the caller must not publish physics over it.
// The scene case advances just when sceneStep is set; the AI racer case advances by dt on each
// call.
bool SFXCTL_Physics::ReplayRevs(bool sceneStep, float dt)
{
    const Zub_CarState* car = Car();
    if (CinematicWithOwnAudio()) {
        KIVScene* scene = INIS::mInstance->GetAnimScene();
        if (scene == nullptr) return false;
        UpdateNIS(scene->GetTimeElapsed(), sceneStep ? dt : 0.0f);
        return true;
    }
    if (GameFlowSndState[3] != 0 && car != nullptr && car->mContext == Sound::CONTEXT_AIRACER) {
        UpdateNIS(0.0f, dt);
        return true;
    }
    return false;
}

void SFXCTL_Physics::UpdateParams(float dt)
{
    Zub_CarState* car = Car();
    if (car == nullptr) return;
    m_LastGear = m_CurGear;
    m_CurGear = car->mDriveline.mGear;
    m_OldThrottle = m_fThrottle;

    if (car->mControlSource == CONTROL_AI) {
        m_fDeltaDesiredSpeed.Record(car->mDesiredSpeed - m_OldDesiredSpeed);
        m_OldDesiredSpeed = car->mDesiredSpeed;
        const float change = m_fDeltaDesiredSpeed.fAverage;
        // Each frame with a falling average sets the half second again, so it runs out only after
        // the slowing ends. With a dt of 0.125 the last slowing frame leaves 0.375, the next four
        // leave 0.25, 0.125, 0 and -0.125, and the fifth raises the throttle.
        if (change < 0.0f) m_tHoldDecel = 0.5f;
        if (change > -1.0f && m_tHoldDecel < 0.0f) {
            m_fThrottle = smooth(m_fThrottle, 100.0f, 50.0f);
        } else {
            // A slowing AI keeps off the throttle a while after it stops slowing.
            m_tHoldDecel -= dt;
            m_fThrottle = smooth(m_fThrottle, 0.0f, 50.0f);
        }
    } else {
        m_fThrottle = 100.0f * car->mEngine.mThrottle;
    }

    const float now = m_pStateBase->t_CurTime;
    if (m_fThrottle > kAccelThrottle) {
        // The time is taken on the change alone, so it marks when acceleration began, not the
        // latest frame of it.
        if (!IsAccelerating) t_Last_Accel = now;
        IsAccelerating = true;
    } else {
        if (IsAccelerating) t_Last_Deccel = now;
        IsAccelerating = false;
    }

    PhysicsTRQ = car->mEngine.mLoad;
    float r = car->mEngine.mRPMPct;
    if (mRPMCurve != nullptr) r = UMath::GetValueFromSpline(r, *mRPMCurve);
    // The clamp follows the spline because a curve can leave the 0 to 1 range. A fraction of 0
    // then gives 1000 RPM, 0.5 gives 5500 and 1 gives 10000.
    r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    PhysicsRPM = 1000.0f + 9000.0f * r;

    if (!ReplayRevs(true, dt)) PublishOutputs();
}

void SFXCTL_Physics::UpdateMixerOutputs()
{
    const Zub_CarState* car = Car();
    if (car == nullptr || m_pDMixIO == nullptr) return;
    const float s = bLength(&car->mVel0) * kMphPerMetrePerSecond;
    // The four speed inputs reach full scale at 30, 60, 100 and 140 mph. At 45 mph they read
    // 32767, 24575, 14745 and 10532.
    SetInput(0, ClampInput(32767.0f * s / 30.0f));
    SetInput(1, ClampInput(32767.0f * s / 60.0f));
    SetInput(2, ClampInput(32767.0f * s / 100.0f));
    SetInput(3, ClampInput(32767.0f * s / 140.0f));
    const float rpm = m_pZubCar != nullptr ? m_pZubCar->PhysRPM : PhysicsRPM;
    // Falls as the engine speeds up: 32767 at 1000 RPM, 16383 at 5500 and 0 at 10000.
    SetInput(4, ClampInput(32767.0f * (10000.0f - rpm) / 9000.0f));
    SetInput(10, IsAccelerating ? 32767 : 0);
    bVector3 relative;
    bSub(&relative, &car->mVel0, &SndCamera::m_v3WorldCamVel[0]);
    // This is the length of the velocity difference, so pulling away from the camera counts as
    // much as approaching it.
    float closing = bLength(&relative) * kMphPerMetrePerSecond;
    closing = closing < 0.0f ? 0.0f : (closing > 50.0f ? 50.0f : closing);
    SetInput(12, ClampInput(32767.0f * closing / 50.0f));
    SetInput(5, 32767 * car->GetWheelsOnGround());
    SetInput(6, smooth(GetInput(6), 32767, 16383));
    SetInput(8, 0);
    SetInput(7, 0);
}

void SFXCTL_Physics::UpdateNIS(float sceneTime, float dt)
{
    NIS_RevManager* revs = g_pNISRevMgr;
    // A close frees the tracks: a replay still reading one stops where it is.
    if (eCurNisRevingState == NIS_PATTERN_ON && (revs == nullptr || revs->mGeneration != mRevGeneration)) {
        eCurNisRevingState = NIS_OFF;
        pRevData = nullptr;
        NumDataPoints = 0;
    }
    const bool newData = revs != nullptr && CarID >= 0 && CarID < NIS_MAX_REVVING_CARS && revs->mIsNewRevData[CarID];
    if (eCurNisRevingState == NIS_OFF || newData) {
        if (newData) revs->mIsNewRevData[CarID] = false;
        TimeIntoRev = sceneTime;
        eCurNisRevingState = NIS_OFF;
        const Zub_CarState* car = Car();
        CarID = car != nullptr ? car->mNISCarID : -1;
        // Leaving here publishes nothing, so the car's sound object keeps its last values. The
        // state stays off, and the next call looks for a track again.
        if (CarID < 0 || CarID >= NIS_MAX_REVVING_CARS || revs == nullptr || !revs->IsInitialized) return;
        const sEngRevvingDataSet& set = revs->mEngineDataSet[CarID];
        if (set.NumPoints <= 1 || set.DataPoints == nullptr) return;
        // The track taken is no longer new, whichever slot the car played before.
        revs->mIsNewRevData[CarID] = false;
        eCurNisRevingState = NIS_PATTERN_ON;
        TimeIntoRev = sceneTime;
        NumDataPoints = set.NumPoints;
        pRevData = set.DataPoints;
        mRevGeneration = revs->mGeneration;
        mTmpCtn = 0;
        mTime = dt;
    }
    if (pRevData == nullptr) return;

    if (eCurNisRevingState == NIS_PATTERN_ON) {
        TimeIntoRev = mTime;
        float t = pRevData->time;
        // A long frame can pass several points in one call, and the values of those in between are
        // skipped.
        while (TimeIntoRev > t && eCurNisRevingState != NIS_OFF) {
            // The count drops before the pointer may move, so when the points run out pRevData
            // still rests on the last one and the reads below stay inside the track.
            --NumDataPoints;
            t = pRevData->time;
            if (NumDataPoints <= 0)
                eCurNisRevingState = NIS_OFF;
            else
                ++pRevData;
            ++mTmpCtn;
        }
        if (eCurNisRevingState == NIS_PATTERN_ON) {
            NISRPM = pRevData->RPM;
            NISTRQ = pRevData->Trq;
        }
    }

    // These replace the physics values that UpdateParams computed earlier in the frame. After the
    // last point NISRPM and NISTRQ still hold what was read before.
    PhysicsTRQ = NISTRQ;
    PhysicsRPM = NISRPM;
    IsAccelerating = pRevData->IsAccel;
    m_fThrottle = pRevData->Throttle;
    if (m_pZubCar != nullptr) {
        m_pZubCar->PhysTRQ = PhysicsTRQ;
        m_pZubCar->PhysRPM = PhysicsRPM;
        m_pZubCar->bIsAccelerating = IsAccelerating;
        // Only the published gear comes from the track; m_CurGear keeps the simulated one.
        m_pZubCar->CurGear = GearOf(pRevData->Gear);
        m_pZubCar->fTrottle = m_fThrottle;
    }
    // The replay's clock is this sum of steps, so a dt of 0 holds the track in place.
    mTime += dt;
}
