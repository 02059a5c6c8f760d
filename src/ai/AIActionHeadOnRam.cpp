// The two rams no goal adds: the head-on charge at the target's slot, and
// the attack that drives into the target in bursts.
#include <cmath>

#include "ai/AIRamActions.h"
#include "ai/AISteer.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Length;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Sub;

namespace {

// Two ways of driving into a target. The head-on ram aims at the target's position plus the
// pursuit offset turned into the target's frame, and goes on for as long as the target is valid.
// The attack works in bursts: ShouldDoIt feeds race time and squared distance to Decide, which
// keeps the schedule in fStartAt and fSlowAt, and Update then drives at the target at a forced
// speed. Both start through AIActionRam::StartMoving and take their interfaces from the owner in
// the constructor.
constexpr float kHeadOnPriority = 0.1f;
constexpr float kAttackPriority = 0.5f;
// The attack waits for the target within 30 m (m^2) for 3 s, rams within
// 5 m (m^2) for 2 s, then starts over.
constexpr float kAttackRangeSq = 900.0f;
// Distances are compared squared, which saves the square root: 5 m is 25 here and 30 m is 900
// above.
constexpr float kContactSq = 25.0f;
constexpr float kAttackWait = 3.0f;
constexpr float kContactTime = 2.0f;
// The speed asked of the AI driver; the attack sets the vehicle's own speed separately, from
// kAttackSpeed.
constexpr float kDriveSpeed = 200.0f;
// Counts every instance built, so that mBrakeLeft alternates: the first gets true, the second
// false, the third true. The attack has a counter of its own.
int sHeadOnInstances = 0;
int sAttackInstances = 0;

}  // namespace

AIActionHeadOnRam::AIActionHeadOnRam(AIActionParams* params)
    : AIAction(params, kHeadOnPriority), mBrakeLeft(sHeadOnInstances++ % 2 == 0)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
    if (ISimable* owner = mActionParams.mOwner) mIPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
}

AIAction* AIActionHeadOnRam::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionHeadOnRam", 0) AIActionHeadOnRam(params);
}

void AIActionHeadOnRam::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

// Both the target and the navigator must be drivable to, and a car still staging has to wait.
bool AIActionHeadOnRam::CanBeAttempted(float)
{
    if (mIVehicleAI == nullptr || mIPursuitAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr ||
        mIVehicle == nullptr)
        return false;
    return mIVehicleAI->GetDrivableToTargetPos() && mIVehicleAI->GetDrivableToDriveToNav() &&
           mIVehicle->IsStaging() == 0;
}

// Contact does not end the charge; only a missing or invalid target does.
bool AIActionHeadOnRam::IsFinished()
{
    const AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    return target == nullptr || !target->IsValid();
}

void AIActionHeadOnRam::BeginAction(float)
{
    const AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    // StartMoving needs a limiter argument, but this action keeps none; the attack passes its
    // member instead.
    performance_limiter unused;
    if (target == nullptr || mIRigidBody == nullptr) return;
    const float distance = Length(Sub(target->GetPosition(), mIRigidBody->GetPosition()));
    AIActionRam::StartMoving(mIVehicleAI, mIVehicle, AISteer::GetDesiredSpeedToTarget(distance, target->GetSpeed()),
                             unused);
}

void AIActionHeadOnRam::Update(float)
{
    AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    if (target == nullptr || mIRigidBody == nullptr || mIVehicle == nullptr) return;
    const UMath::Vector3 targetVel = target->GetLinearVelocity();
    // The target's direction is the fallback; when it has a rigid body, that body's forward vector
    // replaces it.
    UMath::Vector3 forward = target->GetDirection();
    ISimable* targetSimable = target->GetSimable();
    if (const IRigidBody* body = targetSimable != nullptr ? targetSimable->GetRigidBody() : nullptr)
        body->GetForwardVector(forward);
    const UMath::Vector3 offset = mIPursuitAI != nullptr ? mIPursuitAI->GetInPositionOffset() : UMath::Vector3{};
    const UMath::Vector3 seek =
        Add(target->GetPosition(), AIActionRam::OffsetInTargetFrame(offset, targetVel, forward));
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    UMath::Vector3 steer{0.0f, 0.0f, 0.0f};
    AISteer::Ram(steer, at, mIVehicle->GetSpeed(), seek, targetVel);
    // The steering vector carries both results: its length is the speed and its tip, measured from
    // the car, the drive target. A steer of (30, 0, 40) gives a speed of 50 towards a point 50 m
    // away.
    mIVehicleAI->SetDriveSpeed(Length(steer));
    mIVehicleAI->SetDriveTarget(Add(at, steer));
    mIVehicleAI->DoDriving(7);
}

