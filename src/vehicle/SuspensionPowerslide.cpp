// The drift: start, hold, winding down, chaining into the opposite drift and
// ending, and the answers the rest of the game asks about it.
#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "gameplay/GCurveTagManager.h"
#include "sim/Sim.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Runs the drift as a small state machine on mTractionMode, which DoPowerslide advances by at most
// one stage a call: normal, PowerslideInit while the car breaks away, Powersliding, and back to
// normal through DoPowerslideEnd. The values that last from step to step live in mPowerslideInfo,
// where dir is 1 for a left drift and -1 for a right one. A gentle exit sets smoothStopRate and
// lets the target slip angle shrink until the stop test fires; forced exits end at once. Two
// road-flag masks hold the choice of drift line.
float Tweak_DriftIdleTime = 1.0f;

using namespace Handling;

namespace {

constexpr float kSmoothStopRate = 7.0f;
constexpr float kFailsafeStopTime = 0.15f;
constexpr float kAIMinDriftTime = 0.25f;
constexpr float kTooSlow = 2.23515f;       // 5 mph
constexpr float kAirborneSlow = 13.4109f;  // 30 mph

// Drift-line flags of the road segments.
constexpr unsigned int kEasyLeft = 0x00800000, kMedLeft = 0x01000000, kHardLeft = 0x02000000;
constexpr unsigned int kEasyRight = 0x00100000, kMedRight = 0x00200000, kHardRight = 0x00400000;
// Covers the six flags above and also 0x04000000, so that bit is excluded too while a line is
// locked.
constexpr unsigned int kDriftLineMask = 0x07f00000;

}  // namespace

// ---- answers --------------------------------------------------------------------------

bool Suspension::IsPowersliding() const
{
    // The two chaining fields keep the answer true between two chained drifts, when the mode is
    // already back to normal.
    return mTractionMode == eTractionModePowerslideInit || mTractionMode == eTractionModePowersliding ||
           mPowerslideInfo.chainTimes > 0 || mPowerslideInfo.chainingDir != 0.0f;
}
float Suspension::GetPowerslideDir() const { return IsPowersliding() ? mPowerslideInfo.dir : 0.0f; }
float Suspension::GetPowerslideAngle() const { return IsPowersliding() ? mPowerslideInfo.absSteerInput : 0.0f; }
int Suspension::PowerslideChainingTimes() const { return IsPowersliding() ? mPowerslideInfo.chainTimes : 0; }
float Suspension::GetSteeringInput() const { return mPowerslideInfo.absSteerInput; }
bool Suspension::IsDoingBrakePowerslide() const
{
    return IsPowersliding() && mInput != nullptr && mInput->GetControlPowerslideBrake() &&
           mInput->GetControlGas() == 0.0f;
}
PowerslideExitReason Suspension::GetPowerslideExitReason() const
{
    return static_cast<PowerslideExitReason>(mPowerslideInfo.exitReason);
}
bool Suspension::ShouldBestAIBePowersliding() const { return mPowerslideInfo.AIBestAIShouldBeDrifting; }
void Suspension::StopPowerslide()
{
    // The test matters because ending a drift sets the normal mode, which would cut short a wall
    // assist.
    if (IsPowersliding()) DoPowerslideEnd(false);
}
bool Suspension::IsInPowerSlideZone() const { return mPowerslideInfo.curveTagInfo.isInZone; }
float Suspension::GetPowerSlideMinSpeed() const
{
    // The value is in mph; DoPowerslide converts it before comparing it with the speed in m/s.
    return IsPlayerCar() ? mPowerslideInfo.attrib.DriftStartMinSpeed() : mPowerslideInfo.attrib.AIDriftStartMinSpeed();
}

// ---- the drift ------------------------------------------------------------------------

void Suspension::DoPowerslideEnd(bool keepChaining)
{
    // keepChaining leaves chainingDir and the road masks in place, so that the next DoPowerslide
    // call, in normal mode, can start the opposite drift.
    if (!keepChaining) {
        mMustIncludeRoadFlags = mExcludeRoadFlags = 0;
        mPowerslideInfo.EndPowerslide();
    }
    SetTractionMode(eTractionModeNormal, eTractionModeNone, 0.0f);
}

