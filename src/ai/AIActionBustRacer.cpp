// The bust: a cop comes at a block point in front of a crawling pursued car
// from ahead, never through the car, and arrests it there.
#include <cmath>

#include "ai/AIPoliceActions.h"
#include "ai/AIMath.h"
#include "ai/AITarget.h"
#include "ai/AITuningCurves.h"
#include "ai/AIVehiclePursuit.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PhysicsInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::Add;
using Dynamics::Vec::Dot;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

// Waits for the pursued car to sit almost still, drives the cop to a point on the road ahead of
// it, and makes the arrest on arrival. ShouldDoIt runs the idle timer and checks range and
// approach; Update repeats the range, speed and path checks with a freshly computed block point.
// Both get that point from BlockPoint, so they agree on where it lies. Once Busted has run, later
// updates only hold the cop still, and the action lasts until the target has completed its race.
// FinishAction resets the arrest and the idle time.
float BUST_RACER_IF_IDLE_FOR = 1.0f;
// This and the two close-enough values below are squared distances, compared with LengthSq: 2500
// stands for 50, 6.25 for 2.5 and 1 for 1.
float Tweak_DistanceToBustSquare = 2500.0f;
float Tweak_DistanceInFrontToBlock = 4.0f;
float Tweak_CloseEnoughToTargetSquareFront = 6.25f;
float Tweak_CloseEnoughToTargetSquareSide = 1.0f;
float Tweak_SpeedToGetInPlace = 30.0f;
float fAngleToBeWellPlacedForBackwardDriving = 0.95f;

AIActionBustRacer::AIActionBustRacer(AIActionParams* params) : AIAction(params, 0.5f)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mIVehicleAI = UCOM::QueryInterface<IVehicleAI>(owner);
    mIPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
    mIVehicle = UCOM::QueryInterface<IVehicle>(owner);
    mIRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::AddListener(this, owner, "AIActionBustRacer");
}

AIActionBustRacer::~AIActionBustRacer()
{
    // Pairs with the registration in the constructor, so that the dispatcher does not keep a
    // pointer to a destroyed listener. The existence test covers a dispatcher that is already
    // gone.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
}

AIAction* AIActionBustRacer::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBustRacer", 0) AIActionBustRacer(params);
}

void AIActionBustRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mIRigidBody);
}

AITarget* AIActionBustRacer::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

// Null for a target that is missing, not valid or without a simable, so callers have a single case
// to handle.
IVehicle* AIActionBustRacer::TargetVehicle()
{
    const AITarget* target = GetTarget();
    if (target == nullptr || !target->mValid || target->mTargetSimable == nullptr) return nullptr;
    return UCOM::QueryInterface<IVehicle>(target->mTargetSimable);
}

bool AIActionBustRacer::TargetRaceOver()
{
    const AITarget* target = GetTarget();
    if (target == nullptr || target->mTargetSimable == nullptr || !GRaceStatus::Exists()) return false;
    const GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(target->mTargetSimable);
    return racer != nullptr && racer->IsFinishReason(kFinishReason_Completed);
}

// Fills all the outputs and returns true, or returns false when the target has no place, in which
// case they must not be used.
bool AIActionBustRacer::BlockPoint(UMath::Vector3& target, UMath::Vector3& facing, UMath::Vector3& road,
                                   UMath::Vector3& block, float& speed)
{
    if (!AIVehiclePursuit::TargetPlace(GetTarget(), target, facing, speed)) return false;
    // The road direction under the target; a navigator with no road under
    // it gives none, and the target's own heading stands in.
    road = facing;
    IVehicle* vehicle = TargetVehicle();
    ISuspension* suspension = vehicle != nullptr ? UCOM::QueryInterface<ISuspension>(vehicle) : nullptr;
    const WRoadNav* nav = suspension != nullptr ? suspension->GetRoadNav() : nullptr;
    if (nav != nullptr && LengthSq(nav->fForwardVector) > 0.0f) road = nav->fForwardVector;
    // Made unit length first so that the offset is exactly the tuned distance: with the target at
    // z = 100 and the road running along +z, the block point is at z = 104.
    road = AI::Math::Unit(road);
    block = Add(target, Scale(road, Tweak_DistanceInFrontToBlock));
    return true;
}

// Tests the straight line from the cop to the block point against a sphere round the target. A cop
// directly behind must pass through that sphere to reach a point in front, so it is refused.
bool AIActionBustRacer::PathCrossesTarget(const UMath::Vector3& from, const UMath::Vector3& block,
                                          const UMath::Vector3& target) const
{
    UMath::Vector3 entry{};
    return AI::Math::SegmentSphereIntersect(from, block, target, kTargetClearance, entry);
}

