// The handbrake block: from just ahead and to one side of a fast target on a
// straight, pull across its path for two seconds and spin round on the
// handbrake into its way.
#include <algorithm>
#include <cmath>

#include "ai/AIBlockActions.h"
#include "ai/AIMath.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/PowerslideInfo.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Neg;
using Dynamics::Vec::Row;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

// Starts from a place ahead of the target and off to one side, steers across its path, then hands
// the car to a timed spinout. ShouldDoIt fixes the side and the starting speed and gap, and
// StartSpin and the finish test both depend on that side. Update steers until the spin begins,
// starts it once, and measures how far the car has turned. IsFinished reads that measure, and
// FinishAction ends the spinout and resets the state for the next block.
constexpr float kSpinMphPerMps = 2.23699f;
constexpr float kDegToRad = 0.017453f;
constexpr float kPi = 3.14159265f;

// The spin: one turn in 0.75 s, slowing to a stop over 2 s.
constexpr int kSpins = 1;
constexpr float kSpinDuration = 0.75f;
constexpr float kSlowDownDuration = 2.0f;

}  // namespace

AIAction* AIActionBlockFront_Handbrake::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBlockFront_Handbrake", 0) AIActionBlockFront_Handbrake(params);
}

bool AIActionBlockFront_Handbrake::ShouldDoIt()
{
    if (mTmpTargetVehicle == nullptr || mIVehicle == nullptr) return false;
    // Comes before the entry tests because the manoeuvre itself slows and turns the car, which
    // would make them fail midway. It also keeps the chosen side from being worked out again.
    if (mBlockInProgressTimer > 0.0f) return true;
    if (mIVehicle->GetSpeed() < kMinSpeed) return false;

    const IRigidBody* target = BodyOf(mTmpTargetVehicle);
    if (target == nullptr) return false;
    ISimable* targetSimable = mTmpTargetVehicle->GetSimable();
    const ISuspension* suspension =
        targetSimable != nullptr ? UCOM::QueryInterface<ISuspension>(targetSimable) : nullptr;
    if (suspension != nullptr && suspension->IsPowersliding()) return false;
    // Only on a straight: a target about to turn would miss the spin.
    IVehicleAI* targetAI = mTmpTargetVehicle->GetAIVehiclePtr();
    const WRoadNav* nav = targetAI != nullptr ? targetAI->GetDriveToNav() : nullptr;
    // A target without a navigator skips the curvature test and can still be blocked.
    if (nav != nullptr &&
        std::abs(nav->BestLineCurvature(target->GetPosition(), target->GetLinearVelocity())) > kMaxCurvature)
        return false;

    const UMath::Vector3 d = Sub(mIVehicle->GetPosition(), mTmpTargetVehicle->GetPosition());
    if (LengthSq(d) > kSpinRangeSq) return false;
    const UMath::Vector3 u = AI::Math::Unit(d);
    UMath::Matrix4 m;
    target->GetMatrix4(m);
    const float ahead = Dot(Row(m, 2), u);
    // The cosine is 1 dead ahead of the target and 0 level with it; 0.5 would be 60 degrees off
    // its nose. The lower limit refuses a blocker too far round to the side, the upper one a
    // blocker with no sideways room to cut across.
    if (ahead < kMinAheadCos || ahead > kMaxAheadCos) return false;
    mToHisRight = Dot(u, Row(m, 0)) >= 0.0f;
    if (!SameWay(kSameWayCos, true)) return false;
    RecordStart(Length(d));
    return true;
}

// The dot stays at zero until Update first measures it, and zero does not count as finished, so a
// new block cannot end on this test before it has been updated.
bool AIActionBlockFront_Handbrake::IsFinished()
{
    if (mTmpTargetVehicle == nullptr || mIVehicle == nullptr) return true;
    if (LengthSq(Sub(mIVehicle->GetPosition(), mTmpTargetVehicle->GetPosition())) > kEndRangeSq) return true;
    // The blocker has turned past the target.
    return mIsFinishedDot < 0.0f;
}

void AIActionBlockFront_Handbrake::FinishAction(float dt)
{
    AIActionBlockFront::FinishAction(dt);
    // Called even if the spin never began, as when the target was lost early, so no spinout is
    // left running after the block.
    if (mIVehicle != nullptr) mIVehicle->GetArcadeStatus().SpinoutComplete();
    mSpinoutStarted = false;
    mIsFinishedDot = 0.0f;
}

