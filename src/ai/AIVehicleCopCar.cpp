// The police car driver: think step, line of sight and tether.
#include "ai/AIVehicleCopCar.h"

#include "ai/AIGoal.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollisionMgr.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Sub;

// Runs a police car's think step and answers two questions about its target: whether this car can
// see it, and whether the car has run past it. Both tests get the target's place from TargetPlace
// and give false when that fails or the car has no rigid body. Update ages mLastSpawnTime before
// the spawn shield reads it, and runs the goal last, once targeting and road info have been
// brought up to date. The hidden latch is the state that carries over from one sight test to the
// next.
AIVehicleCopCar::AIVehicleCopCar(const BehaviorParams& bp) : AIVehiclePursuit(bp) {}

AIVehicleCopCar::~AIVehicleCopCar() = default;

Behavior* AIVehicleCopCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleCopCar", 0) AIVehicleCopCar(bp);
}

void AIVehicleCopCar::Update(float dt)
{
    if (IsDriver(DRIVER_ROADBLOCKCOP)) {
        // A roadblock never moves, whatever its goal asks.
        SetControlBrake(1.0f);
        SetControlGas(0.0f);
        AIVehiclePursuit::Update(dt);
        // Leaving here also skips the goal, the reverse override and the spawn shield, so nothing
        // below can release the brake.
        return;
    }
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    IVehicle* vehicle = GetVehicle();
    if (IsSimplePhysicsActive() && body != nullptr && vehicle != nullptr) {
        UMath::Vector3 position = body->GetPosition();
        position.y += kGroundLift;
        UMath::Vector3 forward;
        body->GetForwardVector(forward);
        if (!vehicle->SetVehicleOnGround(position, forward)) vehicle->SetVehicleOnGround(position, forward);
        DisableSimplePhysics(false);
    }
    AIVehiclePursuit::Update(dt);
    mLastSpawnTime += dt;
    UpdateReverseOverride(dt);
    UpdateTargeting();
    UpdateRoadNavInfo();
    UpdateSpawnShield();
    if (mCurrentGoal != nullptr) mCurrentGoal->Update(dt);
}

void AIVehicleCopCar::UpdateSpawnShield()
{
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (body == nullptr) return;
    const float t = GetLastSpawnTime();
    const unsigned int mask = body->GetExclusionMask();
    const bool shielded = (mask & kSpawnShieldBit) != 0;
    // The mask is written only when the bit disagrees with the car's age: at 1 s a missing bit is
    // set, at 4 s a present one is cleared, and at exactly 3 s it stays as it is. The other bits
    // are kept.
    if (t > kSpawnShieldTime && shielded)
        body->SetExclusionMask(mask & ~kSpawnShieldBit);
    else if (t < kSpawnShieldTime && !shielded)
        body->SetExclusionMask(mask | kSpawnShieldBit);
}

bool AIVehicleCopCar::CanSeeTarget(AITarget* target)
{
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    UMath::Vector3 at{}, facing{};
    float speed = 0.0f;
    if (body == nullptr || !TargetPlace(target, at, facing, speed)) return false;

    IPerpetrator* perp =
        target->mTargetSimable != nullptr ? UCOM::QueryInterface<IPerpetrator>(target->mTargetSimable) : nullptr;
    const bool hidden = perp != nullptr && perp->IsHiddenFromCars();
    // Once lost while hidden, it stays lost without looking again.
    if (hidden && mPerpHiddenFromMe) return false;
    // Reached when the target is not hidden or this car had not lost it yet, so a car that keeps
    // its view of a hiding target goes on seeing it. Only a blocked look further down sets the
    // latch.
    mPerpHiddenFromMe = false;

    float farRange = kSightFar, nearRange = kSightNear;
    if (GetPursuit() != nullptr && perp != nullptr) {
        const Attrib::Gen::pursuitlevels& level = perp->GetPursuitLevelAttrib();
        // The level's near range is taken only together with a usable far one; a missing or
        // negative far range keeps both defaults.
        float levelFar = -1.0f;
        if (level.IsValid() && level.SightRangeFar(levelFar) && levelFar >= 0.0f) {
            farRange = levelFar;
            nearRange = level.SightRangeNear();
        }
    }

    const UMath::Vector3& from = body->GetPosition();
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    const UMath::Vector3 toTarget = Sub(at, from);
    const float distance = Length(toTarget);
    // With the default ranges, a target 100 m off and square to the side gives a dot product of 0,
    // above -0.3, and passes; one straight behind gives -1 and is blocked. Under 50 m the
    // direction is not tested.
    bool blocked = distance >= farRange;
    // Beyond the near range only what lies ahead is seen.
    if (!blocked && distance >= nearRange) blocked = Dot(forward, AI::Math::Unit(toTarget)) <= mLOSAngleFront;
    if (!blocked) {
        const UMath::Vector4 line[2] = {{from.x, from.y + kSightLift, from.z, 1.0f},
                                        {at.x, at.y + kSightLift, at.z, 1.0f}};
        WCollisionMgr::WorldCollisionInfo hit;
        blocked = WCollisionMgr(0x80, 3).CheckHitWorld(line, hit, 3);
    }
    if (!blocked) return true;
    if (hidden) mPerpHiddenFromMe = true;
    return false;
}

bool AIVehicleCopCar::IsTetheredToTarget(UCOM::IUnknown* other)
{
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    UMath::Vector3 at{}, facing{};
    float speed = 0.0f;
    if (body == nullptr || !TargetPlace(mTarget, at, facing, speed)) return false;
    if (mTarget->mTargetSimable != nullptr && static_cast<UCOM::IUnknown*>(mTarget->mTargetSimable) == other)
        return false;
    if (!mInPursuit || body->GetSpeedXZ() < kTetherSpeed) return false;
    const UMath::Vector3 toTarget = Sub(at, body->GetPosition());
    if (Length(toTarget) > kTetherDistance) return false;
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    // -0.2 is about 102 degrees off the nose: a target level with the car gives 0 and does not
    // count, one straight behind gives -1 and does.
    return Dot(AI::Math::Unit(toTarget), forward) < kTetherBehind;
}