// A call handles the one branch that fits the mode and returns true while a drift is starting or
// running. hasReleasedGaz and externalStopFast matter only during the hold, before the wind-down
// has begun.
bool Suspension::DoPowerslide(const State& state, bool hasTriggered, bool hasReleasedGaz, bool externalStopFast,
                              bool manual, float forcedStartDir)
{
    PowerslideInfo& info = mPowerslideInfo;
    const Attrib::Gen::powerslide& tuning = info.attrib;
    const bool player = IsPlayerCar();
    const float dt = state.time;
    const float slipStart = player ? tuning.DriftSlipAngleStart() : tuning.AIDriftSlipAngleStart();
    const float slipStop = player ? tuning.DriftSlipAngleStop() : tuning.AIDriftSlipAngleStop();

    if (mTractionMode == eTractionModeNormal) {
        DoPowerslideTrajectoryBending(state);
        if (info.smoothEndTime > 0.0f) {
            info.smoothEndTime = VU0_floatmax(0.0f, info.smoothEndTime - dt);
            DoPowerslideAngularVelocityDamping(state, ePowerslideAngVelDampingEnded);
        }
        // A pending chain direction replaces a fresh trigger, but the player still has to pass
        // manual and the minimum speed. An AI car needs a trigger, CanAIPowerslide and a type
        // other than None.
        bool request;
        if (player)
            request = manual && (hasTriggered || info.chainingDir != 0.0f) &&
                      state.speed > tuning.DriftStartMinSpeed() * kMpsPerMph;
        else
            request = hasTriggered && CanAIPowerslide(state.speed) &&
                      info.AITypeSkill != GRace::kAIPowerslideTypeSkill_None;
        if (!request) {
            if (player) {
                // Without a new request the chain is over; clearing both fields also makes
                // IsPowersliding false.
                info.chainingDir = 0.0f;
                info.chainTimes = 0;
            }
            return false;
        }
        if (player) {
            if (forcedStartDir != 0.0f) {
                info.dir = forcedStartDir;
            } else if (info.chainingDir != 0.0f) {
                info.dir = info.chainingDir;
                ++info.chainTimes;
                info.chainingDir = 0.0f;
                info.trajBending = 0.0f;
                mTrackCenterPositionOffset = UMath::Vector3{0.0f, 0.0f, 0.0f};
            } else {
                const float threshold =
                    mCurrentController.IsValid() ? mCurrentController.DriftSteerStartThreshold() : 0.0f;
                // With a threshold of 0.2, steering of -0.5 gives 1 for left, 0.5 gives -1, and
                // 0.1 gives 0.
                info.dir = state.raw_steer_input < -threshold ? 1.0f
                           : state.raw_steer_input > threshold ? -1.0f
                                                               : 0.0f;
            }
        } else {
            if (info.AITypeSkill == GRace::kAIPowerslideTypeSkill_None)
                bAssertFail("mPowerslideInfo.AITypeSkill != GRace::kAIPowerslideTypeSkill_None", KORB_FILE,
                            __LINE__);
            // Depends on the order of the enum: types up to kAIPowerslideTypeSkill_HardLeft drift
            // left and the later ones right.
            info.dir = info.AITypeSkill <= GRace::kAIPowerslideTypeSkill_HardLeft ? 1.0f : -1.0f;
            info.hasDriftedThisCurve = true;
        }
        info.targetSlipAngle = info.dir * slipStart;
        info.timeSinceLowTraction = 0.0f;
        SetTractionMode(eTractionModePowerslideInit, eTractionModeNone, 0.0f);
        return true;
    }

    if (mTractionMode == eTractionModePowerslideInit) {
        // Both sides carry the size of the target, so this asks if the slip in the wanted
        // direction has reached slipStart. For a right drift with slipStart 10, a slip of -12
        // gives 120 against 100 and passes.
        if (state.slipangle * info.targetSlipAngle >= slipStart * std::fabs(info.targetSlipAngle)) {
            info.InitPowerslide(mTractionModeVars[0] - 0.1f, state.speed);
            if (mTransmission != nullptr) mTransmission->Shift(static_cast<GearID>(mTransmission->GetGear() - 1));
            info.wasBoostingBeforeDrift = mEngine != nullptr && mEngine->IsPowerslideNOSEngaged();
            DoPowerslideSplineLockInit();
            SetTractionMode(eTractionModePowersliding, eTractionModeNone, 0.0f);
            return true;
        }
        // Give the car a moment to break away; then give up.
        if (info.timeSinceLowTraction == 0.0f) {
            info.timeSinceLowTraction = Tweak_DriftIdleTime;
        } else {
            info.timeSinceLowTraction = VU0_floatmax(0.0f, info.timeSinceLowTraction - dt);
            if (info.timeSinceLowTraction == 0.0f) {
                DoPowerslideEnd(false);
                return false;
            }
        }
        return true;
    }

    if (mTractionMode != eTractionModePowersliding) return false;

    const bool belowStop = state.slipangle * info.dir < slipStop;
    const bool tooSlow = state.speed < kTooSlow;
    const bool airborneSlow = GetNumWheelsOnGround() == 0 && state.speed < kAirborneSlow;
    // An AI car is given its first 0.25 s before a small slip angle can end the drift; the player
    // isn't.
    const bool stop = player ? belowStop : (belowStop && info.time > kAIMinDriftTime);
    if (stop || info.failsafeStopTime > kFailsafeStopTime || tooSlow || airborneSlow) {
        if (info.exitReason == kPowerslideExitReason_NA) info.exitReason = kPowerslideExitReason_Normal;
        DoPowerslideEnd(player && info.chainingDir != 0.0f);
        return false;
    }

    if (player && hasTriggered && info.chainingDir == 0.0f) {
        // Triggering again while steering the other way books the opposite drift. Steering of 0.6
        // gives -1, so in a left drift chainingDir becomes -1, and the exit test below starts
        // winding this drift down.
        const float intended = -UMath::SignumNoZero(state.steer_input);
        if (intended != info.dir) info.chainingDir = intended;
    }

    DoPowerslideSplineLockIntersections();
    info.time += dt;
    const bool nosNow = mEngine != nullptr && mEngine->IsPowerslideNOSEngaged();
    if (nosNow && !info.wasBoostingBeforeDrift && !info.hasStartedBoostingAfterDrift) {
        info.hasStartedBoostingAfterDrift = true;
        info.boostTime = 0.0f;
    }
    if (info.hasStartedBoostingAfterDrift) info.boostTime += dt;

    const unsigned int bars = mEngine != nullptr ? static_cast<unsigned int>(mEngine->GetNumberOfPowerslideNOSEngaged()) : 0u;
    info.assistForwardSpeed += dt * tuning.DriftBoostAccel(bars);
    if (state.gas_input < 0.1f) {
        info.assistForwardSpeed -= tuning.DriftDecelRate() * dt;
        DoPowerslideLinearVelocityDamping(state, 1.0f, ePowerslideAngVelDampingBrakeDrift);
    }
    const float maxSpeed = player ? tuning.DriftMaxSpeed() : tuning.AIDriftMaxSpeed();
    info.assistForwardSpeed = UMath::Clamp(info.assistForwardSpeed, 0.0f, maxSpeed * kMpsPerMph);

    // Once the wind-down has started these exits are skipped, so its reason isn't overwritten.
    if (info.smoothStopRate == 0.0f) {
        const float minSpeed = (player ? tuning.DriftMinSpeed() : tuning.AIDriftMinSpeed()) * kMpsPerMph;
        if (externalStopFast) {
            info.exitReason = kPowerslideExitReason_Forced;
            DoPowerslideEnd(false);
            return false;
        }
        const float wallSum = mPowerslideWallCollisionIntensitySum;
        // A player with a dumbFactor loses the drift at the first recorded wall hit; otherwise the
        // summed hits must exceed the tuned maximum.
        if ((player && wallSum > 0.0f && info.dumbFactor > 0.0f) || wallSum > tuning.DriftWallCollisionMaxIntensity()) {
            mPowerslideWallCollisionIntensitySum = 0.0f;
            info.exitReason = kPowerslideExitReason_Forced;
            DoPowerslideEnd(false);
            return false;
        }
        const bool counterExit = player && info.inputOppositeDir &&
                                 std::fabs(state.raw_steer_input) > tuning.DriftCounterSteerExitInput();
        const bool leftZone = !player && !info.curveTagInfo.isInZone;
        if (hasReleasedGaz || info.chainingDir != 0.0f || state.speed < minSpeed || counterExit || leftZone) {
            info.exitReason = kPowerslideExitReason_Normal;
            info.smoothStopRate = kSmoothStopRate;
        }
    }

    if (info.smoothStopRate > 0.0f) {
        // A step of 0.05 s keeps 0.65 of the angle. The clamp stops a step longer than 1/7 s from
        // flipping its sign.
        info.targetSlipAngle *= UMath::Clamp(1.0f - kSmoothStopRate * dt, 0.0f, 1.0f);
        // Counts the time for which the target is below the stop angle but the car still slides;
        // past 0.15 s the test above ends the drift anyway.
        if (info.targetSlipAngle * info.dir < slipStop) info.failsafeStopTime += dt;
        DoPowerslideAngularVelocityDamping(state, ePowerslideAngVelDampingEnding);
    } else {
        const float steer = player ? DoPowerslideRemapSteerInput(state.steer_input) : state.steer_input;
        info.input.Record(steer, Sim::GetTime());
        const float average = info.input.fAverage;
        const float derivative = dt > 0.0f ? (average - info.lastInput) / dt : 0.0f;
        info.lastInput = average;
        // Steering against the drift counts as 0, so the target drops to the smallest slip angle
        // and doesn't change side.
        info.inputOppositeDir = info.dir * average < 0.0f;
        info.absSteerInput = info.inputOppositeDir ? 0.0f : std::fabs(average);
        const float d = derivative * info.dir;
        DoPowerslideAngularVelocityDamping(state, d > 0.0f   ? ePowerslideAngVelDampingCountersteering
                                                  : d < 0.0f ? ePowerslideAngVelDampingSteering
                                                             : ePowerslideAngVelDampingConstantSteer);
        const float minSlip = player ? tuning.DriftMinSlipAngle() : tuning.AIDriftMinSlipAngle();
        const float maxSlip = player ? tuning.DriftMaxSlipAngle() : tuning.AIDriftMaxSlipAngle();
        // With limits of 15 and 55 an input of 0.5 gives 35, on the side the target already has.
        info.targetSlipAngle =
            UMath::Signum(info.targetSlipAngle) * (minSlip + info.absSteerInput * (maxSlip - minSlip));
        DoPowerslideGameplay(state);
    }

    DoPowerslideForces(state);
    DoPowerslideTrajectoryBending(state);
    if (player && dt > 0.0f) {
        // Slowing by 3.5 m/s² gives 0.5, and the average of such values, not the single one, picks
        // the rumble from the spline.
        const float decel = UMath::Ramp(-(state.speed - mLastSpeed) / dt, 1.0f, 6.0f);
        mPowerslideHudDeccel.Record(decel, Sim::GetTime());
        const bMatrix4 rumble = SplineOf(tuning, &Attrib::Gen::powerslide::DriftRumbleSpline);
        DoInstantRumble(UMath::GetValueFromSpline(mPowerslideHudDeccel.fAverage, rumble));
    }
    return true;
}

