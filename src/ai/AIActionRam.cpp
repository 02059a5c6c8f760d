// The pull-over ram: the police car comes alongside the pursued car at its
// slot, round the car rather than through it, held to what the pursued car
// can do, and in the pull-over goal stops beside it.
#include <algorithm>
#include <cmath>

#include "ai/AIMath.h"
#include "ai/AIRamActions.h"
#include "ai/AISteer.h"
#include "ai/AITarget.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IBody.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"
#include "world/WWorldMath.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

constexpr float kRamPriority = 0.1f;
// Below this speed (m/s) the target's facing is its heading.
constexpr float kHeadingSpeed = 1.3889f;
// The circle kept round the target is this much inside the slot (m), and a
// smaller circle than this is not gone round.
constexpr float kCircleMargin = 0.2f;
constexpr float kLeastCircle = 0.1f;
// The sideways detour, as a share of the slot's distance.
constexpr float kDetourShare = 2.1f;
// The seek point leads a moving target by this share of the way to it.
constexpr float kLeadShare = 0.7f;
constexpr float kMovingSpeed = 0.01f;
// A separation opposing the steering by this much (m/s) cancels it.
constexpr float kOpposedCancel = 15.2778f;
// Kilometres per hour to metres per second: 90 becomes about 25.
constexpr float kRamKmhToMps = 0.27778f;
// Counts constructions and is not lowered again; only its parity is used, to give successive
// instances opposite values of mBrakeLeft.
int sInstances = 0;

// Length in the level plane. Height is left out so that a slope does not distort the slot and
// circle geometry.
float LengthXZ(const UMath::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// The pursued car's level aggressiveness; an attribute the level may leave out (0).
float Aggressiveness(const AITarget* target)
{
    IPerpetrator* perp = nullptr;
    const bool hasLevel = target != nullptr && target->QueryInterface(&perp);
    // The test that follows still matters where the assert lets execution go on: without the
    // interface perp must not be used, and the aggressiveness counts as 0.
    bAssertMsg(hasLevel, "pursuitlevels");
    if (!hasLevel) return 0.0f;
    return perp->GetPursuitLevelAttrib().RamAggressiveness();
}

}  // namespace

AIActionRam::AIActionRam(AIActionParams* params) : AIAction(params, kRamPriority), mBrakeLeft(sInstances++ % 2 == 0)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    QueryRamInterfaces(mActionParams.mOwner, mIRigidBody, mITransmission, mIInput);
    if (ISimable* owner = mActionParams.mOwner) mIPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
}

AIAction* AIActionRam::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionRam", 0) AIActionRam(params);
}

// Refreshes the cached interface pointers when a behaviour is exchanged, so that Update does not
// go on using the old one.
void AIActionRam::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
}

AITarget* AIActionRam::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

// Returns a reference, so the fallback has to be static to outlive the call. A zero offset puts
// the slot on the target's own position.
const UMath::Vector3& AIActionRam::GetInPositionOffset()
{
    static const UMath::Vector3 kNone{0.0f, 0.0f, 0.0f};
    return mIPursuitAI != nullptr ? mIPursuitAI->GetInPositionOffset() : kNone;
}

// Both the target position and the drive nav must be drivable. CanBeAttempted and IsFinished share
// this test, so losing either one also ends a running ram.
bool AIActionRam::ShouldDoIt()
{
    return mIVehicleAI != nullptr && mIVehicleAI->GetDrivableToTargetPos() && mIVehicleAI->GetDrivableToDriveToNav();
}

// The input interface is not required here because Update tests it before each use.
bool AIActionRam::CanBeAttempted(float)
{
    if (mIVehicleAI == nullptr || mIPursuitAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr ||
        mIVehicle == nullptr)
        return false;
    return ShouldDoIt() && mIVehicle->IsStaging() == 0;
}

bool AIActionRam::IsFinished()
{
    const AITarget* target = GetTarget();
    return target == nullptr || !target->IsValid() || !ShouldDoIt();
}

// Gives a car whose last spawn time is not above zero a rolling start, capped at kSpawnSpeed. The
// limiter is seeded afterwards so that it starts from the speed the vehicle then reports.
void AIActionRam::StartMoving(IVehicleAI* ai, IVehicle* vehicle, float speed, performance_limiter& limiter)
{
    if (ai != nullptr && vehicle != nullptr && ai->GetLastSpawnTime() <= 0.0f)
        vehicle->SetSpeed(std::min(speed, kSpawnSpeed));
    limiter.init(vehicle != nullptr ? vehicle->GetSpeed() : 0.0f);
}

