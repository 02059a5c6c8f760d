// The drag action's life and its drive step: speed, NOS in top gear, the
// brakes once the car is out, and the botched shifts.
#include "ai/AIActionDrag.h"

#include "ai/AIDragLanes.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

// Drives an AI car through a drag race on top of the race action it extends. The constructor
// gathers the owner's interfaces and signs up for its collisions; without an owner mIEngine stays
// null and CanBeAttempted refuses. Each Update moves the navigator, picks a lane, sets the speed,
// then either drives the car or brakes one that is out, and last looks at the gear change. The
// lane step must come before the speed step, because it sets mVelocityScale.
AIActionDrag::AIActionDrag(AIActionParams* params) : AIActionRace(params)
{
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mISuspension = UCOM::QueryInterface<ISuspension>(owner);
    mIInput = UCOM::QueryInterface<IInput>(owner);
    mIEngine = UCOM::QueryInterface<IEngineDamage>(owner);
    mRBComplex = UCOM::QueryInterface<ICollisionBody>(owner);
    mIVehicle = UCOM::QueryInterface<IVehicle>(owner);
    mIVehicleAI = UCOM::QueryInterface<IVehicleAI>(owner);
    mITransmission = UCOM::QueryInterface<ITransmission>(owner);
    mInput = mIInput;
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::AddListener(this, owner, "AIActionDrag");
}

// Undoes the constructor's registration, so that the dispatcher is not left with a pointer to a
// destroyed listener.
AIActionDrag::~AIActionDrag()
{
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
}

AIAction* AIActionDrag::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionDrag", 0) AIActionDrag(params);
}

bool AIActionDrag::CanBeAttempted(float)
{
    return mISuspension != nullptr && mIEngine != nullptr && mITransmission != nullptr && mIInput != nullptr &&
           mRBComplex != nullptr && mRBComplex->IsModeling() && GRaceStatus::IsDragRace();
}

// Finished and wrecked cars stay in this action; it ends only when the running race is no longer a
// drag race.
bool AIActionDrag::IsFinished() { return !GRaceStatus::IsDragRace(); }

void AIActionDrag::BeginAction(float dt)
{
    AIActionRace::BeginAction(dt);
    WRoadNav* nav = mAI != nullptr ? mAI->GetDriveToNav() : nullptr;
    if (nav == nullptr) return;
    const AIDrag::DragNavScope drag(*nav);
    nav->ChangeDragLanes(0);
}

// Looks up again the interfaces the constructor took. mInput and mIInput point at the same
// interface, so both have to be refreshed.
void AIActionDrag::OnBehaviorChange(const UCrc32& mechanic)
{
    AIActionRace::OnBehaviorChange(mechanic);
    QueryBehavior(mechanic, &mISuspension);
    QueryBehavior(mechanic, &mIInput);
    QueryBehavior(mechanic, &mRBComplex);
    QueryBehavior(mechanic, &mIEngine);
    QueryBehavior(mechanic, &mInput);
    QueryBehavior(mechanic, &mITransmission);
}

int AIActionDrag::FinishReason() const
{
    if (GRaceStatus::fObj == nullptr || mActionParams.mOwner == nullptr) return 0;
    const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(mActionParams.mOwner);
    return racer != nullptr ? racer->mFinishReason : 0;
}

void AIActionDrag::GetDesiredSpeedAndAccel(float dt, float& speed, float& accel)
{
    // A car that has completed the race is told to stop. accel stays as the caller set it, which
    // is 0 from Update.
    if ((FinishReason() & kFinishReason_Completed) != 0) {
        speed = 0.0f;
        return;
    }
    AIActionRace::GetDesiredSpeedAndAccel(dt, speed, accel);
}

// Asking also fires: in top gear this switches the NOS on itself, so call it only for a car that
// should burn it. Both arguments are ignored.
bool AIActionDrag::WantNOS(float, float)
{
    if (mITransmission == nullptr || mITransmission->GetGear() != mITransmission->GetTopGear()) return false;
    if (mIVehicleAI != nullptr) mIVehicleAI->DoNOS(true);
    if (mIInput != nullptr) mIInput->SetControlNOS(true);
    return true;
}

void AIActionDrag::Update(float dt)
{
    if (mAI == nullptr) return;
    UpdateNavPos(0.0f, UMath::Vector3{0.0f, 0.0f, 0.0f});
    UpdateLane();

    float speed = 0.0f, accel = 0.0f;
    GetDesiredSpeedAndAccel(dt, speed, accel);
    // A blocked lane halves the speed: a desired 60 with a scale of 0.5 becomes 30.
    speed *= mVelocityScale;
    mAI->SetDriveSpeed(speed);

    const int reason = FinishReason();
    // Each test compares with the whole mask, so a reason made of several bits counts only when
    // all of them are set.
    const bool out = (reason & kFinishReason_Totaled) == kFinishReason_Totaled ||
                     (reason & kFinishReason_EngineBlown) == kFinishReason_EngineBlown;
    if (out) {
        if (mInput != nullptr) {
            mInput->SetControlGas(0.0f);
            mInput->SetControlBrake(kWreckedBrake);
        }
    } else {
        WantNOS(speed, accel);
        mAI->DoDriving(7);
    }
    UpdateGearChange();
}

void AIActionDrag::UpdateGearChange()
{
    if (mIEngine == nullptr) return;
    if (mITransmission == nullptr || !mITransmission->IsGearChanging()) {
        mGearChange = false;
        return;
    }
    // Once a shift is botched, the flag keeps Sabotage from being called again until the shift
    // ends and the branch above clears it.
    if (mGearChange || mAI == nullptr) return;
    // The better the engine skill, the rarer a botched shift.
    if (bRandom(1.0f) < 1.0f - mAI->GetSkill(kAISkill_EngineBlowSkill, true)) {
        mGearChange = true;
        mIEngine->Sabotage(1.0f);
    }
}