AIActionAttack::AIActionAttack(AIActionParams* params)
    : AIAction(params, kAttackPriority), mBrakeLeft(sAttackInstances++ % 2 == 0)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
    if (ISimable* owner = mActionParams.mOwner) mIPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
}

AIAction* AIActionAttack::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionAttack", 0) AIActionAttack(params);
}

void AIActionAttack::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

// mIInput is left out because Update tests it before use.
bool AIActionAttack::HasInterfaces() const
{
    return mIVehicleAI != nullptr && mIPursuitAI != nullptr && mITransmission != nullptr && mIRigidBody != nullptr &&
           mIVehicle != nullptr;
}

AITarget* AIActionAttack::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

const UMath::Vector3& AIActionAttack::GetInPositionOffset()
{
    // Static because the method returns a reference, which would dangle if it named a local.
    static const UMath::Vector3 kNone{0.0f, 0.0f, 0.0f};
    return mIPursuitAI != nullptr ? mIPursuitAI->GetInPositionOffset() : kNone;
}

// Changes the schedule as well as answering. At t = 10 and 40 m (1600) the start is set to 13. At
// t = 12 and 20 m it still refuses; from 13 on it attacks. Coming within 4 m (16) at t = 14 sets
// the end to 16, and the first call after 16, say at 16.5, stops the burst and moves the start to
// 19.5.
bool AIActionAttack::Decide(float t, float distSq)
{
    if (distSq > kAttackRangeSq) {
        fSlowAt = 0.0f;
        fStartAt = t + kAttackWait;
        return false;
    }
    // Zero means no start time has been set; a check beyond 30 m sets one.
    if (fStartAt == 0.0f || t < fStartAt) return false;
    // Set on first contact only, so staying close does not extend the burst, and dropping back to
    // 10 m does not stop its clock.
    if (distSq < kContactSq && fSlowAt == 0.0f) fSlowAt = t + kContactTime;
    if (fSlowAt != 0.0f && t > fSlowAt) {
        fSlowAt = 0.0f;
        fStartAt = t + kAttackWait;
        return false;
    }
    return true;
}

bool AIActionAttack::ShouldDoIt()
{
    if (mIVehicleAI == nullptr || mIRigidBody == nullptr) return false;
    if (!mIVehicleAI->GetDrivableToTargetPos() || !mIVehicleAI->GetDrivableToDriveToNav()) return false;
    const AITarget* target = GetTarget();
    if (target == nullptr) return false;
    // Without a race the time stays 0, so a start time of 3 is never reached.
    const float t = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRaceTimeElapsed() : 0.0f;
    return Decide(t, LengthSq(Sub(target->GetPosition(), mIRigidBody->GetPosition())));
}

void AIActionAttack::BeginAction(float) { AIActionRam::StartMoving(mIVehicleAI, mIVehicle, AIActionRam::kSpawnSpeed, mLimiter); }

void AIActionAttack::Update(float)
{
    const AITarget* target = GetTarget();
    if (mIVehicleAI == nullptr || mIVehicle == nullptr) return;
    // Written on every update, so the car is held at the attack speed even after an impact slows
    // it.
    mIVehicle->SetSpeed(kAttackSpeed);
    mIVehicleAI->SetDriveSpeed(kDriveSpeed);
    if (target != nullptr) mIVehicleAI->SetDriveTarget(target->GetPosition());
    // The forced speed replaces any boost, so the NOS control is released.
    if (mIInput != nullptr) mIInput->SetControlNOS(false);
    mIVehicleAI->DoDriving(7);
}
