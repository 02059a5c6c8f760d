// A car in the air lets go of its controls until a wheel is down again.
#include "ai/AIFallbackActions.h"
#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"

// Adds up time off the ground and, once enough has gathered, lets go of the controls on each
// update. CanBeAttempted and Update share the airborne flag: the first samples the wheels between
// runs, the second while the action runs. The interfaces are looked up on the owner at
// construction and renewed by OnBehaviorChange.
AIActionAirborne::AIActionAirborne(AIActionParams* params) : AIAction(params, 0.01f)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mISuspension = UCOM::QueryInterface<ISuspension>(owner);
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mRBComplex = UCOM::QueryInterface<ICollisionBody>(owner);
}

AIAction* AIActionAirborne::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionAirborne", 0) AIActionAirborne(params);
}

void AIActionAirborne::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mISuspension);
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mRBComplex);
}

bool AIActionAirborne::CanBeAttempted(float dt)
{
    if (mISuspension == nullptr || mIInput == nullptr || mRBComplex == nullptr) return false;
    if (!mRBComplex->IsModeling()) return false;
    // The timer is never cleared: it sums every flight.
    if (mIsAirborne) {
        mAirborneTimer += dt;
        if (mAirborneTimer > kAirborneTime) return true;
    }
    // Sampled after the test above, so the call that first finds no wheel down adds no time;
    // counting starts with the next one.
    mIsAirborne = mISuspension->GetNumWheelsOnGround() == 0;
    return false;
}

void AIActionAirborne::Update(float)
{
    AIReleaseControls(mIInput);
    if (mISuspension != nullptr) mIsAirborne = mISuspension->GetNumWheelsOnGround() == 0;
}
