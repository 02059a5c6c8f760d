// The traffic car's driver: its start on the road and its think step.
#include "ai/AIVehicleTraffic.h"

#include "ai/AIGoal.h"
#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/Invulnerability.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/IVehicle.h"

// Takes a traffic car from waiting to cruising. The constructor leaves it without a real goal,
// StartDriving swaps in the traffic goal and sets speed and aim, and each Update then runs that
// goal.
AIVehicleTraffic::AIVehicleTraffic(const BehaviorParams& bp)
    : AIVehicle(bp, kThinkRate, mStagger, Sim::TASK_FRAME_VARIABLE), ITrafficAI(InterfaceHost(bp, this))
{
    // The base has already taken the old offset, so this moves the next driver's: 0, 0.08 and so
    // on to 0.96, where the following step gives 1.04 and wraps to 0.
    mStagger += kStaggerStep;
    if (mStagger >= 1.0f) mStagger = 0.0f;
    SetGoal(UCrc32("AIGoalNone"));
}

AIVehicleTraffic::~AIVehicleTraffic() = default;

Behavior* AIVehicleTraffic::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_AI, "AIVehicleTraffic", 0) AIVehicleTraffic(bp);
}

void AIVehicleTraffic::Update(float dt)
{
    UpdateSimplePhysics(dt);
    mLastSpawnTime += dt;
    // Traffic drives with its lights on, day or night.
    if (IVehicle* vehicle = GetVehicle()) vehicle->GlareOn(VehicleFX::LIGHT_HEADLIGHTS);
    if (mCurrentGoal != nullptr) mCurrentGoal->Update(dt);
}

void AIVehicleTraffic::StartDriving(float speed, float lookAhead)
{
    IVehicle* vehicle = GetVehicle();
    bAssertMsg(vehicle != nullptr && vehicle->IsActive(), "GetVehicle()->IsActive()");
    if (vehicle == nullptr) return;
    mLookAheadDistance = lookAhead;
    ClearGoal();
    SetGoal(UCrc32("AIGoalTrafficSimple"));
    if (GVehicleDamage* damage = vehicle->GetArcadeStatus().GetVehicleDamage()) damage->Reset();
    ClearInput();
    if (IRBVehicle* rb = UCOM::QueryInterface<IRBVehicle>(GetIOwner())) {
        rb->SetInvulnerability(INVULNERABLE_NONE, 0.0f);
        rb->EnableObjectCollisions(true);
    }
    // The same value goes to the car and to its driver, so the car starts at the speed its driver
    // aims for.
    vehicle->SetSpeed(speed);
    SetDriveSpeed(speed);
    if (mTarget->IsValid()) {
        SetDriveTarget(mTarget->GetPosition());
    } else if (mDriveToNav->IsValid()) {
        SetDriveTarget(mDriveToNav->fPosition);
    } else {
        // With no target and no road to follow, the aim is a point 10 m along the heading: at x =
        // 100 with heading x = 1 it lies at x = 110.
        UMath::Vector3 heading{};
        vehicle->ComputeHeading(&heading);
        const UMath::Vector3& at = GetPosition();
        SetDriveTarget({at.x + heading.x * kBlindTarget, at.y + heading.y * kBlindTarget,
                        at.z + heading.z * kBlindTarget});
    }
    DoDriving(kDriveSteer | kDriveGasBrake);
}
