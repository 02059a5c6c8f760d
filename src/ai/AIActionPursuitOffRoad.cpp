// The off-road chase: a close, reachable target is chased across open ground,
// the cop held to what the target can do and reacting to its speed late.
#include <algorithm>

#include "ai/AIOffRoadPursuit.h"
#include "ai/AITarget.h"
#include "ai/AIVehicle.h"
#include "attrib/gen/AttribGen.h"
#include "core/memory/MemoryOperators.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"

namespace {

constexpr float kPriority = 0.01f;
constexpr float kKmhToMps = 0.2777778f;
// Takes the slope into account in SpeedCapLimits: forward.y is the climb per metre along the nose.
constexpr float kGravity = 9.81f;
// In a pursuit the cop may go faster and harder than off it.
constexpr float kPursuitTop = 1.1f;
constexpr float kPursuitTopShare = 1.2f;
constexpr float kPursuitAccelShare = 1.5f;
// A target on NOS is given this share of its acceleration.
constexpr float kTargetNOSAccel = 0.2f;

}  // namespace

AIActionPursuitOffRoad::AIActionPursuitOffRoad(AIActionParams* params) : AIActionPursuitBase(params, kPriority) {}

AIAction* AIActionPursuitOffRoad::Construct(AIActionParams* params)
{
    return new (kMemCategory_AI, "AIActionPursuitOffRoad", 0) AIActionPursuitOffRoad(params);
}

// Uses the car's general target where the base asks for the pursuit target, so the chase does not
// depend on a pursuit being active.
AITarget* AIActionPursuitOffRoad::GetTarget() { return mIVehicleAI != nullptr ? mIVehicleAI->GetTarget() : nullptr; }

// Both filters start from current speeds; otherwise the delayed target speed and the limit would
// begin with values left from an earlier chase.
void AIActionPursuitOffRoad::BeginAction(float dt)
{
    AIActionPursuitBase::BeginAction(dt);
    const AITarget* target = GetTarget();
    mSpeedDelay.reset(target != nullptr ? target->GetSpeed() : 0.0f);
    mLimiter.init(mIVehicle != nullptr ? mIVehicle->GetSpeed() : 0.0f);
}

// The sample goes in before the base update, which reads the delayed speed back through
// GetApparentTargetSpeed while seeking.
void AIActionPursuitOffRoad::Update(float dt)
{
    if (const AITarget* target = GetTarget()) mSpeedDelay.add_sample(target->GetSpeed(), dt);
    AIActionPursuitBase::Update(dt);
}

// Needs the target within reach by distance and by how far it is off its road, and a drivable way
// both to the target and to the drive navigator.
bool AIActionPursuitOffRoad::ShouldDoIt()
{
    if (mIVehicleAI == nullptr || mIRigidBody == nullptr) return false;
    if (mIVehicle != nullptr && mIVehicle->IsStaging() != 0) return false;
    const AITarget* target = GetTarget();
    if (target == nullptr) return false;
    IVehicleAI* targetAI = nullptr;
    target->QueryInterface(&targetAI);
    const float offRoad = AIVehicle::DistanceToCurrentRoad(targetAI, target->GetPosition());
    const float distance = Dynamics::Vec::Length(Dynamics::Vec::Sub(target->GetPosition(), mIRigidBody->GetPosition()));
    if (!WithinReach(distance, offRoad) || !mIVehicleAI->GetDrivableToTargetPos()) return false;
    return mIVehicleAI->GetDrivableToDriveToNav();
}

void AIActionPursuitOffRoad::SpeedCapLimits(float topKmh, float topShare, float accelShare, bool pursuit,
                                            float targetTop, float targetAccel, float forwardY, bool targetNOS,
                                            float& top, float& accel)
{
    if (pursuit) {
        topKmh *= kPursuitTop;
        topShare *= kPursuitTopShare;
        accelShare *= kPursuitAccelShare;
    }
    top = std::min(topKmh * kKmhToMps, topShare * targetTop);
    // Climbing costs acceleration and descending adds it: 5 m/s^2 at a share of 1 with forwardY
    // 0.1 leaves about 4.02.
    accel = accelShare * targetAccel - kGravity * forwardY;
    // Applied last, so it scales the slope term as well; the 4.02 above becomes about 0.80.
    if (targetNOS) accel *= kTargetNOSAccel;
}

// Advances the limiter by dt and so should run once per update, as the base's Update does. If the
// target has no AI interface or the car lacks one it needs, the last limit stays in force.
float AIActionPursuitOffRoad::GetSpeedLimit(float dt)
{
    AITarget* target = GetTarget();
    IVehicleAI* targetAI = nullptr;
    if (target == nullptr || !target->QueryInterface(&targetAI) || mIVehicleAI == nullptr || mIRigidBody == nullptr)
        return mLimiter.speed_limit;
    IEngine* targetEngine = nullptr;
    const bool targetNOS = target->QueryInterface(&targetEngine) && targetEngine->IsNOSEngaged();
    UMath::Vector3 forward;
    mIRigidBody->GetForwardVector(forward);
    const Attrib::Gen::aivehicle& tuning = mIVehicleAI->GetAttributes();
    float top = 0.0f, accel = 0.0f;
    SpeedCapLimits(tuning.MaxAISpeed(), tuning.TopSpeedMultiplier(), tuning.AccelerationMultiplier(),
                   mIVehicleAI->GetPursuit() != nullptr, targetAI->GetTopSpeed(),
                   targetAI->GetAcceleration(target->GetSpeed()), forward.y, targetNOS, top, accel);
    mLimiter.update(mIVehicle != nullptr ? mIVehicle->GetSpeed() : 0.0f, top, accel, dt);
    return mLimiter.speed_limit;
}

// The delay comes from the target's pursuit level. A target that is no perpetrator gets a delay of
// 0.
float AIActionPursuitOffRoad::GetApparentTargetSpeed()
{
    const AITarget* target = GetTarget();
    IPerpetrator* perp = nullptr;
    const float delay =
        target != nullptr && target->QueryInterface(&perp) ? perp->GetPursuitLevelAttrib().SpeedReactionDelay() : 0.0f;
    return mSpeedDelay.get_sample(delay);
}
