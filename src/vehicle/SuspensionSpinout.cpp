// Spin-outs that pick-ups and busts inflict, and the hard stop after a drag
// race's finish line.
#include <cmath>

#include "core/random/bRandom.h"
#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/Suspension.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kTwoPi;
constexpr float kCorrectionDoneAngle = 0.17453f;  // 10 degrees
constexpr float kCorrectionRate = 3.0f;             // rad/s back towards the road
// Both gains are multiplied by the car's yaw inertia, so light and heavy cars answer alike. The
// integral adds one error per call without the time step, which ties kSpinIGain to the step
// length.
constexpr float kSpinPGain = 35.5f;
constexpr float kSpinIGain = 1.15f;
constexpr float kDragStopTime = 1.5f;

void TellSpinoutComplete(IVehicle* vehicle)
{
    if (vehicle != nullptr) vehicle->GetArcadeStatus().SpinoutComplete();
}

// Swing amplitude (rad) of the swinging spin-outs, 0 for the others.
float SwingAmplitude(int type)
{
    // In degrees the swings are 55, 15 and 10. UpdateSpinout also takes a result of 0 to mean that
    // the type doesn't swing.
    switch (type) {
    case GRace::ePickupSpinoutTypeLeftRight: return 0.959915f;
    case GRace::ePickupSpinOutTypeLeftRightLowAngle_Breakable: return 0.261795f;
    case GRace::ePickupSpinoutTypeStraight: return 0.17453f;
    default: return 0.0f;
    }
}

}  // namespace

// Stays true through the correction phase, until the car is handed back to normal traction.
bool Suspension::IsDoingSpinout() const { return mIsDoingSpinout; }

// Clears the state only. It neither restores the traction mode nor reports completion, so a caller
// that breaks off a running spin-out has to do both.
void Suspension::ResetSpinout()
{
    mIsDoingSpinout = mIsDoingSpinoutCorrection = false;
    mSpinoutCurrentIterTime = mSpinoutCurrentIterTotalTime = mSpinoutTotalTime = 0.0f;
    mSpinoutDir = mSpinoutAngVelErrSum = 0.0f;
    mSpinoutTotalIters = mSpinoutCurrentIter = 0;
    mSpinoutType = GRace::ePickupSpinoutTypeCircle;
    mSpinoutAngle = 0.0f;
    mSpinoutSlowdownTime = mSpinoutSlowdownTotalTime = 0.0f;
    mSpinoutSlowdownInitSpeed = mSpinoutSlowdownFinalSpeed = mSpinoutSlowdownSpeed = 0.0f;
    mSpinoutStartTrackDir = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mSpinoutSettings = nullptr;
}

// Sets up a spin-out that UpdateSpinout then carries through step by step. Without a valid road
// position it reports completion at once. The other refusals return silently, and one that is
// already running isn't restarted.
void Suspension::DoSpinOut(const State&, const GArcadeStatus::SpinOutSettings& settings)
{
    if (!mRoadNav.IsValid()) {
        TellSpinoutComplete(GetVehicle());
        return;
    }
    // A unit direction gives 1, an unset one 0. The negated comparisons below turn away NaN as
    // well.
    const float trackDirSq = mTrackDirection.x * mTrackDirection.x + mTrackDirection.y * mTrackDirection.y +
                             mTrackDirection.z * mTrackDirection.z;
    // Spin count and duration must be positive because the time per spin is their quotient and
    // divides again later: 3 s for 2 spins is 1.5 s each.
    if (mIsDoingSpinout || !(trackDirSq > 0.9f) || settings.numberSpins <= 0 || !(settings.spinDuration > 0.0f))
        return;
    mIsDoingSpinout = true;
    mIsDoingSpinoutCorrection = false;
    mSpinoutTotalIters = settings.numberSpins;
    mSpinoutCurrentIter = 0;
    mSpinoutTotalTime = settings.spinDuration;
    mSpinoutCurrentIterTotalTime = mSpinoutCurrentIterTime = settings.spinDuration / settings.numberSpins;
    // One random bit picks the side. The draw uses mHandlingSeed, so the choice follows from that
    // seed.
    mSpinoutDir = (bRandom(0x7fff, &mHandlingSeed) & 1) == 0 ? -1.0f : 1.0f;
    mSpinoutAngVelErrSum = 0.0f;
    mSpinoutType = settings.spinoutType;
    mSpinoutAngle = settings.spinAngle;
    mSpinoutSlowdownTime = mSpinoutSlowdownTotalTime = 0.0f;
    mSpinoutSlowdownInitSpeed = mSpinoutSlowdownFinalSpeed = 0.0f;
    // The slowdown is optional and is capped at the spin's length: 5 s asked for in a 3 s spin
    // becomes 3 s.
    if (settings.slowDownDuration > 0.0f && settings.slowDownInitSpeed > 0.0f) {
        mSpinoutSlowdownTime = mSpinoutSlowdownTotalTime =
            settings.slowDownDuration < settings.spinDuration ? settings.slowDownDuration : settings.spinDuration;
        mSpinoutSlowdownInitSpeed = settings.slowDownInitSpeed;
        // A stop at 0 would never be reached by the limiter; aim just above it.
        mSpinoutSlowdownFinalSpeed = settings.slowDownFinalSpeed > 0.0f ? settings.slowDownFinalSpeed : 0.1f;
    }
    // Kept because the correction phase turns the car back to the direction at the start, even if
    // the road has bent since.
    mSpinoutStartTrackDir = mTrackDirection;
    // A bust gives its traction mode a duration and a mode to follow it; the others stay in
    // spin-out mode until UpdateSpinout sets the normal one.
    if (mSpinoutType == GRace::ePickupSpinoutTypeBusted)
        SetTractionMode(eTractionModeBusted, eTractionModeNormal, settings.slowDownDuration);
    else
        SetTractionMode(eTractionModeSpinout, eTractionModeNone, 0.0f);
}

