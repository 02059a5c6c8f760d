// Stopping a car taken out of play, and the jack-knife that is never tried.
#include "ai/AIPoliceActions.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WRoadNav.h"

using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Sub;

// Whether the owner has an IPursuitAI decides how the action behaves later: with one, Update holds
// the car on its brakes; without one, it steers along the navigator. A null owner ends the setup
// early.
AIActionStopShort::AIActionStopShort(AIActionParams* params) : AIAction(params, 0.0f)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
    // The roll-on distance is measured from here, where the car stood at construction, not from
    // where Update first runs.
    mStartPos = owner->GetPosition();
    // Any other car rolls on along its heading.
    if (mPursuitAI == nullptr && mAI != nullptr && mAI->GetDriveToNav() != nullptr)
        mAI->GetDriveToNav()->SetNavType(WRoadNav::kTypeDirection);
}

AIAction* AIActionStopShort::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionStopShort", 0) AIActionStopShort(params);
}

// A change to mPursuitAI also changes the branch Update takes and the answer IsFinished gives.
void AIActionStopShort::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mPursuitAI);
}

// A police car is done at once unless it is the formation's breaker.
bool AIActionStopShort::IsFinished() { return mPursuitAI != nullptr && !mPursuitAI->GetBreaker(); }

void AIActionStopShort::Update(float)
{
    if (mPursuitAI != nullptr) {
        if (mIInput == nullptr) return;
        mIInput->SetControlGas(0.0f);
        mIInput->SetControlBrake(1.0f);
        mIInput->SetControlSteering(0.0f);
        mIInput->SetControlHandBrake(1.0f);
        mIInput->SetControlNOS(false);
        return;
    }
    ISimable* owner = mActionParams.mOwner;
    if (mAI == nullptr || mVehicle == nullptr || owner == nullptr) return;
    const float speed = mVehicle->GetSpeed();
    // Negated so that a NaN speed returns here too, along with zero and negative ones.
    if (!(speed > 0.0f)) return;
    const bool rolling = LengthSq(Sub(owner->GetPosition(), mStartPos)) < kRollOn * kRollOn;
    WRoadNav* nav = mAI->GetDriveToNav();
    if (nav == nullptr) return;
    // Refreshed before the drive target is chosen, because that choice reads the occlusion result.
    nav->UpdateOccludedPosition(true, false, nullptr);
    // Within kRollOn metres of the start the request equals the present speed, so it asks for
    // neither gain nor loss; beyond that it drops to zero.
    mAI->SetDriveSpeed(rolling ? speed : 0.0f);
    mAI->SetDriveTarget(nav->IsOccluded() ? nav->fOccludedPosition : nav->fPosition);
    // The value 7 includes the steering bit (1) and the gas-and-brake bit (2) that AIActionTraffic
    // names.
    mAI->DoDriving(7);
}

AIActionJackKnife::AIActionJackKnife(AIActionParams* params) : AIAction(params, 0.5f)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mIVehicle = UCOM::QueryInterface<IVehicle>(owner);
    mArticulation = UCOM::QueryInterface<IArticulatedVehicle>(owner);
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mISuspension = UCOM::QueryInterface<ISuspension>(owner);
    // Addressed by the vehicle's world id: other trucks' messages pass by.
    mMsgJackKnife = Dudaza::Handler::Create(this, &AIActionJackKnife::OnJackKnife, EventSys::Hash32("AIAction"),
                                            owner->GetWorldID());
}

// The handler holds this action as its receiver, so it must not outlive it. The test covers an
// action built without an owner.
AIActionJackKnife::~AIActionJackKnife()
{
    if (mMsgJackKnife != nullptr) Dudaza::Handler::Destroy(mMsgJackKnife);
}

// Only records the request in a flag; nothing is started from inside the message call.
void AIActionJackKnife::OnJackKnife(const MJackKnife&) const { mForceJackKnife = true; }

AIAction* AIActionJackKnife::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionJackKnife", 0) AIActionJackKnife(params);
}