void AIActionRam::BeginAction(float) { StartMoving(mIVehicleAI, mIVehicle, kSpawnSpeed, mLimiter); }

// Turns a slot given as x right, y up and z ahead of the target into a world offset. With the
// target heading along +x, the slot (2, 0, 5) becomes (5, 0, -2).
UMath::Vector3 AIActionRam::OffsetInTargetFrame(const UMath::Vector3& offset, const UMath::Vector3& targetVelocity,
                                               const UMath::Vector3& targetForward)
{
    // A nearly stationary target has no dependable direction of travel, so its facing is used and
    // the slot does not swing about.
    UMath::Vector3 along =
        LengthXZ(targetVelocity) >= kHeadingSpeed ? targetVelocity : targetForward;
    along.y = 0.0f;
    const float len = LengthXZ(along);
    // A heading with no level part falls back to +z, which avoids dividing by zero.
    along = len > 0.0f ? Scale(along, 1.0f / len) : UMath::Vector3{0.0f, 0.0f, 1.0f};
    // x runs across to the right of the heading, as a car's right axis does.
    const UMath::Vector3 across{along.z, 0.0f, -along.x};
    return Add(Scale(across, offset.x), Add(Scale(along, offset.z), UMath::Vector3{0.0f, offset.y, 0.0f}));
}

UMath::Vector3 AIActionRam::SeekAround(const UMath::Vector3& rel, const UMath::Vector3& offset)
{
    // Taking the smaller distance less the margin keeps both the car and the slot outside the
    // circle. A slot 3 m out and a car 10 m away give a radius of 2.8 m.
    const float r = std::min(LengthXZ(offset), LengthXZ(rel)) - kCircleMargin;
    float t1 = 0.0f, t2 = 0.0f;
    // Works in coordinates centred on the target, with the car at -rel and the slot at offset. If
    // the circle is too small or the way does not cut it, no detour is needed.
    if (r <= kLeastCircle || !WWorldMath::IntersectCircle(-rel.x, -rel.z, offset.x, offset.z, 0.0f, 0.0f, r, t1, t2))
        return offset;
    const UMath::Vector3 want = Add(rel, offset);
    const float wantLen = LengthXZ(want);
    const float relLen = LengthXZ(rel);
    // Makes p a sideways vector, at right angles to rel in the level plane, 2.1 times as long as
    // the slot's distance: 6.3 m for a slot 3 m out. A zero relLen gives no detour.
    const float side = relLen > 0.0f ? kDetourShare * LengthXZ(offset) / relLen : 0.0f;
    const UMath::Vector3 p{-rel.z * side, 0.0f, rel.x * side};
    const auto toLength = [wantLen](UMath::Vector3 v) {
        const float len = LengthXZ(v);
        return len > 0.0f ? Scale(v, wantLen / len) : v;
    };
    // One candidate passes on each side of the target. Both are scaled to the length of the direct
    // way, so the detour changes direction and not distance.
    const UMath::Vector3 a = toLength(Add(rel, p)), b = toLength(Sub(rel, p));
    const float da = LengthXZ(Sub(a, want)), db = LengthXZ(Sub(b, want));
    // Takes the side that departs less from the direct way; a tie goes to a.
    return db < da ? b : a;
}

// The steering length is read as a speed. The threshold runs from about 0.194 at aggressiveness 0
// down to about 0.139 at 1, so a more aggressive setting stops later.
bool AIActionRam::StopsBeside(float steeringLength, float aggressiveness)
{
    return steeringLength < (1.0f - aggressiveness) * 0.055556f + 0.138889f;
}

