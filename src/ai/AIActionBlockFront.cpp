// Blocking from the front: choosing the car to block, the block test, the
// following block that fades to a stop over ten seconds and the one that
// stops at once.
#include <algorithm>
#include <cmath>

#include "ai/AIAttemptGate.h"
#include "ai/AIBlockActions.h"
#include "ai/AIMath.h"
#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GTargetting.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Cross;
using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Row;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

namespace {

// Picks a car to stand in front of, tests that the blocker is close, lined up and moving the same
// way, then drives at a point ahead of that car. CanBeAttempted chooses a target and keeps it only
// if ShouldDoIt agrees, so a target that is set means an accepted block. ShouldDoIt also records
// the speed and gap at the start, which Update scales down as the block goes on. The variant
// without following keeps this selection but asks for a standstill. FinishAction clears the record
// and the target and starts the wait before another try.
constexpr float kMphPerMps = 2.23699f;

UMath::Matrix4 TransformOf(const IRigidBody& body)
{
    UMath::Matrix4 m;
    body.GetMatrix4(m);
    return m;
}

}  // namespace

// A null vehicle or simable gives a null body, so callers need to test just the result.
const IRigidBody* AIActionBlockFront::BodyOf(IVehicle* vehicle)
{
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    return simable != nullptr ? simable->GetRigidBody() : nullptr;
}

AIActionBlockFront::AIActionBlockFront(AIActionParams* params, float score) : AIAction(params, score)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionBlockFront::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBlockFront", 0) AIActionBlockFront(params);
}

AIAction* AIActionBlockFront_NoFollow::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBlockFront_NoFollow", 0) AIActionBlockFront_NoFollow(params);
}

// Uses the vehicle and its AI without testing them; CanBeAttempted has checked both before it
// calls here. Null means there is nobody to block.
IVehicle* AIActionBlockFront::ChooseTarget() const
{
    if (mIVehicle->GetArcadeStatus().mSmokeVisionTimer > 0.0f) return nullptr;
    switch (mIVehicle->GetDriverClass()) {
    case DRIVER_RACER: {
        // Only a car behind can be blocked from the front: one picked in the
        // cone ahead could never pass the block test.
        IVehicle* target = GTargetting(mIVehicle).GetClosestTargetBehind(kTargetingRange);
        // A racer leaves alone the racers set to race better than it.
        IVehicleAI* targetAI = target != nullptr ? target->GetAIVehiclePtr() : nullptr;
        if (target != nullptr && target->GetDriverClass() == DRIVER_RACER && targetAI != nullptr &&
            targetAI->GetAIProfile() > mIVehicleAI->GetAIProfile())
            return nullptr;
        return target;
    }
    case DRIVER_COP: {
        AIPursuit* pursuit = mIVehicleAI->GetPursuit();
        AITarget* target = pursuit != nullptr ? pursuit->GetTarget() : nullptr;
        IVehicle* vehicle = nullptr;
        if (target != nullptr) target->QueryInterface(&vehicle);
        return vehicle;
    }
    default: return nullptr;
    }
}

bool AIActionBlockFront::CanBeAttempted(float dt)
{
    if (mIVehicleAI == nullptr || mIVehicle == nullptr) return false;
    if (!AIMayAttemptNow(*mIVehicleAI, *mIVehicle, mDelayTillNextAttempt, dt)) return false;
    mTmpTargetVehicle = ChooseTarget();
    // Dropping a refused target matters beyond the return value: Update steers by this pointer and
    // would otherwise chase a car that failed the test.
    if (!ShouldDoIt()) mTmpTargetVehicle = nullptr;
    return mTmpTargetVehicle != nullptr;
}

// Compares the directions of travel, not the headings: the cosine is 1 for the same way, 0 at
// right angles and negative for opposite ways. The flag settles only the boundary: with a limit of
// 0.5, a cosine of exactly 0.5 passes when inclusive and fails otherwise.
bool AIActionBlockFront::SameWay(float least, bool inclusive) const
{
    const IRigidBody* own = BodyOf(mIVehicle);
    const IRigidBody* target = BodyOf(mTmpTargetVehicle);
    if (own == nullptr || target == nullptr) return false;
    const float cos = Dot(AI::Math::Unit(own->GetLinearVelocity()), AI::Math::Unit(target->GetLinearVelocity()));
    return inclusive ? cos >= least : cos > least;
}

void AIActionBlockFront::RecordStart(float distance)
{
    mInitialSpeed = mIVehicle->GetSpeed();
    mInitialDistance = distance;
}