// Runs one step of the spin-out. First come the counted spins, then a correction towards the
// starting direction, with the slowdown running beside both. Each phase only chooses a yaw rate in
// desired; the controller at the end turns it into torque, and 0 means no torque.
void Suspension::UpdateSpinout(const State& state)
{
    if (!mIsDoingSpinout) return;
    const float dt = state.time;
    IVehicle* vehicle = GetVehicle();
    float desired = 0.0f;

    if (!mIsDoingSpinoutCorrection) {
        mSpinoutCurrentIterTime -= dt;
        if (mSpinoutCurrentIterTime <= 0.0f) {
            ++mSpinoutCurrentIter;
            mSpinoutCurrentIterTime = mSpinoutCurrentIterTotalTime;
        }
        // Losing all ground contact ends the spins early too. The correction block further down
        // then runs in this same call.
        if (mSpinoutCurrentIter >= mSpinoutTotalIters || GetNumWheelsOnGround() == 0) {
            mSpinoutCurrentIterTime = mSpinoutCurrentIterTotalTime = mSpinoutTotalTime = 0.0f;
            mSpinoutDir = 0.0f;
            mSpinoutTotalIters = mSpinoutCurrentIter = 0;
            mIsDoingSpinoutCorrection = true;
        } else {
            const float iter = mSpinoutCurrentIterTotalTime;
            const float amplitude = SwingAmplitude(mSpinoutType);
            if (mSpinoutType == GRace::ePickupSpinoutTypeCircle) {
                // One full turn per iteration: 1.5 s gives about 4.19 rad/s.
                desired = kTwoPi * mSpinoutDir / iter;
            } else if (amplitude > 0.0f) {
                // Out in the first quarter, back through the middle, out again in the last.
                const float elapsed = iter - mSpinoutCurrentIterTime;
                const bool outward = elapsed < 0.25f * iter || elapsed >= 0.75f * iter;
                // Each leg covers the amplitude in a quarter of the time: 0.96 rad over a 2 s
                // iteration is 1.92 rad/s. Out for one quarter, back for two and out for one adds
                // up to zero, so the swing ends on the heading where it began.
                desired = (outward ? 1.0f : -1.0f) * mSpinoutDir * amplitude / (0.25f * iter);
            } else if (mSpinoutType == GRace::ePickupSpinoutTypeHandbrake) {
                // The sign comes from the angle itself, as mSpinoutDir isn't used here. A busted
                // car matches no branch and keeps desired at 0, so it only slows down.
                desired = mSpinoutAngle / iter;
            }
            // The gentle swing breaks off on the throttle or when the car lets go of it.
            if (mSpinoutType == GRace::ePickupSpinOutTypeLeftRightLowAngle_Breakable &&
                (state.gas_input > 0.0f || (state.flags & State::IS_NOS_BELOW_SHAKE_SPEED) == 0)) {
                // This way out skips the correction. The return is needed because the reset has
                // already cleared what the rest of the method reads.
                ResetSpinout();
                TellSpinoutComplete(vehicle);
                SetTractionMode(eTractionModeNormal, eTractionModeNone, 0.0f);
                return;
            }
        }
    }

    if (mSpinoutSlowdownTime > 0.0f && mSpinoutSlowdownTotalTime > 0.0f && mSpinoutSlowdownInitSpeed > 0.0f &&
        mSpinoutSlowdownFinalSpeed > 0.0f) {
        mSpinoutSlowdownTime = UMath::Clamp(mSpinoutSlowdownTime - dt, 0.0f, mSpinoutSlowdownTotalTime);
        if (mSpinoutSlowdownTime <= 0.0f) {
            mSpinoutSlowdownTotalTime = mSpinoutSlowdownInitSpeed = mSpinoutSlowdownFinalSpeed = 0.0f;
        } else {
            // The limit moves evenly between the two speeds: from 20 to 10 over 2 s it stands at
            // 17.5 after 0.5 s.
            mSpinoutSlowdownSpeed =
                UMath::RampedLerp(mSpinoutSlowdownInitSpeed, mSpinoutSlowdownFinalSpeed,
                                  mSpinoutSlowdownTotalTime - mSpinoutSlowdownTime, 0.0f, mSpinoutSlowdownTotalTime);
            DoLimitSpeed(state, mSpinoutSlowdownSpeed * 2.23699f);
        }
    }

    if (mIsDoingSpinoutCorrection) {
        const UVector3 track(mSpinoutStartTrackDir);
        const UMath::Vector3 forward{state.matrix.v2.x, state.matrix.v2.y, state.matrix.v2.z};
        const float angle = track.GetAngleXZ(forward);
        // Handbrake and busted spin-outs end here whatever the angle, so the car stays turned the
        // way it came to rest.
        if (std::fabs(angle) < kCorrectionDoneAngle || mSpinoutType == GRace::ePickupSpinoutTypeHandbrake ||
            mSpinoutType == GRace::ePickupSpinoutTypeBusted) {
            mIsDoingSpinout = mIsDoingSpinoutCorrection = false;
            TellSpinoutComplete(vehicle);
            SetTractionMode(eTractionModeNormal, eTractionModeNone, 0.0f);
            return;
        }
        // The rate is constant and only its side depends on the angle, so the 10 degree window
        // above is what stops the turning.
        desired = kCorrectionRate * UMath::Signum(angle);
    }

    // With desired at 0 the error sum is left alone as well, so free rotation doesn't build up in
    // it.
    if (desired != 0.0f && mRB != nullptr) {
        const float error = state.local_angular_vel.y - desired;
        mSpinoutAngVelErrSum += error;
        // Pushes against the error: a first error of 0.1 gives 35.5 * 0.1 + 1.15 * 0.1 = 3.665,
        // times inertia and ground effect, with the sign reversed. With no ground effect there is
        // no torque.
        const float torque =
            -state.ground_effect * state.inertia.y * (kSpinPGain * error + kSpinIGain * mSpinoutAngVelErrSum);
        const UMath::Vector3 up{state.matrix.v1.x, state.matrix.v1.y, state.matrix.v1.z};
        // The torque acts about the car's own up axis, so a tilted car still turns in its own
        // plane.
        mRB->ResolveTorque(UMath::Vector3{up.x * torque, up.y * torque, up.z * torque});
    }
}

