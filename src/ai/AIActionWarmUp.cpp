// The warm-up on the start line, and the leader chase no goal holds.
#include "ai/AIMath.h"
#include "ai/AIRacerActions.h"
#include "ai/AIRandom.h"
#include "ai/AITarget.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Sub;

namespace {

// The staging state in which the car may rev.
constexpr int kStagingRevving = 2;

}  // namespace

// Without an owner mIInput is not looked up here, and Update then leaves the throttle alone.
AIActionWarmUp::AIActionWarmUp(AIActionParams* params) : AIAction(params, 0.5f)
{
    mIVehicleAI = mAI;
    if (mActionParams.mOwner != nullptr) mIInput = UCOM::QueryInterface<IInput>(mActionParams.mOwner);
}

AIAction* AIActionWarmUp::Construct(AIActionParams* params)
{
    return new (kMemCategory_Gameplay, "AIActionWarmUp", 1) AIActionWarmUp(params);
}

void AIActionWarmUp::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mIInput); }

// Any staging state but zero keeps the warm-up going, though Update revs in only one of them.
bool AIActionWarmUp::ShouldDoIt() { return mVehicle != nullptr && mVehicle->IsStaging() != 0; }

AITarget* AIActionWarmUp::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

void AIActionWarmUp::Update(float)
{
    if (mIInput != nullptr) {
        // Zero is written in the other staging states too, so a blip from an earlier update does
        // not stay on the throttle.
        float gas = 0.0f;
        if (mVehicle != nullptr && mVehicle->IsStaging() == kStagingRevving) {
            // A blip of the throttle on about one update in five.
            gas = AI::CRand() % 5 == 0 ? 1.0f : 0.0f;
            // A drag race replaces the random blip with a steady full throttle.
            if (GRaceStatus::IsDragRace()) gas = 1.0f;
        }
        mIInput->SetControlGas(gas);
    }
    // The car stays put.
    if (mIVehicleAI != nullptr && mActionParams.mOwner != nullptr)
        mIVehicleAI->SetDriveTarget(mActionParams.mOwner->GetPosition());
}

void AIActionWarmUp::FinishAction(float)
{
    mPickUpTarget = nullptr;
    bActionStarted = false;
    ISimable* owner = mActionParams.mOwner;
    if (mIVehicleAI == nullptr || owner == nullptr) return;
    // Update kept the drive target on the car's own position; without this the car would leave the
    // line still aiming at where it stands.
    if (AITarget* target = mIVehicleAI->GetTarget()) mIVehicleAI->SetDriveTarget(target->GetPosition());

    // The start: NOS off the line when a human sits right behind.
    GRaceStatus* race = GRaceStatus::fObj;
    IRigidBody* body = owner->GetRigidBody();
    if (race == nullptr || body == nullptr) return;
    UMath::Vector3 forward;
    body->GetForwardVector(forward);
    forward = AI::Math::Unit(forward);
    const UMath::Vector3& own = owner->GetPosition();
    const int humans = race->GetNumHumanRacers();
    int examined = 0;
    // The walk stops once every human has been looked at. A human counts as examined before the
    // distance and angle tests, so one who is far away also brings the end nearer.
    for (int i = 0; examined < humans && i < race->mRacerCount; ++i) {
        GRacerInfo* racer = race->GetRacerInfo(i);
        if (racer == nullptr || !racer->GetIsHuman()) continue;
        ++examined;
        UMath::Vector3 at;
        racer->GetPosition(at);
        const UMath::Vector3 d = Sub(at, own);
        const float distSq = LengthSq(d);
        // A human on the very spot has no direction and is not behind.
        if (distSq <= 0.0f || distSq > kHumanBehindDistSq) continue;
        // The negated difference points from the human to this car. With forward (0,0,1) and a
        // human 10 m behind, d is (0,0,-10), its negation has the unit vector (0,0,1) and the dot
        // is 1; a human straight ahead gives -1.
        if (Dot(forward, AI::Math::Unit({-d.x, -d.y, -d.z})) < kHumanBehindCos) continue;
        // The first human found behind ends the search, in a drag race too, so NOS is asked for at
        // most once.
        if (!GRaceStatus::IsDragRace()) mIVehicleAI->DoNOS(true);
        return;
    }
}

AIActionTarget1stRacer::AIActionTarget1stRacer(AIActionParams* params) : AIAction(params, 0.5f)
{
    mIVehicleAI = mAI;
    mIVehicle = mVehicle;
    ISimable* owner = mActionParams.mOwner;
    if (owner == nullptr) return;
    mPursuitAI = UCOM::QueryInterface<IPursuitAI>(owner);
    mIRigidBody = UCOM::QueryInterface<IRigidBody>(owner);
}

AIAction* AIActionTarget1stRacer::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionTarget1stRacer", 0) AIActionTarget1stRacer(params);
}

void AIActionTarget1stRacer::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mIVehicleAI);
    QueryBehavior(mechanic, &mPursuitAI);
    QueryBehavior(mechanic, &mIRigidBody);
}

// The whole chase happens while the question is asked: it retargets the leader, sets the drive
// speed and then always answers false. Calling it therefore changes the driver's state.
bool AIActionTarget1stRacer::CanBeAttempted(float)
{
    GRaceStatus* race = GRaceStatus::fObj;
    AITarget* target = mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr;
    if (race == nullptr || target == nullptr) return false;
    GRacerInfo* leader = race->GetRacerInfoAtRanking(1);
    // Nothing is cleared when the leader is already the target, so an unchanged lead does not make
    // the driver acquire the same car again.
    if (leader != nullptr && leader->GetSimable() != nullptr && leader->GetSimable() != target->GetSimable()) {
        target->Clear();
        target->Aquire(leader->GetSimable());
    }
    // Read after the switch, so it belongs to the new leader.
    mTargetSpeed = target->GetSpeed();
    const float ownSpeed = mIRigidBody != nullptr ? mIRigidBody->GetSpeed() : 0.0f;
    // A driver more than 20 m behind, or slower than the leader, aims for a quarter more than the
    // leader's speed: 40 gives 50. Otherwise the drive speed is left as it was.
    if (target->GetDistTo() > 20.0f || mTargetSpeed > ownSpeed) mIVehicleAI->SetDriveSpeed(1.25f * mTargetSpeed);
    return false;
}
