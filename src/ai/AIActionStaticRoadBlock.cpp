// The roadblock cop's standing action.
#include "ai/AIActionStaticRoadBlock.h"

#include "core/memory/MemoryOperators.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"

// Holds the car still by writing the same fixed inputs on every update, with the brake full on and
// the rest at zero or off. Those inputs go through an interface looked up from the owner here and
// queried again when a behavior changes. The action can start only with a vehicle and that
// interface, and Update tests the interface once more before using it.
AIActionStaticRoadBlock::AIActionStaticRoadBlock(AIActionParams* params) : AIAction(params, 0.5f)
{
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionStaticRoadBlock::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionStaticRoadBlock", 0) AIActionStaticRoadBlock(params);
}

bool AIActionStaticRoadBlock::CanBeAttempted(float) { return mVehicle != nullptr && mIInput != nullptr; }

void AIActionStaticRoadBlock::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mIInput); }

void AIActionStaticRoadBlock::Update(float)
{
    if (mIInput == nullptr) return;
    mIInput->SetControlGas(0.0f);
    mIInput->SetControlBrake(1.0f);
    mIInput->SetControlSteering(0.0f);
    mIInput->SetControlHandBrake(0.0f);
    mIInput->SetControlNOS(false);
}
