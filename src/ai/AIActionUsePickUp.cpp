// Using pick-ups: each kind has its moment (a rocket with a car in sight, a
// shell for the leader, repairs when hurt ...); after each use the racer
// waits its usage delay.
#include "ai/AIPickUpActions.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/random/bRandom.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GPickUpManager.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::LengthSq;
using Dynamics::Vec::Sub;

namespace {

// Decides when an AI racer fires the pick-up it carries, then fires it. ShouldDoIt looks up the
// racer's entry and its pick-up, WantsToUse applies the test for that kind, and the choice waits
// in mPickUp until Update presses and releases the trigger through the manager. FinishAction drops
// the choice and sets the delay on the racer's entry, which ShouldDoIt checks before the next use.
// mUseTimer is a separate countdown that moves only while a repair or heat pick-up is being
// considered.
constexpr float kOilSlickRangeSq = 20.0f * 20.0f;  // a racer this close ...
constexpr float kOilSlickCos = 0.85f;              // ... heading this nearly our way gets the slick
constexpr float kLongRangeMargin = 1.1f;           // the leader well outside the blast
constexpr float kRepairHitpoints = 0.75f;
constexpr float kRepairLookInterval = 1.0f;        // s between looks at the damage
constexpr float kShellHitpoints = 0.66f;
constexpr int kShellFromPlace = 4;                 // fourth and further back raise a shell
constexpr float kHeatHitpoints = 0.75f;
constexpr float kHeatLevel = 0.3f;
constexpr float kHeatAIRoll = 0.85f;               // against an AI target, one roll in about seven
constexpr float kHeatLastLapPct = 50.0f;
constexpr float kLoseHeatHitpoints = 0.6f;

const IRigidBody* BodyOf(const ISimable* simable) { return simable != nullptr ? simable->GetRigidBody() : nullptr; }

UMath::Vector3 ForwardOf(const IRigidBody& body)
{
    UMath::Vector3 forward;
    body.GetForwardVector(forward);
    return forward;
}

bool OnAsphalt(const ISuspension& suspension, unsigned int wheel)
{
    const SimSurface asphalt(SimSurface::Lookup(UCrc32("asphalt")));
    return suspension.GetWheelRoadSurface(wheel, false).IsTypeOf(asphalt);
}

}  // namespace

AIActionUsePickUp::AIActionUsePickUp(AIActionParams* params) : AIAction(params, 0.5f)
{
    mISimable = mActionParams.mOwner;
    mIVehicleAI = mAI;
    if (mISimable != nullptr) mISuspension = UCOM::QueryInterface<ISuspension>(mISimable);
    // The countdown starts at the usage delay, so a repair or heat pick-up is held back at first
    // even if its other conditions are met.
    if (mIVehicleAI != nullptr) mUseTimer = mIVehicleAI->GetSkill(kAISkill_PickUpUsageDelay, false);
}

AIAction* AIActionUsePickUp::Construct(AIActionParams* params)
{
    return new (kMemCategory_Gameplay, "AIActionUsePickUp", 0) AIActionUsePickUp(params);
}

void AIActionUsePickUp::OnBehaviorChange(const UCrc32& mechanic) { QueryBehavior(mechanic, &mISuspension); }

// The race is tested first, so ShouldDoIt's assertion is not reached without one.
bool AIActionUsePickUp::CanBeAttempted(float dt) { return GRaceStatus::Exists() && ShouldDoIt(dt); }

// Without a vehicle the answer is 1.0, which lies above each damage threshold here, so nothing is
// used on account of damage.
float AIActionUsePickUp::Hitpoints() const
{
    return mVehicle != nullptr ? mVehicle->GetArcadeStatus().GetVehicleDamage()->GetHitpoints() : 1.0f;
}

float AIActionUsePickUp::Heat() const
{
    const IPerpetrator* perpetrator =
        mISimable != nullptr ? UCOM::QueryInterface<IPerpetrator>(mISimable) : nullptr;
    return perpetrator != nullptr ? perpetrator->GetHeat() : 0.0f;
}