// Call it every step. Any step on which the car isn't a finisher in a drag race clears the timer,
// which readies the stop for the next finish.
void Suspension::UpdateDragHardStop(const State& state)
{
    GRaceStatus* race = GRaceStatus::fObj;
    GRacerInfo* racer = GRaceStatus::IsDragRace() ? race->GetRacerInfo(GetIOwner()) : nullptr;
    if (racer == nullptr || !racer->IsFinishReason(kFinishReason_CrossedFinish)) {
        mDragHardStopTimer = mDragHardStopStartSpeed = 0.0f;
        return;
    }
    // Zero means the stop hasn't begun. The tiny value set below marks it as begun, so the
    // starting speed is taken just once.
    if (mDragHardStopTimer == 0.0f) {
        mDragHardStopStartSpeed = state.speed;
        mDragHardStopTimer = 1e-6f;
    } else {
        mDragHardStopTimer += state.time;
    }
    // The limit runs from the starting speed to 1 and then stays there: from 41 it has reached 21
    // after 0.75 s.
    const float limit = mDragHardStopStartSpeed +
                        (1.0f - mDragHardStopStartSpeed) * UMath::Ramp(mDragHardStopTimer, 0.0f, kDragStopTime);
    if (limit > 0.0f) DoLimitSpeed(state, limit * 2.23699f);
}
