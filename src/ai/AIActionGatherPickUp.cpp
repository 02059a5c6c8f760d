// Gathering: a racer carrying nothing drives through a free pick-up lying
// just ahead, when its gather skill wins the roll.
#include "ai/AIPickUpActions.h"
#include "ai/AIRacerActions.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GManager.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Length;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;

// Sends a racer through a free pick-up and hands it back to its normal target afterwards.
// CanBeAttempted waits out the retry delay and then lets ShouldDoIt search the manager's list; the
// first pick-up that is reachable and wins its roll is stored in mPickUpTarget and becomes the
// drive target. Update only keeps driving, while IsFinished watches for the pick-up being taken,
// deleted, blocked or passed. FinishAction clears the shared state, including the gathering flag
// in the vehicle's arcade status.
float fAILineLookAheadDistance = 70.0f;

// Null when there is no gameplay manager or the current one is of another type. The result points
// into the manager object, so the caller must not delete it.
GPickUpManager* AIPickUpManager()
{
    GManager* gameplay = dynamic_cast<GManager*>(GManagerBase::mObj);
    return gameplay != nullptr ? &gameplay->mPickUpMan : nullptr;
}

// Compares addresses only and never reads through pickUp, so it can be asked about a pick-up that
// may already be deleted.
bool AIIsPickUpListed(const GPickUp* pickUp)
{
    const GPickUpManager* manager = AIPickUpManager();
    if (pickUp == nullptr || manager == nullptr) return false;
    for (int i = 0; i < manager->GetCount(); ++i)
        if (manager->Get(i) == pickUp) return true;
    return false;
}

AIActionGatherPickUp::AIActionGatherPickUp(AIActionParams* params) : AIAction(params, 0.5f)
{
    mIVehicleAI = mAI;
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
    mITransmission = UCOM::QueryInterface<ITransmission>(owner);
    mISuspension = UCOM::QueryInterface<ISuspension>(owner);
}

AIAction* AIActionGatherPickUp::Construct(AIActionParams* params)
{
    return new (kMemCategory_Gameplay, "AIActionGatherPickUp", 0) AIActionGatherPickUp(params);
}

void AIActionGatherPickUp::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIRigidBody);
    QueryBehavior(mechanic, &mITransmission);
    QueryBehavior(mechanic, &mISuspension);
}

bool AIActionGatherPickUp::SomethingInTheWay(const UMath::Vector3& from, const UMath::Vector3& to)
{
    return AIActionDraft::SomethingInTheWay(from, to);
}

bool AIActionGatherPickUp::CanBeAttempted(float dt)
{
    if (mIVehicleAI == nullptr || mITransmission == nullptr || mIRigidBody == nullptr) return false;
    if (mDelayBeforeRetrying > 0.0f) {
        mDelayBeforeRetrying -= dt;
        return false;
    }
    return ShouldDoIt();
}

// Needs mIRigidBody and mIVehicleAI to be set; ShouldDoIt checks both before calling.
bool AIActionGatherPickUp::IsReachable(const GPickUp& pickUp) const
{
    const UMath::Vector3& from = mIRigidBody->GetPosition();
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    const UMath::Vector3 to = Sub(pickUp.GetPosition(), from);
    const float distance = Length(to);
    if (!(distance > kMinDistance && distance < kMaxDistance)) return false;
    // Dividing by the distance makes the dot product a cosine. With forward (0, 0, 1) and an
    // offset of (30, 0, 40), the distance is 50 and the cosine 0.8.
    if (Dot(forward, Scale(to, 1.0f / distance)) <= kAheadCos) return false;
    if (mIVehicleAI->IsFacingWrongWay()) return false;
    return !SomethingInTheWay(from, pickUp.GetPosition());
}

// More than a test: on success it has already stored the target, raised the gathering flag and set
// the drive target.
bool AIActionGatherPickUp::ShouldDoIt()
{
    if (bActionStarted || !GRaceStatus::Exists() || !GRaceStatus::Get().IsRaceTimeElapsing()) return false;
    if (mISuspension != nullptr && mISuspension->IsPowersliding()) return false;
    GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(mActionParams.mOwner);
    if (racer == nullptr || racer->GetPickUp() != nullptr) return false;
    GPickUpManager* manager = AIPickUpManager();
    if (manager == nullptr || mIRigidBody == nullptr || mIVehicleAI == nullptr) return false;

    // Candidates are taken in list order, so the winner is not necessarily the nearest.
    for (int i = 0; i < manager->GetCount(); ++i) {
        GPickUp* pickUp = manager->Get(i);
        if (pickUp == nullptr || pickUp->GetCarrier() != nullptr || !pickUp->mIsActive) continue;
        if (!IsReachable(*pickUp)) continue;
        // A badly damaged car goes for every pick-up it can reach.
        const bool wrecked = mVehicle != nullptr &&
                             mVehicle->GetArcadeStatus().GetVehicleDamage()->GetDamageClass() == eDamageClass_High;
        // With a skill of 0.7 a roll of 0.65 goes for the pick-up and 0.75 does not, unless the
        // car is badly damaged.
        if (bRandom(1.0f) <= mIVehicleAI->GetSkill(kAISkill_PickUpGatherSkill, false) || wrecked) {
            mPickUpTarget = pickUp;
            if (mVehicle != nullptr) mVehicle->GetArcadeStatus().mGatheringPickup = true;
            mIVehicleAI->SetDriveTarget(pickUp->GetPosition());
            return true;
        }
        // A lost roll does not stop the loop: the next reachable pick-up gets a roll of its own.
        // The delay holds back later attempts.
        mDelayBeforeRetrying = kRetryDelay;
    }
    return false;
}

bool AIActionGatherPickUp::IsFinished()
{
    // A pick-up the manager no longer lists has been deleted: never look at it.
    if (mPickUpTarget == nullptr || !AIIsPickUpListed(mPickUpTarget)) return true;
    // A valid normal target is required as well, since FinishAction steers back to it.
    const AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    if (target == nullptr || !target->IsValid() || mIRigidBody == nullptr) return true;
    if (mPickUpTarget->GetCarrier() != nullptr || !mPickUpTarget->mIsActive) return true;
    if (mIVehicleAI->IsFacingWrongWay()) return true;
    const UMath::Vector3& from = mIRigidBody->GetPosition();
    if (SomethingInTheWay(from, mPickUpTarget->GetPosition())) return true;
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    // Only the sign matters here, so nothing is normalised: a pick-up 5 m straight behind gives -5
    // and ends the action.
    return Dot(forward, Sub(mPickUpTarget->GetPosition(), from)) < 0.0f;
}

void AIActionGatherPickUp::FinishAction(float)
{
    mPickUpTarget = nullptr;
    bActionStarted = false;
    if (mVehicle != nullptr) mVehicle->GetArcadeStatus().mGatheringPickup = false;
    const AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    // The drive target still points at the pick-up, so it is put back on the AI's own target. A
    // non-null target implies that mIVehicleAI is set.
    if (target != nullptr) mIVehicleAI->SetDriveTarget(target->GetPosition());
}

void AIActionGatherPickUp::Update(float)
{
    UpdateNavPos(static_cast<int>(fAILineLookAheadDistance));
    if (mIVehicleAI != nullptr) mIVehicleAI->DoDriving(7);
}
