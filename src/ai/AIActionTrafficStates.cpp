// The traffic action's state machine: which state the car is in, the speed
// each state wants, the gentle pull-away, and the braking after a crash.
#include <algorithm>
#include <cmath>

#include "ai/AIActionRace.h"
#include "ai/AIActionTraffic.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"

namespace {

// A traffic car's grip falls with its mass: this much for one kilogram...
constexpr float kGripPerMass = 0.7f;
// ...scaled by this per kilogram.
constexpr float kMassScale = 0.0005f;

float Distance(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

void AIActionTraffic::InitState()
{
    mCurvature = 0.0f;
    mIsLaunching = false;
    mAccidentDuration = 0.0f;
    mStoppedDist = kMaxStoppedDist;
    // Assigned directly so that the SetState call after it records a stop as the previous state,
    // whatever the car was doing before.
    mState = TS_STOP;
    SetState(TS_CRUISE);
    mDesiredSpeedPrev = 0.0f;
    // Must not start at zero, since UpdateState turns a moving state with zero desired speed into
    // a stop.
    mDesiredSpeed = GetSpeedLimit();
    mIsInStoppage = false;
    mTimeStalledByAccident = 0.0f;
}

// The previous state is overwritten even when the state does not change, so a transition is
// visible for one update only.
void AIActionTraffic::SetState(ETrafficState state)
{
    mStatePrev = mState;
    // Speeds fixed by a message hold the car to the plain cruise.
    mState = mIsSpeedFixed ? TS_CRUISE : state;
}

bool AIActionTraffic::IsRaceRunning() const
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->GetPlayMode() == kPlayMode_Racing && race->mActivelyRacing;
}

ETrafficState AIActionTraffic::UpdateState(float dt)
{
    // A stopped traffic car counts as crashed: the traffic manager spawns nothing behind it.
    if (mVehicle != nullptr) mVehicle->SetCrashed(mState == TS_ACCIDENT || mState == TS_STOP);
    // An accident is ended by ProcessAccident, not here. Returning early also keeps both timers
    // below from advancing.
    if (mIsSpeedFixed || mState == TS_ACCIDENT) return mState;
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || !nav->IsValid() || mRigidBody == nullptr) return TS_STOP;

    mTimeSinceAccident += dt;
    if (!IsRaceRunning() && nav->bAvoidableAhead && nav->bAvoidableAheadCrashed)
        mTimeStalledByAccident += dt;
    else
        mTimeStalledByAccident = 0.0f;
    // Outside races nobody waits behind a wreck for ever: the car goes round it.
    mIsInStoppage = mTimeStalledByAccident > kStoppageTime;

    if (mState == TS_STOP) {
        // Compares the gap with the distance fixed when the car stopped, so it does not creep
        // forward each time the obstacle moves a little. A stoppage overrides this.
        if (nav->bAvoidableAhead && !mIsInStoppage && GetAvoidableDist() < mStoppedDist) return TS_STOP;
    } else if (mDesiredSpeed == 0.0f) {
        // ProcessAccident leaves the desired speed at zero, so a car recovering from a crash
        // passes through a stop before it pulls away.
        return TS_STOP;
    }
    // Stored because GetCornerSpeed needs it later in the same update.
    mCurvature = nav->CookieTrailCurvature(mRigidBody->GetPosition(), mRigidBody->GetLinearVelocity());
    UseLanes(1, false);
    return std::fabs(mCurvature) > kCornerCurvature ? TS_CORNER : TS_CRUISE;
}

float AIActionTraffic::ProcessState(float dt)
{
    mDesiredSpeedPrev = mDesiredSpeed;
    switch (mState) {
    case TS_STOP:
        // Set on entering the stop only: a 4 m gap gives 7 m, so the obstacle must draw 3 m
        // further off before the car follows. A 14 m gap is capped at 15.
        if (mStatePrev != TS_STOP) mStoppedDist = std::min(GetAvoidableDist() + kStoppedDistMargin, kMaxStoppedDist);
        mDesiredSpeed = 0.0f;
        break;
    case TS_CORNER:
        mDesiredSpeed = GetCornerSpeed();
        break;
    case TS_ACCIDENT:
        mDesiredSpeed = ProcessAccident(dt);
        break;
    case TS_CRUISE:
    default:
        mDesiredSpeed = GetSpeedLimit();
        break;
    }
    // Needs the desired speed just chosen above. The launch lasts until the previous update's
    // request has reached kLaunchSpeed.
    if (IsLaunching()) mIsLaunching = mDesiredSpeedPrev < kLaunchSpeed;

    // Traffic pulls away gently; cops and cars making room for another do not wait.
    const WRoadNavInfluence* influence = mAI != nullptr ? mAI->GetNavInfluence() : nullptr;
    const bool influenced = influence != nullptr && influence->m_IsValid && !influence->m_IsInfluencer;
    if (!mIsCop && !influenced && mRigidBody != nullptr) {
        // A launch builds on the last request, not on the measured speed, so the request climbs
        // even before the car moves: with a dt of 0.05 it goes 0.1, 0.2, 0.3 m/s. Only gains are
        // capped; a lower speed passes at once.
        const float reference = mIsLaunching ? mDesiredSpeedPrev : mRigidBody->GetSpeed();
        mDesiredSpeed = std::min(mDesiredSpeed, reference + kMaxSpeedGain * dt);
    }
    return mDesiredSpeed;
}

