// The tutorial opponent: flat out with the catch-up cheat while the player
// leads, at its best skill's pace otherwise.
#include <cmath>

#include "ai/AIRaceVariantActions.h"
#include "ai/AITarget.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr float kTutorialRacerPriority = 0.0f;
// A lap gap above this (%) is the lap line between the two cars.
constexpr float kLapWrapPct = 50.0f;

}  // namespace

AIActionTutorialRacer::AIActionTutorialRacer(AIActionParams* params)
    : AIActionRaceBase(params, kTutorialRacerPriority) {}

AIAction* AIActionTutorialRacer::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionTutorialRacer", 0) AIActionTutorialRacer(params);
}

// With the car at 98% and the target at 3%, the plain test says the target is behind, but the gap
// of 95 exceeds 50 and flips the answer: the target has just crossed the lap line. Equal
// percentages count as ahead.
bool AIActionTutorialRacer::TargetIsAhead(float ownPctLap, float targetPctLap)
{
    const bool ahead = ownPctLap <= targetPctLap;
    return std::fabs(ownPctLap - targetPctLap) > kLapWrapPct ? !ahead : ahead;
}

void AIActionTutorialRacer::Update(float dt)
{
    const AITarget* target = mAI != nullptr ? mAI->GetPursuitTarget() : nullptr;
    IPerpetrator* perp = nullptr;
    const bool hasPerp = target != nullptr && target->QueryInterface(&perp);
    bAssertMsg(hasPerp, "targetperp");
    // Without a target that has an IPerpetrator the base class update is skipped as well.
    if (!hasPerp) return;
    if (mIRigidBody != nullptr) {
        const UMath::Vector3& a = target->GetPosition();
        const UMath::Vector3& b = mIRigidBody->GetPosition();
        mDistanceToTarget =
            std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    GRaceStatus* race = GRaceStatus::fObj;
    const GRacerInfo* own = race != nullptr && mVehicle != nullptr ? race->GetRacerInfo(mVehicle->GetSimable()) : nullptr;
    const GRacerInfo* other = race != nullptr ? race->GetRacerInfo(target->GetSimable()) : nullptr;
    // Only the share of the lap is compared, not the number of laps. If either car has no racer
    // info, the last answer stands.
    if (own != nullptr && other != nullptr) mTargetIsAhead = TargetIsAhead(own->mPctLapComplete, other->mPctLapComplete);
    // Runs last so that the base class works with the distance and the lead found in this update.
    AIActionRaceBase::Update(dt);
}

// Chooses the pace by mTargetIsAhead, which Update sets. Behind, the car is limited by its physics
// and the catch-up override is set to 1 if there is a cheater; in front, it drives at skill 1.0.
void AIActionTutorialRacer::GetDesiredSpeedAndAccel(float dt, float& speed, float& accel)
{
    if (mTargetIsAhead) {
        GetPhysicalBasedSpeedAndAccel(speed, accel);
        if (mCheater != nullptr) mCheater->SetCatchupCheatOverride(1.0f);
    } else {
        GetSkillBasedDesiredSpeedAndAccel(1.0f, dt, speed, accel);
    }
}