// Finds the slot in the world, leads it by the target's motion, steers for it, and then either
// drives there or holds the car still. The length of steer serves as the wanted speed and its
// direction as the way to go.
void AIActionRam::Update(float dt)
{
    AITarget* target = GetTarget();
    if (mIVehicleAI == nullptr || mIRigidBody == nullptr || mIVehicle == nullptr || target == nullptr) return;
    const bool pullOver = mIVehicleAI->IsCurrentGoal(UCrc32("AIGoalPullOver"));
    const UMath::Vector3& at = mIRigidBody->GetPosition();
    const UMath::Vector3 targetPos = target->GetPosition();
    const UMath::Vector3 targetVel = target->GetLinearVelocity();
    UMath::Vector3 targetForward = target->GetDirection();
    ISimable* targetSimable = target->GetSimable();
    // The body's forward vector replaces the target's direction whenever a rigid body is
    // available.
    if (const IRigidBody* body = targetSimable != nullptr ? targetSimable->GetRigidBody() : nullptr)
        body->GetForwardVector(targetForward);

    const UMath::Vector3 offset = OffsetInTargetFrame(GetInPositionOffset(), targetVel, targetForward);
    const UMath::Vector3 rel = Sub(targetPos, at);
    UMath::Vector3 seek = Add(targetPos, pullOver ? SeekAround(rel, offset) : offset);

    const float targetSpeed = Length(targetVel);
    if (targetSpeed > kMovingSpeed) {
        const UMath::Vector3 dir = Scale(targetVel, 1.0f / targetSpeed);
        // Shifts the point only along the target's travel. A seek point 10 m ahead in that
        // direction moves 7 m further; one behind gives a negative dot product and moves back.
        seek = Add(seek, Scale(dir, kLeadShare * Dot(Sub(seek, at), dir)));
    }
    UMath::Vector3 ownVel = mIRigidBody->GetLinearVelocity();
    // Below 1 m/s the facing stands in for the velocity, so the pursuit steering still gets a
    // usable direction.
    if (Length(ownVel) < 1.0f) mIRigidBody->GetForwardVector(ownVel);
    UMath::Vector3 steer{0.0f, 0.0f, 0.0f};
    AISteer::Pursuit(steer, at, ownVel, seek, targetVel);

    float aggressiveness = 0.0f;
    if (pullOver) {
        aggressiveness = Aggressiveness(target);
        // Aggressiveness shrinks the distance kept from other cars: a radius of 4 at 0, 2 at 0.5
        // and none at 1.
        const float radius = 4.0f * (1.0f - aggressiveness);
        UMath::Vector3 apart{0.0f, 0.0f, 0.0f};
        const IBody* ownBody = UCOM::QueryInterface<IBody>(mActionParams.mOwner);
        AISteer::VehicleSeperation(apart, ownBody, mIVehicleAI->GetAvoidableList(), radius, radius + 1.5f);
        const float steerLen = Length(steer);
        // The part of the separation that pushes against the steering; a negative value means both
        // agree and nothing is damped.
        const float opposing = steerLen > 0.0f ? -Dot(apart, steer) / steerLen : 0.0f;
        // An opposition of 7.6389 halves the steering, and 15.2778 or more removes it. The
        // separation is added after the damping, so it keeps its full strength.
        if (opposing > 0.0f) steer = Scale(steer, std::clamp((kOpposedCancel - opposing) / kOpposedCancel, 0.0f, 1.0f));
        steer = Add(steer, apart);
    }

    const float steerLen = Length(steer);
    float driveSpeed = steerLen;
    IVehicleAI* targetAI = nullptr;
    // The speed is held to the target's abilities only if the target has a vehicle AI; otherwise
    // the steering length is used as it is.
    if (target->QueryInterface(&targetAI)) {
        const Attrib::Gen::aivehicle& tuning = mIVehicleAI->GetAttributes();
        // The lower of the car's own tuned maximum, converted from km/h, and the target's top
        // speed times the tuning multiplier.
        const float cap =
            std::min(kRamKmhToMps * tuning.MaxAISpeed(), tuning.TopSpeedMultiplier() * targetAI->GetTopSpeed());
        const float accel = tuning.AccelerationMultiplier() * targetAI->GetAcceleration(targetSpeed);
        // The limiter has to be advanced before its speed_limit is read for this step.
        mLimiter.update(mIVehicle->GetSpeed(), cap, accel, dt);
        driveSpeed = std::min(steerLen, mLimiter.speed_limit);
    }

    // Holds the car with brake and handbrake by writing the controls directly. DoDriving is not
    // called in this branch.
    if (pullOver && StopsBeside(steerLen, aggressiveness)) {
        if (mIInput != nullptr) {
            mIInput->SetControlGas(0.0f);
            mIInput->SetControlBrake(1.0f);
            mIInput->SetControlSteering(0.0f);
            mIInput->SetControlHandBrake(1.0f);
            mIInput->SetControlNOS(false);
        }
    } else {
        mIVehicleAI->SetDriveSpeed(driveSpeed);
        mIVehicleAI->SetDriveTarget(Add(at, steer));
        if (mIInput != nullptr) mIInput->SetControlNOS(false);
        mIVehicleAI->DoDriving(7);
    }
    // Runs whether the car was driven or held, so the nav is still updated while it stands beside
    // the target.
    if (WRoadNav* nav = mIVehicleAI->GetDriveToNav()) nav->UpdateOccludedPosition(true, false, nullptr);
}