// The timer is tested before it is lowered, so the call that takes it past zero still answers
// false: with 0.1 s left and dt 0.25 it goes to -0.15, and the next call answers true. It does not
// rewind the timer.
bool AIActionUsePickUp::UseTimerRanOut(float dt)
{
    if (mUseTimer <= 0.0f) return true;
    mUseTimer -= dt;
    return false;
}

// More than a test: it stores mRacerInfo and mPickUp for Update and FinishAction, and through
// WantsToUse it may run mUseTimer down by dt. Asking twice in one step would count that time
// twice.
bool AIActionUsePickUp::ShouldDoIt(float dt)
{
    if (bActionStarted) return false;
    bAssertMsg(GRaceStatus::Exists(), "GRaceStatus::Exists()");
    if (!GRaceStatus::Exists()) return false;
    mRacerInfo = GRaceStatus::Get().GetRacerInfo(mISimable);
    GPickUp* carried = mRacerInfo != nullptr ? mRacerInfo->GetPickUp() : nullptr;
    // carried is null whenever mRacerInfo is, so the second test never reads a null entry.
    if (carried == nullptr || mRacerInfo->mAIPickUpDelayTimer > 0.0f) return false;

    // Nitrous and the virus are not fired from here: the action starts and ends at once.
    if (carried->mType == ePickUpType_Nitro || carried->mType == ePickUpType_Virus) {
        // With nothing chosen Update pulls no trigger, but FinishAction still sets the usage
        // delay.
        mPickUp = nullptr;
        return true;
    }
    mPickUp = WantsToUse(*carried, dt) ? carried : nullptr;
    return mPickUp != nullptr;
}

// Relies on ShouldDoIt having checked that the race exists and that mRacerInfo is set.
bool AIActionUsePickUp::WantsToUse(GPickUp& pickUp, float dt)
{
    GRaceStatus& race = GRaceStatus::Get();
    const int place = mRacerInfo->mRanking;
    const IRigidBody* body = BodyOf(mISimable);
    switch (pickUp.mType) {
    case ePickUpType_OilSlick: {
        if (body == nullptr) return false;
        const UMath::Vector3 forward = ForwardOf(*body);
        for (int i = 0; i < race.GetNumRacers(); ++i) {
            const GRacerInfo* other = race.GetRacerInfo(i);
            // The racer's own entry is skipped, since its own car would pass both the distance and
            // the heading test.
            const IRigidBody* otherBody = other != nullptr && other != mRacerInfo ? BodyOf(other->GetSimable()) : nullptr;
            if (otherBody == nullptr) continue;
            // Squared lengths avoid a root: a car 12 m off on one axis and 9 m on another gives
            // 144 + 81 = 225, under 400. A cosine above 0.85 means headings within about 32
            // degrees.
            if (LengthSq(Sub(otherBody->GetPosition(), body->GetPosition())) < kOilSlickRangeSq &&
                Dot(forward, ForwardOf(*otherBody)) > kOilSlickCos)
                return true;
        }
        return false;
    }
    case ePickUpType_OffRoadTire:
        // One of the two wheels off the asphalt is enough.
        return mISuspension != nullptr && (!OnAsphalt(*mISuspension, 0) || !OnAsphalt(*mISuspension, 1));
    case ePickUpType_Rocket: {
        const GPickUpRocket* rocket = dynamic_cast<const GPickUpRocket*>(&pickUp);
        // The comparison with zero is exact, so any time counted since the target was lost from
        // sight holds the rocket back.
        return rocket != nullptr && rocket->getTargetVehicle() != nullptr &&
               rocket->getTimeSinceLostSightOfTarget() == 0.0f;
    }
    case ePickUpType_EMP:
    case ePickUpType_WarpSpeed:
    case ePickUpType_SmokeVision:
    case ePickUpType_CameraJammer: return true;
    case ePickUpType_LongRangeRocket: {
        const GPickUpLongRangeRocket* rocket = dynamic_cast<const GPickUpLongRangeRocket*>(&pickUp);
        const GRacerInfo* leader = race.GetRacerInfoAtRanking(1);
        const IRigidBody* leaderBody = leader != nullptr ? BodyOf(leader->GetSimable()) : nullptr;
        if (place == 1 || rocket == nullptr || leaderBody == nullptr || body == nullptr) return false;
        // Both sides are squared, so the margin of 1.1 is about 5 percent in distance: a 50 m
        // blast gives 1.1 * 2500 = 2750, and the leader must be more than about 52.4 m away.
        return LengthSq(Sub(leaderBody->GetPosition(), body->GetPosition())) >
               kLongRangeMargin * rocket->GetAOESquareDistance();
    }
    case ePickUpType_Repair:
        if (mUseTimer > 0.0f) {
            mUseTimer -= dt;
            return false;
        }
        // Rewound before the damage is judged, so a look that finds the car fit also waits a full
        // interval for the next one.
        mUseTimer = kRepairLookInterval;
        return Hitpoints() <= kRepairHitpoints;
    case ePickUpType_ProtectiveShell:
        // Any one reason will do. Second and third place need a threat or damage: with no EMP
        // about and nobody aiming, 0.7 hitpoints keeps the shell and 0.6 raises it.
        return place == 1 || place >= kShellFromPlace || GPickUpEMP::GetMostRecentActiveEMP() != nullptr ||
               (mVehicle != nullptr && mVehicle->GetIsTargeted()) || Hitpoints() < kShellHitpoints;
    case ePickUpType_HeatOpponents: {
        // Heat on the others this late would only follow them over the line.
        const GRaceParameters* parms = race.GetRaceParameters();
        // Completed laps count from zero, so in a three-lap race the last lap is the one with two
        // completed.
        if (parms != nullptr && mRacerInfo->mLapsCompleted == parms->GetNumLaps() - 1 &&
            mRacerInfo->mPctLapComplete > kHeatLastLapPct)
            return false;
        // A hurt or hot racer needs no target, only the timer.
        if (Hitpoints() <= kHeatHitpoints || Heat() > kHeatLevel) return UseTimerRanOut(dt);
        const GPickUpHeatOpponents* heat = dynamic_cast<const GPickUpHeatOpponents*>(&pickUp);
        const IVehicle* target = heat != nullptr ? heat->getTargetVehicle() : nullptr;
        if (target == nullptr) return false;
        if (target->GetSimable() != nullptr && target->GetSimable()->IsPlayer()) return UseTimerRanOut(dt);
        // No timer here: each call that gets this far rolls again, so the chance adds up over
        // repeated calls.
        return bRandom(1.0f) >= kHeatAIRoll;
    }
    case ePickUpType_LoseHeat:
        // A racer without an IPerpetrator keeps the pick-up even when badly damaged.
        return mISimable != nullptr && UCOM::QueryInterface<IPerpetrator>(mISimable) != nullptr &&
               (Hitpoints() <= kLoseHeatHitpoints || Heat() > kHeatLevel);
    default: return false;
    }
}

