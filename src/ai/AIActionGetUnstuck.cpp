// Getting unstuck: a car that presses the gas and goes nowhere backs out.
#include "ai/AIFallbackActions.h"
#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "host/os/OSReport.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicle.h"

// Detects a car that holds the gas without getting anywhere and reverses it out. CanBeAttempted
// does the detecting over many calls: it registers a position, lets mStuckTimer run, then compares
// how far the car has moved. When it finds the car stuck it also sets the reverse override, and
// IsFinished waits for that to return to zero. Update drives the reversing, and FinishAction ends
// the quick traffic despawn that the detection switched on. The flag below only turns on log
// output.
bool bDEBUG_UNSTUCK = false;

AIActionGetUnstuck::AIActionGetUnstuck(AIActionParams* params) : AIAction(params, 0.7f)
{
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionGetUnstuck::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionGetUnstuck", 0) AIActionGetUnstuck(params);
}

void AIActionGetUnstuck::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mIInput); }

// Used for the log lines only; -1 means no race is running or the owner is not among its racers.
int AIActionGetUnstuck::RacerIndex() const
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr) return -1;
    for (int i = 0; i < race->mRacerCount; ++i) {
        GRacerInfo* racer = race->GetRacerInfo(i);
        if (racer != nullptr && racer->GetSimable() == mActionParams.mOwner) return i;
    }
    return -1;
}

// Dereferences mAI unchecked, so callers must test it first. Either the pursuit's status or the
// target vehicle's own flag is enough.
bool AIActionGetUnstuck::PursuitBusted() const
{
    AIPursuit* pursuit = mAI->GetPursuit();
    if (pursuit == nullptr) return false;
    if (pursuit->mPursuitStatus == PS_BUSTED) return true;
    AITarget* target = mAI->GetTarget();
    ISimable* who = target != nullptr ? target->GetSimable() : nullptr;
    IVehicle* vehicle = who != nullptr ? UCOM::QueryInterface<IVehicle>(who) : nullptr;
    return vehicle != nullptr && vehicle->GetArcadeStatus().mBusted;
}

// Keeps state between calls, so it has to be called repeatedly with the real time step for the
// timer to mean anything.
bool AIActionGetUnstuck::CanBeAttempted(float dt)
{
    ISimable* owner = mActionParams.mOwner;
    if (mVehicle == nullptr || mAI == nullptr || mIInput == nullptr || owner == nullptr) return false;
    if (PursuitBusted()) return false;
    if (mAI->GetReverseOverride() != 0.0f) return false;
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race != nullptr && race->GetPlayMode() == kPlayMode_Racing && race->GetRaceParameters() != nullptr &&
        race->GetRaceTimeElapsed() < kRaceGrace)
        return false;

    // Letting go of the gas discards the measurement; the next press registers a new position.
    if (!(mIInput->GetControlGas() > kGasPressed)) {
        mStuckTimer = 0.0f;
        return false;
    }
    // While staging, each call registers the position afresh, so waiting at the line never adds up
    // to being stuck.
    if (mVehicle->IsStaging() != 0 || mStuckTimer <= 0.0f) {
        mStuckPos = owner->GetPosition();
        mStuckTimer = dt;
        if (bDEBUG_UNSTUCK)
            OSReport("****** Racer #%d registered position X=%f, Y=%f, Z=%f\n", RacerIndex(), mStuckPos.x, mStuckPos.y,
                     mStuckPos.z);
        return false;
    }
    mStuckTimer += dt;
    if (mStuckTimer < kCheckTime) return false;
    // Zero makes the next measurement begin with a fresh position, whichever way this one turns
    // out.
    mStuckTimer = 0.0f;
    // This is the straight line between two points, not the path driven: a car that circled back
    // to its start counts as stuck.
    const float moved = Dynamics::Vec::Length(Dynamics::Vec::Sub(owner->GetPosition(), mStuckPos));
    if (moved >= kStuckDistance) {
        if (bDEBUG_UNSTUCK)
            OSReport("****** Racer #%d not enough far from the stuck position dist = %f\n", RacerIndex(), moved);
        return false;
    }
    if (bDEBUG_UNSTUCK)
        OSReport("****** Racer #%d enough far from the stuck position dist = %f GET UNSTUCK STARTED\n", RacerIndex(),
                 moved);
    // The random part keeps cars from all reversing for the same time. This value must be set
    // before returning true, because IsFinished ends the action as soon as it reads zero.
    mAI->SetReverseOverride(kReverseTime + bRandom(kReverseSpread));
    if (ITrafficMgr::mInstance != nullptr) ITrafficMgr::mInstance->QuickDespawn(true);
    mAI->ResetDriveToNav(SELECT_CURRENT_LANE);
    return true;
}

bool AIActionGetUnstuck::IsFinished() { return mAI == nullptr || mAI->GetReverseOverride() == 0.0f; }

void AIActionGetUnstuck::BeginAction(float)
{
    ISimable* owner = mActionParams.mOwner;
    ISuspension* suspension = owner != nullptr ? UCOM::QueryInterface<ISuspension>(owner) : nullptr;
    if (suspension != nullptr && suspension->IsPowersliding()) suspension->StopPowerslide();
}

void AIActionGetUnstuck::Update(float)
{
    if (mAI == nullptr) return;
    mAI->SetDriveSpeed(kReverseSpeed);
    mAI->DoSteering();
    mAI->DoGasBrake();
}

// Pairs with the QuickDespawn(true) in CanBeAttempted; without it that mode would stay on after
// the car is free.
void AIActionGetUnstuck::FinishAction(float)
{
    if (ITrafficMgr::mInstance != nullptr) ITrafficMgr::mInstance->QuickDespawn(false);
    if (mAI != nullptr && mAI->GetDriveToNav() != nullptr) mAI->ResetDriveToNav(SELECT_VALID_LANE);
}
