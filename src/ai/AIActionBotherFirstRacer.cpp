// The leader's shadow: a car that follows the race leader, joins its chase
// and rides its bumper.
#include <cmath>

#include "ai/AIPursuit.h"
#include "ai/AIRaceVariantActions.h"
#include "ai/AITarget.h"
#include "ai/AITuningCurves.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

using Dynamics::Vec::Dot;
using Dynamics::Vec::Sub;

namespace {

// Finds the racer ranked first, keeps the pursuit and the AI's target on it, and sets this car's
// speed from the distance between them. CanBeAttempted takes the first leader; Update watches for
// a change of leader and moves the chase over before the base class drives.
// GetDesiredSpeedAndAccel works from the leader taken by either, and remembers its last answer for
// when the leader is too far off.
constexpr float kBotherPriority = 0.0f;
constexpr float kKmhToMps = 0.27778f;
// Right after spawning the car trails the leader at this share of its speed.
constexpr float kJustSpawnedShare = 0.5f;
// A leader behind is matched, easing off to a stop 5 m back along its heading (m).
constexpr float kBehindEase = 5.0f;

}  // namespace

AIActionBotherFirstRacer::AIActionBotherFirstRacer(AIActionParams* params)
    : AIActionRaceBase(params, kBotherPriority) {}

AIAction* AIActionBotherFirstRacer::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionBotherFirstRacer", 0) AIActionBotherFirstRacer(params);
}

// Sets the three leader pointers together so they describe the same car. A simable without a
// vehicle interface leaves both the vehicle and the body null, which is why CanBeAttempted tests
// the vehicle.
void AIActionBotherFirstRacer::TakeLeader(ISimable* leader)
{
    mTarget1stRacer = leader;
    mTarget1stVehicle = leader != nullptr ? UCOM::QueryInterface<IVehicle>(leader) : nullptr;
    mTarget1stRB = mTarget1stVehicle != nullptr ? leader->GetRigidBody() : nullptr;
}

bool AIActionBotherFirstRacer::CanBeAttempted(float dt)
{
    if (!AIActionRaceBase::CanBeAttempted(dt) || GRaceStatus::fObj == nullptr) return false;
    const GRacerInfo* leader = GRaceStatus::fObj->GetRacerInfoAtRanking(1);
    TakeLeader(leader != nullptr ? leader->GetSimable() : nullptr);
    return mTarget1stVehicle != nullptr;
}

void AIActionBotherFirstRacer::BeginAction(float dt)
{
    AIActionRaceBase::BeginAction(dt);
    // Both are kept while the leader is out of range, so they start from the car's own state.
    mLastSpeed = mVehicle != nullptr ? mVehicle->GetSpeed() : 0.0f;
    // Computed from the speed stored just above, so the two lines must keep their order.
    mLastAccel = GetPotentialAccelForSkill(mLastSpeed, 1.0f, false, false);
}

// Judged by this car's heading, while DistBetweenFirstRacer uses the leader's, so the two can
// disagree when the cars face different ways. Coinciding positions count as not in front, which
// also avoids dividing by zero.
bool AIActionBotherFirstRacer::IsFirstRacerInFrontOfMe()
{
    if (mIRigidBody == nullptr || mTarget1stRB == nullptr) return false;
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    UMath::Vector3 to = Sub(mTarget1stRB->GetPosition(), mIRigidBody->GetPosition());
    const float len = std::sqrt(Dot(to, to));
    if (len <= 0.0f) return false;
    return Dot(forward, to) / len > 0.0f;
}

// Signed distance along the leader's heading: positive with the leader ahead, negative once this
// car has passed it. Sideways offset drops out, so a leader 10 m ahead and 3 m across gives 10. A
// missing body gives 0, which ChaseSpeed answers with the leader's own speed.
float AIActionBotherFirstRacer::DistBetweenFirstRacer()
{
    if (mIRigidBody == nullptr || mTarget1stRB == nullptr) return 0.0f;
    UMath::Vector3 heading;
    mTarget1stRB->GetForwardVector(heading);
    return Dot(Sub(mTarget1stRB->GetPosition(), mIRigidBody->GetPosition()), heading);
}

void AIActionBotherFirstRacer::Update(float dt)
{
    if (mJustSpawned && IsFirstRacerInFrontOfMe()) mJustSpawned = false;
    const GRacerInfo* first = GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->GetRacerInfoAtRanking(1) : nullptr;
    ISimable* leader = first != nullptr ? first->GetSimable() : nullptr;
    if (leader != nullptr && leader != mTarget1stRacer && mAI != nullptr) {
        AIPursuit* pursuit = mAI->GetPursuit();
        // The old leader must leave the pursuit before TakeLeader overwrites the pointer to it;
        // the new one joins after the AI's target has been moved.
        if (pursuit != nullptr && mTarget1stVehicle != nullptr) pursuit->RemoveVehicle(mTarget1stVehicle);
        TakeLeader(leader);
        if (AITarget* target = mAI->GetTarget()) {
            target->Clear();
            target->Aquire(leader);
        }
        if (pursuit != nullptr && mTarget1stVehicle != nullptr) pursuit->AddVehicle(mTarget1stVehicle);
    }
    AIActionRaceBase::Update(dt);
}

bool AIActionBotherFirstRacer::ChaseSpeed(float leaderSpeed, float dist, float maxSpeedKmh, float& speed)
{
    if (dist >= kChaseRange) return false;
    if (dist > 0.0f) {
        const float top = kKmhToMps * maxSpeedKmh;
        // Blends from twice the leader's speed when close to the car's top speed at the edge of
        // the range. With the leader at 20 m/s and a top of 252 km/h, or 70 m/s, the result is
        // near 40 close up, 55 at half range, and approaches 70 at the edge.
        speed = 2.0f * leaderSpeed + (dist / kChaseRange) * (top - 2.0f * leaderSpeed);
        // A leader standing still close by would give almost no speed, so a minimum keeps the car
        // closing in.
        if (speed < 1.0f) speed = COP_MIN_SPEED;
    } else {
        // Level with the leader this gives its full speed, 2.5 m past it half, and 5 m past it
        // zero, letting the leader come by again.
        speed = leaderSpeed * (kBehindEase + dist) / kBehindEase;
    }
    return true;
}

void AIActionBotherFirstRacer::GetDesiredSpeedAndAccel(float, float& speed, float& accel)
{
    const float leaderSpeed = mTarget1stVehicle != nullptr ? mTarget1stVehicle->GetSpeed() : 0.0f;
    if (mJustSpawned) {
        // Just the speed is replaced while the car has yet to get behind the leader; the
        // acceleration stays as BeginAction set it.
        mLastSpeed = kJustSpawnedShare * leaderSpeed;
    } else if (mAI != nullptr &&
               ChaseSpeed(leaderSpeed, DistBetweenFirstRacer(), mAI->GetAttributes().MaxAISpeed(), mLastSpeed)) {
        // Reached only when ChaseSpeed has written a new speed. Out of range it returns false
        // without touching the speed, and both remembered values are handed out again.
        mLastAccel = GetPotentialAccelForSkill(mLastSpeed, 1.0f, false, false);
    }
    speed = mLastSpeed;
    accel = mLastAccel;
}