void AIActionUsePickUp::Update(float)
{
    if (mPickUp != nullptr) {
        GPickUpManager* manager = AIPickUpManager();
        const bool loading = GRaceStatus::Exists() && GRaceStatus::Get().IsLoading();
        // The pick-up is looked at only while the manager still lists it; one
        // gone (or dropped) is let go, and while the race loads it waits.
        const bool usable = manager != nullptr && AIIsPickUpListed(mPickUp) && mPickUp->GetCarrier() != nullptr;
        if (usable && !loading && GRaceStatus::Exists()) {
            // Press and release in the same update make one pull, and mPickUp is cleared below, so
            // a choice is fired once.
            manager->OnTriggerPickUpPress(mPickUp);
            manager->OnTriggerPickUpRelease(mPickUp);
        }
        if (!(usable && loading)) mPickUp = nullptr;
    }
    if (mIVehicleAI != nullptr) mIVehicleAI->DoDriving(7);
}

void AIActionUsePickUp::FinishAction(float)
{
    mPickUp = nullptr;
    bActionStarted = false;
    // Looked up again: the race may have been torn down since the choice.
    mRacerInfo = GRaceStatus::Exists() ? GRaceStatus::Get().GetRacerInfo(mISimable) : nullptr;
    // The delay sits on the racer's entry, where ShouldDoIt refuses while it is above zero;
    // mUseTimer is left as it stands.
    if (mRacerInfo != nullptr && mIVehicleAI != nullptr)
        mRacerInfo->mAIPickUpDelayTimer = mIVehicleAI->GetSkill(kAISkill_PickUpUsageDelay, false);
}