bool AIActionTraffic::IsLaunching() const
{
    return mIsLaunching || (mStatePrev == TS_STOP && mState != TS_STOP && mDesiredSpeed > 0.0f);
}

// Brakes fully until the duration has run out, then keeps braking until the car faces along the
// road. The desired speed is zero throughout, including the update that ends the accident.
float AIActionTraffic::ProcessAccident(float dt)
{
    UseLanes(1, false);
    float brake = 1.0f;
    if (mAccidentDuration > 0.0f) {
        // Held at zero while braking, and UpdateState does not advance it in this state, so the
        // two-second guard in OnAccident starts counting after the car has recovered.
        mTimeSinceAccident = 0.0f;
        mAccidentDuration -= dt;
    } else if (IsFacingInTheRightDirection()) {
        SetState(TS_CRUISE);
        brake = 0.0f;
    }
    if (mInput != nullptr) {
        mInput->SetControlGas(0.0f);
        mInput->SetControlBrake(brake);
        if (brake == 0.0f) mInput->SetControlHandBrake(0.0f);
    }
    return 0.0f;
}

bool AIActionTraffic::IsFacingInTheRightDirection() const
{
    const WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || mRigidBody == nullptr) return false;
    const UMath::Vector3& car = mRigidBody->GetPosition();
    const float d = Distance(nav->fPosition, car);
    // Avoids dividing by zero; a car exactly on the navigator's position goes on braking.
    if (d <= 0.0f) return false;
    UMath::Vector3 forward{};
    mRigidBody->GetForwardVector(forward);
    const float dot = ((nav->fPosition.x - car.x) * forward.x + (nav->fPosition.y - car.y) * forward.y +
                       (nav->fPosition.z - car.z) * forward.z) / d;
    // With a unit forward vector, 0.7 allows the navigator to lie up to about 45 degrees off the
    // car's nose.
    return dot >= kFacingDot;
}

float AIActionTraffic::GetSpeedLimit() const
{
    const WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || !nav->IsValid()) return mTargetSpeedDefault;
    // Three traffic lanes still give the street speed; four give the highway speed.
    return WRoadNetwork::GetSegmentNumTrafficLanes(nav->GetSegment()) < kHighwayLanes ? mTargetSpeedDefault
                                                                                        : mTargetSpeedHighway;
}

float AIActionTraffic::GetCornerSpeed() const
{
    const float limit = GetSpeedLimit();
    const float mass = mRigidBody != nullptr ? mRigidBody->GetMass() : 0.0f;
    // A massless body would have boundless grip: the limit is all that holds it.
    if (!mIsCop && !(mass > 0.0f)) return limit;
    // Heavier traffic corners slower: 1400 kg gives 0.7 / 0.7 = 1.0 and 2800 kg gives 0.5. Cops
    // have a fixed grip whatever their mass.
    const float grip = mIsCop ? kCopGrip : kGripPerMass / (kMassScale * mass);
    return GetSpeedLimitForCurvature(grip, mCurvature, limit);
}

float AIActionTraffic::GetAvoidableDist() const
{
    const WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr || mRigidBody == nullptr) return 0.0f;
    // Centres 12 m apart with an extent of 2.5 and a radius of 2 leave 7.5 m. Overlapping bodies
    // give a negative gap.
    return Distance(mRigidBody->GetPosition(), nav->fAvoidableAheadPosition) - nav->fAvoidableAheadExtent -
           mRigidBody->GetRadius();
}

// One lane means a bound width of 0, and counts below one are treated as one. The navigator is
// placed again only when the width changed or force is set, so calling this on every update does
// not keep resetting it.
void AIActionTraffic::UseLanes(int lanes, bool force)
{
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr) return;
    const bool changed = nav->SetBoundPosWidth(std::max(lanes, 1) - 1);
    if (!changed && !force) return;
    mAI->ResetDriveToNav(SELECT_VALID_LANE);
    // The reset may leave the navigator short of the look-ahead distance, so it is moved ahead
    // again.
    UpdateNavPos(mAI->GetLookAhead());
}