// ---- the drift line ---------------------------------------------------------------------

void Suspension::DoPowerslideSplineLockInit()
{
    const unsigned int side = mPowerslideInfo.dir > 0.0f   ? (kEasyLeft | kMedLeft | kHardLeft)
                              : mPowerslideInfo.dir < 0.0f ? (kEasyRight | kMedRight | kHardRight)
                                                           : 0u;
    // Picks from the flags the road has at this moment; with no line on the drift's side the
    // earlier masks stay.
    const unsigned int match = mRoadFlags & side;
    if (match == 0) return;
    mMustIncludeRoadFlags = match;
    mExcludeRoadFlags = kDriftLineMask & ~match;
    mPowerslideInfo.hasSetExcludeFlags = true;
}

// Chooses the line anew from how hard the driver steers, on roads that carry both flags 0x8 and
// 0x1.
void Suspension::DoPowerslideSplineLockIntersections()
{
    const PowerslideInfo& info = mPowerslideInfo;
    if (!HasRoadFlagSet(0x8) || !HasRoadFlagSet(0x1) || (info.dir != 1.0f && info.dir != -1.0f)) return;
    const Attrib::Gen::powerslide& t = info.attrib;
    if (t.Num_DriftSplineLockEasyInputRange() != 2)
        bAssertFail("mPowerslideInfo.attrib.Num_DriftSplineLockEasyInputRange() == 2", KORB_FILE, __LINE__);
    if (t.Num_DriftSplineLockMedInputRange() != 2)
        bAssertFail("mPowerslideInfo.attrib.Num_DriftSplineLockMedInputRange() == 2", KORB_FILE, __LINE__);
    if (t.Num_DriftSplineLockHardInputRange() != 2)
        bAssertFail("mPowerslideInfo.attrib.Num_DriftSplineLockHardInputRange() == 2", KORB_FILE, __LINE__);
    const float s = info.absSteerInput;
    // The lower end is open and the upper closed, so ranges of 0 to 0.3 and 0.3 to 0.7 don't both
    // claim 0.3. Ranges that overlap allow two lines at once.
    const auto within = [s](float lo, float hi) { return s > lo && s <= hi; };
    const bool left = info.dir > 0.0f;
    unsigned int select = 0;
    if (within(t.DriftSplineLockEasyInputRange(0), t.DriftSplineLockEasyInputRange(1)))
        select |= left ? kEasyLeft : kEasyRight;
    if (within(t.DriftSplineLockMedInputRange(0), t.DriftSplineLockMedInputRange(1)))
        select |= left ? kMedLeft : kMedRight;
    if (within(t.DriftSplineLockHardInputRange(0), t.DriftSplineLockHardInputRange(1)))
        select |= left ? kHardLeft : kHardRight;
    // An input outside all ranges, such as 0 when they start at 0, keeps the lock as it is.
    if (select == 0) return;
    mMustIncludeRoadFlags = select;
    mExcludeRoadFlags = kDriftLineMask & ~select;
}
