// The water truck: idle until the script names its character, then a slow
// drive to the target point, stopping there for good.
#include "ai/AIScriptedActions.h"

#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"

AIActionScriptedWaterTruck::AIActionScriptedWaterTruck(AIActionParams* params) : AIAction(params, kPriority)
{
    if (mAI != nullptr) mISuspension = UCOM::QueryInterface<ISuspension>(mAI);
    // The handler is bound to this object, so it must be kept for the destructor to destroy.
    mScriptedCarTriggerHandler = Dudaza::Handler::Create(this, &AIActionScriptedWaterTruck::OnScriptedCarTrigger,
                                                         EventSys::Hash32("Gameplay"), 0);
}

AIActionScriptedWaterTruck::~AIActionScriptedWaterTruck()
{
    // Without this the handler would still refer to a destroyed action.
    if (mScriptedCarTriggerHandler != nullptr) Dudaza::Handler::Destroy(mScriptedCarTriggerHandler);
}

AIAction* AIActionScriptedWaterTruck::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionScriptedWaterTruck", 0) AIActionScriptedWaterTruck(params);
}

void AIActionScriptedWaterTruck::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mISuspension); }

void AIActionScriptedWaterTruck::OnScriptedCarTrigger(const MNotifyTriggerScriptedCar& message) const
{
    // A car that has none cannot be named by a character without one.
    if (message.fCharacter == nullptr || mVehicle == nullptr) return;
    // The message may name another character, so only a match with this action's own vehicle sets
    // the flag.
    if (message.fCharacter->GetSpawnedVehicle() == mVehicle) bHasTriggered = true;
}

bool AIActionScriptedWaterTruck::CanBeAttempted(float)
{
    // The race status object must exist in addition to ShouldDoIt agreeing.
    return GRaceStatus::fObj != nullptr && ShouldDoIt();
}

void AIActionScriptedWaterTruck::BeginAction(float)
{
    // Set before the null test, because IsFinished answers false until the action counts as
    // started.
    bActionStarted = true;
    if (mAI == nullptr) return;
    mAI->SetDriveSpeed(kDriveSpeed);
    // The drive target is set once, here; Update only carries on driving with it.
    if (const AITarget* target = mAI->GetTarget()) mAI->SetDriveTarget(target->GetPosition());
}

void AIActionScriptedWaterTruck::Update(float)
{
    if (mAI != nullptr) mAI->DoDriving(7);
}

bool AIActionScriptedWaterTruck::IsFinished()
{
    if (!bActionStarted) return false;
    const AITarget* target = mAI != nullptr ? mAI->GetTarget() : nullptr;
    ISimable* owner = mActionParams.mOwner;
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    // Without a target or a body no distance can be measured, so the action stays unfinished.
    if (target == nullptr || body == nullptr) return false;
    using namespace Dynamics::Vec;
    // The distance includes height, so a truck directly above or below the point has not arrived
    // until the full gap is under kArrivedDistance.
    return Length(Sub(body->GetPosition(), target->GetPosition())) < kArrivedDistance;
}

void AIActionScriptedWaterTruck::FinishAction(float)
{
    bActionStarted = false;
    // Recorded even without an AI, so completion does not depend on the stop below.
    bCompleted = true;
    if (mAI == nullptr) return;
    // The zero speed has to be set before the last DoDriving call, so that this call already works
    // with it.
    mAI->SetDriveSpeed(0.0f);
    mAI->DoDriving(7);
}