void AIActionBlockFront_Handbrake::StartSpin(const UMath::Vector3& targetForward)
{
    const IRigidBody* own = BodyOf(mIVehicle);
    UMath::Vector3 right{};
    if (own != nullptr) own->GetRightVector(right);
    // Round to face across the target's path; a rounding error past -1 is a straight turn back.
    const float cos = Dot(right, targetForward);
    // The angle between the car's right side and the target's heading, in degrees. The upper guard
    // treats a rounding error past 1 as no angle, since acos is undefined there.
    float angle = cos > 1.0f ? 0.0f : 360.0f * std::acos(std::max(cos, -1.0f)) / (2.0f * kPi);
    // With the cars parallel the angle is 90: on the target's right it becomes -90, on its left
    // 180 - 90 = 90, a quarter turn in opposite senses. If the two directions coincide, the angle
    // is 0 and the results are 0 and 180.
    angle = mToHisRight ? -angle : 180.0f - angle;

    GArcadeStatus::SpinOutSettings spin;
    spin.numberSpins = kSpins;
    spin.spinDuration = kSpinDuration;
    // The recorded speed is turned into miles per hour here, so 20 m/s becomes about 44.7.
    spin.slowDownInitSpeed = mInitialSpeed * kSpinMphPerMps;
    spin.slowDownFinalSpeed = 0.0f;
    spin.slowDownDuration = kSlowDownDuration;
    spin.spinoutType = GRace::ePickupSpinoutTypeHandbrake;
    spin.spinAngle = angle * kDegToRad;
    mIVehicle->GetArcadeStatus().InitiateSpinout(spin);
    mSpinoutStarted = true;
    if (mIInput != nullptr) {
        mIInput->SetControlPowerslideNOS(false);
        mIInput->SetControlNOS(false);
        mIInput->SetControlPowerslideDisengageNOS(true);
    }
}

void AIActionBlockFront_Handbrake::Update(float dt)
{
    // A finished block that nothing replaced may still be updated: it only drives on.
    const IRigidBody* target = BodyOf(mTmpTargetVehicle);
    if (target == nullptr || mIVehicle == nullptr || mIVehicleAI == nullptr) {
        if (mIVehicleAI != nullptr) mIVehicleAI->DoDriving(7);
        return;
    }
    mBlockInProgressTimer += dt;
    const UMath::Vector3& ownPosition = mIVehicle->GetPosition();
    const UMath::Vector3& targetPosition = mTmpTargetVehicle->GetPosition();
    const float distance = Length(Sub(ownPosition, targetPosition));
    // Stays at 1 until the last second of the approach, then falls in a straight line: half a
    // second before the end it is 0.5, and after the end it is 0.
    const float k = std::clamp(kApproachTime - mBlockInProgressTimer, 0.0f, 1.0f);
    UMath::Vector3 forward;
    target->GetForwardVector(forward);

    // The aim leads the target by twice the gap plus a little: 10 m apart, k = 1 puts it 24 m
    // ahead and k = 0.5 puts it 12 m ahead. After the approach the car aims at its own position.
    const UMath::Vector3 aim = mBlockInProgressTimer > kApproachTime
                                   ? ownPosition
                                   : Add(targetPosition, Scale(forward, (distance + 2.0f) * 2.0f * k));
    // From the update after the spin starts until the approach ends, the last aim and speed are
    // left alone. Once the approach is over they are written again, now as the car's own place and
    // zero speed.
    if (!(mSpinoutStarted && mBlockInProgressTimer <= kApproachTime)) {
        mIVehicleAI->SetDriveTarget(aim);
        mIVehicleAI->SetDriveSpeed(mInitialSpeed * k);
    }
    // The flag makes the spin start once per block; without it each later update would begin
    // another.
    if (!mSpinoutStarted && mBlockInProgressTimer > kSpinDelay) StartSpin(forward);

    const IRigidBody* own = BodyOf(mIVehicle);
    UMath::Vector3 right{};
    if (own != nullptr) own->GetRightVector(right);
    // Flipped on the target's right so that the vector points towards the target from either side.
    // The dot then starts positive for parallel cars and turns negative once the car has swung
    // past.
    if (mToHisRight) right = Neg(right);
    mIsFinishedDot = Dot(right, AI::Math::Unit(Sub(targetPosition, ownPosition)));
    mIVehicleAI->DoDriving(7);
}