bool AIActionBustRacer::ShouldDoIt(float dt)
{
    // Kept in a flag rather than returned at once, because the idle timer below must go on
    // counting even while the cop itself is not ready.
    bool ok = mIVehicleAI != nullptr && mIPursuitAI != nullptr && mIRigidBody != nullptr &&
              (mIVehicle == nullptr || mIVehicle->IsStaging() == 0);
    IVehicle* vehicle = TargetVehicle();
    UMath::Vector3 target{}, facing{}, road{}, block{};
    float speed = 0.0f;
    if (vehicle == nullptr || !BlockPoint(target, facing, road, block, speed)) return false;
    if (vehicle->GetArcadeStatus().mBusted || TargetRaceOver()) ok = false;
    // The idle time has to be unbroken: a single call with the target above the limit starts it
    // again from zero.
    if (speed <= BUST_RACER_IF_BELOW_SPEED)
        mSittingTimer += dt;
    else
        mSittingTimer = 0.0f;
    if (!ok) return false;
    const UMath::Vector3& position = mIRigidBody->GetPosition();
    if (LengthSq(Sub(target, position)) > Tweak_DistanceToBustSquare || mSittingTimer < BUST_RACER_IF_IDLE_FOR)
        return false;
    // The cop must come at the block point from in front, not through the target.
    return !PathCrossesTarget(position, block, target);
}

void AIActionBustRacer::BeginAction(float)
{
    mTryingToBustTimer = 0.0f;
    mIsFinished = false;
}

void AIActionBustRacer::FinishAction(float)
{
    // Another bust then needs the full idle time again, even if the target has not moved.
    mSittingTimer = 0.0f;
    mBusted = false;
    mBustedTimer = 0.0f;
    if (mIVehicleAI != nullptr) mIVehicleAI->SetReverseOverride(0.0f);
}

bool AIActionBustRacer::IsFinished()
{
    // The order matters: an arrest cancels a finish noted by Update, but a target that has
    // completed its race ends the action even after an arrest.
    if (mBusted) mIsFinished = false;
    if (TargetRaceOver()) mIsFinished = true;
    return mIsFinished;
}

// Sets the speed the AI asks for and the vehicle's own speed together, so the change takes hold at
// once instead of through driving.
void AIActionBustRacer::SetSpeed(float speed)
{
    if (mIVehicleAI != nullptr) mIVehicleAI->SetDriveSpeed(speed);
    if (mIVehicle != nullptr) mIVehicle->SetSpeed(speed);
}

void AIActionBustRacer::Busted()
{
    mBusted = true;
    SetSpeed(0.0f);
    if (mIVehicleAI != nullptr) mIVehicleAI->SetReverseOverride(0.0f);
    if (IVehicle* vehicle = TargetVehicle()) vehicle->GetArcadeStatus().SetIsBusted(true, mIVehicle);
}

void AIActionBustRacer::Update(float dt)
{
    mTryingToBustTimer += dt;
    if (mIVehicleAI == nullptr || mIRigidBody == nullptr) return;
    // Repeated on each update so that an arrested target's cop stays put and does not start
    // driving again.
    if (mBusted) {
        SetSpeed(0.0f);
        mIVehicleAI->SetReverseOverride(0.0f);
        return;
    }
    UMath::Vector3 target{}, road{}, block{}, facing{};
    float speed = 0.0f;
    if (!BlockPoint(target, facing, road, block, speed)) {
        mIsFinished = true;
        return;
    }
    const UMath::Vector3& position = mIRigidBody->GetPosition();
    const float s2 = LengthSq(Sub(block, position));
    // Lined up with its road, the target leaves more room to stop in.
    const float closeEnough = std::fabs(Dot(road, AI::Math::Unit(facing))) > 0.5f
                                  ? Tweak_CloseEnoughToTargetSquareFront
                                  : Tweak_CloseEnoughToTargetSquareSide;
    // Only notes the end, for IsFinished to report; the driving step below still runs in this
    // update.
    if (s2 > Tweak_DistanceToBustSquare || speed > BUST_RACER_IF_BELOW_SPEED ||
        PathCrossesTarget(position, block, target))
        mIsFinished = true;
    // The test against zero keeps a cop exactly on the block point from normalising a zero vector.
    if (s2 > closeEnough && s2 > 0.0f) {
        UMath::Vector3 forward;
        mIRigidBody->GetForwardVector(forward);
        // The cosine is 1 with the block point straight behind the cop and -1 straight ahead. The
        // limit of 0.95 starts reversing within about 18 degrees of straight behind, and reversing
        // is cancelled only once the value falls to 0 or below. The gap between the two limits
        // stops the car from switching back and forth.
        const float away = Dot(forward, AI::Math::Unit(Sub(position, block)));
        const bool reversing = mIVehicleAI->GetReverseOverride() > 0.0f;
        // The block point lies straight behind: back in rather than turn round.
        if (away > fAngleToBeWellPlacedForBackwardDriving && !reversing) {
            mIVehicleAI->SetReverseOverride(kReverseTime);
            if (AIVehiclePursuit::mPrintCopAction) ScreenPrintf(-300, -180, 2.0f, "Going REVERSE");
        } else if (away <= 0.0f && reversing)
            mIVehicleAI->SetReverseOverride(0.0f);
        mIVehicleAI->SetDriveTarget(block);
        const float placeSpeed = MPH2MPS(Tweak_SpeedToGetInPlace);
        // The override is read again because the branches above may have just changed it. The
        // tuned 30 mph becomes about 13.4 m/s, negative while backing in.
        SetSpeed(mIVehicleAI->GetReverseOverride() > 0.0f ? -placeSpeed : placeSpeed);
        mIVehicleAI->DoDriving(7);
    } else {
        Busted();
    }
}
