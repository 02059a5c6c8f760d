// Doing nothing, sitting out a stun, and the wreck that lets go of everything.
#include "ai/AIFallbackActions.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "physics/PhysicsTypes.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRBVehicle.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The "stunned_car" reactions, by the key the data stores them under (it is
// not the hash of that name).
constexpr unsigned int kStunnedCarReactions = 0xce2d1cc5u;

}  // namespace

// With the brake and handbrake released as well, the car coasts instead of stopping. NOS is left
// untouched. A null input is accepted, which AIActionTooDamaged::Update relies on.
void AIReleaseControls(IInput* input)
{
    if (input == nullptr) return;
    input->SetControlGas(0.0f);
    input->SetControlBrake(0.0f);
    input->SetControlSteering(0.0f);
    input->SetControlHandBrake(0.0f);
}

AIAction* AIActionNone::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionNone", 0) AIActionNone(params);
}

AIActionStunned::AIActionStunned(AIActionParams* params) : AIAction(params, 0.5f)
{
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionStunned::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionStunned", 0) AIActionStunned(params);
}

void AIActionStunned::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mIInput); }

bool AIActionStunned::CanBeAttempted(float) { return mAI != nullptr && mAI->GetStunTime() > 0.0f; }

// Swaps in the stunned collision reactions, and FinishAction puts the car's own back. With no
// owner or no IRBVehicle nothing is changed.
void AIActionStunned::BeginAction(float)
{
    ISimable* owner = mActionParams.mOwner;
    IRBVehicle* body = owner != nullptr ? UCOM::QueryInterface<IRBVehicle>(owner) : nullptr;
    if (body == nullptr) return;
    const Attrib::Gen::collisionreactions reactions(kStunnedCarReactions, 0);
    // Without the stunned reactions in the data the car keeps its own.
    if (!reactions.IsValid()) return;
    body->SetReactions(DRIVER_RACER, reactions);
    body->SetReactions(DRIVER_HUMAN, reactions);
}

// Runs the reset even when BeginAction found no stunned reactions to apply.
void AIActionStunned::FinishAction(float)
{
    if (mAI != nullptr) mAI->ResetVehicleCollisionReactions();
}

void AIActionStunned::Update(float dt)
{
    if (mAI == nullptr) return;
    // The result is not clamped: 0.01 s left with a dt of 0.03 stores -0.02, which CanBeAttempted
    // reads as no stun.
    const float stun = mAI->GetStunTime() - dt;
    mAI->SetStunTime(stun);
    // Both conditions must hold, so a car that was on screen recently stays active, however long
    // its stun. The stun tested is what remains after this update's dt.
    if (stun > kLongStun && mVehicle != nullptr && mVehicle->GetOffscreenTime() > kOffscreenToDeactivate)
        mVehicle->Deactivate();
    if (mIInput == nullptr) return;
    mIInput->SetControlGas(0.0f);
    // Under simple physics the car is told to stop and braked. Otherwise the brake is not written
    // here, so with the gas at zero the car keeps whatever brake it had.
    if (mAI->IsSimplePhysicsActive()) {
        mAI->SetDriveSpeed(0.0f);
        mIInput->SetControlBrake(1.0f);
    }
    mIInput->SetControlHandBrake(0.0f);
}

AIActionTooDamaged::AIActionTooDamaged(AIActionParams* params) : AIAction(params, 0.5f)
{
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionTooDamaged::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionTooDamaged", 0) AIActionTooDamaged(params);
}

// The destroyed test comes last because it needs the vehicle pointer.
bool AIActionTooDamaged::CanBeAttempted(float)
{
    return mVehicle != nullptr && mIInput != nullptr && mVehicle->IsDestroyed();
}

void AIActionTooDamaged::BeginAction(float)
{
    ISimable* owner = mActionParams.mOwner;
    // Done once at the start, so the wreck no longer counts as a pursuer while Update keeps its
    // controls released. Owners without an IPursuitAI skip it.
    if (IPursuitAI* pursuer = owner != nullptr ? UCOM::QueryInterface<IPursuitAI>(owner) : nullptr) pursuer->EndPursuit();
}

void AIActionTooDamaged::Update(float) { AIReleaseControls(mIInput); }
