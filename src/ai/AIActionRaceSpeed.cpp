// The speed a racer wants on the racing line and the acceleration it may
// reach: cornering limits from its usable grip, scaled by skill.
#include <algorithm>
#include <cmath>

#include "ai/AIActionRace.h"
#include "ai/AITuningCurves.h"
#include "core/umath/UMath.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The staging creep: miles per hour to metres per second.
constexpr float kStagingMph = 0.44703f;
// The top-speed multiplier while the best AI should be sliding through a zone.
constexpr float kPowerslideZoneMultiplier = 1.25f;

}  // namespace

// Takes the limit as given, without ramping: both limit fields become equal at once. The skill and
// acceleration that the caller passes are ignored.
void RaceAccelLimiter::UpdateCurrentSpeedLimit(float, float dt, float speed, float limit, float)
{
    mRealSpeedLimit = mSpeedLimit = limit;
    // Measured from the change in speed since the last call, so mLastSpeed may only be overwritten
    // afterwards. Going from 20 to 21 in 0.05 s gives 20; a zero dt gives 0 instead of a division
    // by zero.
    mLastAccel = dt > 0.0f ? (speed - mLastSpeed) / dt : 0.0f;
    mLastSpeed = speed;
}

bool AIActionRaceBase::IsDragStyle() const { return mVehicle != nullptr && mVehicle->GetDriverStyle() == STYLE_DRAG; }

// Positive when the nose points down: a forward.y of -0.1 gives +0.981. Outside simulated physics
// the slope counts for nothing.
float AIActionRaceBase::GravityAlongForward() const
{
    if (mIRigidBody == nullptr || mVehicle == nullptr || mVehicle->GetPhysicsMode() != PHYSICS_MODE_SIMULATED)
        return 0.0f;
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    return -9.81f * forward.y;
}

// Turns the error between heading and drive target into extra curvature, which lowers the
// cornering speed. For a unit heading the cross product's length is the sine of the angle, so 30
// degrees off gives half of mCurvatureModifier.
float AIActionRaceBase::GetHeadingCurvatureModifier()
{
    if (mVehicle == nullptr || mAI == nullptr || mIRigidBody == nullptr) return 0.0f;
    UMath::Vector3 heading;
    mVehicle->ComputeHeading(&heading);
    const UMath::Vector3& target = mAI->GetDriveTarget();
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    UMath::Vector3 to{target.x - at.x, target.y - at.y, target.z - at.z};
    const float len = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // A car exactly on its target keeps a zero vector here, which makes the cross product, and so
    // the added curvature, zero.
    if (len > 0.0f) to = {to.x / len, to.y / len, to.z / len};
    const UMath::Vector3 cross{heading.y * to.z - heading.z * to.y, heading.z * to.x - heading.x * to.z,
                               heading.x * to.y - heading.y * to.x};
    return std::sqrt(cross.x * cross.x + cross.y * cross.y + cross.z * cross.z) * mCurvatureModifier;
}

float AIActionRaceBase::GetPotentialSpeedForSkill(float skill)
{
    if (mAI == nullptr || mIRigidBody == nullptr) return 0.0f;
    WRoadNav* nav = mAI->GetDriveToNav();
    float curvature =
        nav != nullptr ? nav->BestLineCurvature(mIRigidBody->GetPosition(), mIRigidBody->GetLinearVelocity()) : 0.0f;
    // Only a car that is catching up on simple physics, outside pursuit mode, has its curvature
    // scaled by skill. Otherwise the magnitude is used and the heading error is added.
    if (mCheater != nullptr && mCheater->GetCatchupCheat() > 0.0f && !bIsPursuitMode && mAI->IsSimplePhysicsActive())
        curvature *= SimplePhysicsCurveReduction.GetValue(skill);
    else
        curvature = std::fabs(curvature) + GetHeadingCurvatureModifier();

    const bool drag = IsDragStyle();
    float v;
    // Tested first because mTopSpeed is the divisor of the grip slope below. That slope is the
    // grip gained per unit of speed: a start grip of 10, a skilled grip of 15 and a top speed of
    // 50 give 0.1.
    if (mTopSpeed <= 0.0f)
        v = 0.0f;
    else if (drag)
        v = mTopSpeed;
    else
        v = GetSpeedLimit(curvature, mStartGrip,
                          (UMath::Lerp(mStartGrip, mEndGrip, AIBestLineCorneringScaleTable.GetValue(skill)) - mStartGrip) /
                              mTopSpeed,
                          mTopSpeed);

    float multiplier = mTopSpeedMultiplierAttribute;
    if (mISuspension != nullptr && mISuspension->IsInPowerSlideZone() && !mISuspension->IsPowersliding() &&
        mISuspension->ShouldBestAIBePowersliding())
        multiplier = kPowerslideZoneMultiplier;
    // A zero skill or multiplier leaves v unscaled and does not stop the car.
    if (skill != 0.0f && multiplier != 0.0f)
        v *= multiplier * (drag ? AiSpeedScaleTableDrag.GetValue(skill) : AiSpeedScaleTable.GetValue(skill));
    return v;
}

void AIActionRaceBase::GetSkillBasedDesiredSpeedAndAccel(float skill, float dt, float& speed, float& accel)
{
    const bool useNOS = mIInput != nullptr && mIInput->GetControlNOS() && mIEngine != nullptr &&
                        mIEngine->GetPowerslideNOSCapacity() > 0.0f;
    const bool drag = IsDragStyle();
    const float current = mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f;
    float want = GetPotentialSpeedForSkill(skill);
    // Uses the limit stored by the previous call, so it has to run before UpdateCurrentSpeedLimit
    // replaces that limit.
    const float a =
        GetPotentialAccelForSkill(std::max(current, mAccelLimiter.mRealSpeedLimit), skill, useNOS, drag);
    // Staging replaces the racing speed before the limiter stores it. Skill 0 gives 2.5 mph, about
    // 1.12 m/s, and skill 1 gives 3 mph, about 1.34 m/s.
    if (mVehicle != nullptr && mVehicle->IsStaging()) want = kStagingMph * (2.5f + 0.5f * skill);
    mAccelLimiter.UpdateCurrentSpeedLimit(skill, dt, current, want, a);
    speed = mAccelLimiter.mRealSpeedLimit;
    accel = a;
}

void AIActionRace::GetDesiredSpeedAndAccel(float dt, float& speed, float& accel)
{
    GetSkillBasedDesiredSpeedAndAccel(mAI != nullptr ? mAI->GetSkill() : 0.0f, dt, speed, accel);
}