bool AIActionBlockFront::ShouldDoIt()
{
    if (mTmpTargetVehicle == nullptr || mIVehicle == nullptr) return false;
    // A target flying on power-slide boosts is too fast to stand in front of.
    const IEngine* engine =
        mTmpTargetVehicle->GetSimable() != nullptr ? UCOM::QueryInterface<IEngine>(mTmpTargetVehicle->GetSimable()) : nullptr;
    // Both must hold: a fast target without enough boosts engaged can still be blocked, and so can
    // a slow one with them.
    if (mTmpTargetVehicle->GetSpeedometer() * kMphPerMps >= kBoostingMph && engine != nullptr &&
        engine->GetNumberOfPowerslideNOSEngaged() >= kBoostingBottles)
        return false;

    const IRigidBody* target = BodyOf(mTmpTargetVehicle);
    if (target == nullptr) return false;
    const UMath::Vector3 d = Sub(mTmpTargetVehicle->GetPosition(), mIVehicle->GetPosition());
    if (LengthSq(d) > kRangeSq) return false;
    // Lined up: the blocker straight ahead of the target.
    const UMath::Vector3 w = Cross(Row(TransformOf(*target), 0), AI::Math::Unit(d));
    // On flat ground this component is the cosine between the target's heading and the direction
    // from it to the blocker. With right (1,0,0) and the blocker straight ahead, d is (0,0,-1) and
    // the result is 1; beside gives 0 and behind gives -1. The magnitude test alone would accept a
    // blocker behind, so the sign is tested too.
    if (std::abs(w.y) < mAngleLimiting || w.y < 0.0f) return false;
    if (!SameWay(kSameWayCos, false)) return false;
    // A block under way keeps its first record. Taking a new one would make the fade in Update
    // scale a speed that has already been reduced.
    if (mBlockInProgressTimer > 0.0f) return true;
    RecordStart(Length(d));
    return true;
}

// The lead over the target shrinks with k but never below the fixed margin for k from 0 to 1. With
// a starting gap of 20 m, k = 1 leads by 20 m plus the margin, k = 0.5 by 10 m plus the margin,
// and k = 0 by the margin alone.
UMath::Vector3 AIActionBlockFront::CalculateDriveTarget(float k) const
{
    const IRigidBody* target = BodyOf(mTmpTargetVehicle);
    if (target == nullptr) return mIVehicle != nullptr ? mIVehicle->GetPosition() : UMath::Vector3{};
    const UMath::Vector3 forward = Row(TransformOf(*target), 2);
    return Add(mTmpTargetVehicle->GetPosition(), Scale(forward, mInitialDistance * k + kAheadOfTarget));
}

void AIActionBlockFront::BeginAction(float dt)
{
    // Set before the early returns below, since a timer above zero is what marks the block as
    // running, whether or not the message is sent.
    mBlockInProgressTimer = dt;
    mDelayTillNextAttempt = 0.0f;
    if (mIVehicle == nullptr || mTmpTargetVehicle == nullptr || mIVehicle->GetDriverClass() != DRIVER_COP) return;
    ISimable* perpetrator = mTmpTargetVehicle->GetSimable();
    ISimable* cop = mIVehicle->GetSimable();
    if (perpetrator == nullptr || cop == nullptr) return;
    MCopAction(perpetrator->GetInstanceHandle(), cop->GetInstanceHandle(), ClassName())
        .Enqueue(EventSys::Hash32("Gameplay"), 0);
}

void AIActionBlockFront::FinishAction(float)
{
    mBlockInProgressTimer = 0.0f;
    mInitialSpeed = 0.0f;
    mInitialDistance = 0.0f;
    mDelayTillNextAttempt = kRetryDelay;
    // Cleared last among the state; an Update that still arrives afterwards finds no target and
    // sets no new aim or speed.
    mTmpTargetVehicle = nullptr;
}

void AIActionBlockFront::Update(float dt)
{
    if (mTmpTargetVehicle != nullptr && mIVehicleAI != nullptr) {
        mBlockInProgressTimer += dt;
        // One factor fades both the lead and the speed: starting at 30 m/s, k = 0.5 asks for 15
        // m/s. The floor at zero keeps a long block from asking for a negative speed or an aim
        // behind the target.
        const float k = std::max(1.0f - kFollowFade * mBlockInProgressTimer, 0.0f);
        mIVehicleAI->SetDriveTarget(CalculateDriveTarget(k));
        mIVehicleAI->SetDriveSpeed(mInitialSpeed * k);
    }
    if (mIVehicleAI != nullptr) mIVehicleAI->DoDriving(7);
}

// Sets no drive target, just a zero speed, so the car brakes along whatever aim it already had.
void AIActionBlockFront_NoFollow::Update(float dt)
{
    if (mTmpTargetVehicle != nullptr && mIVehicleAI != nullptr) {
        mBlockInProgressTimer += dt;
        mIVehicleAI->SetDriveSpeed(0.0f);
    }
    if (mIVehicleAI != nullptr) mIVehicleAI->DoDriving(7);
}
