// What the AI's car may use of its own potential: grip, NOS and top speed
// held towards the weakest of its own and the players' cars in a career
// race, so a player in a slow car still has a race.
#include <algorithm>
#include <cmath>

#include "ai/AIActionRace.h"
#include "ai/AITuningCurves.h"
#include "attrib/gen/AttribGen.h"
#include "core/umath/UMath.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// The grip a car can count on at standstill and at its top speed.
struct Grip {
    float start = 0.0f;
    float end = 0.0f;
};

// Downforce presses the tyres harder as the car goes faster: the end grip
// is the start grip scaled by the load at top speed over the load at rest.
Grip GripOf(const Attrib::Gen::pvehicle& vehicle, float topSpeed)
{
    const Attrib::Gen::tires tires(vehicle.tires(0).GetCollection(), 0);
    const Attrib::Gen::chassis chassis(vehicle.chassis(0).GetCollection(), 0);
    const Attrib::Gen::rigidbodyspecs body(vehicle.rigidbodyspecs(0).GetCollection(), 0);
    Grip g;
    // The weaker axle sets the limit, since the car slides as soon as one end lets go.
    g.start = std::min(tires.GRIP_SCALE().Front, tires.GRIP_SCALE().Rear);
    const float weight = body.GRAVITY();
    const float mass = vehicle.Mass();
    // The sign is turned so that a negative force, pressing the car down, adds to the load.
    const float downforce = -Physics::Info::AerodynamicDownforce(chassis, topSpeed);
    // Without a mass or a gravity there is no load to compare with.
    g.end = weight != 0.0f && mass > 0.0f ? g.start * (weight + downforce / mass) / weight : g.start;
    return g;
}

// Boost is the extra share of acceleration, not the full factor: a NosBoost of 1.3 is kept as 0.3,
// and users add the 1 back.
struct NosPotential {
    float boost = 0.0f;
    float capacity = 0.0f;
};

NosPotential NosOf(const Attrib::Gen::pvehicle& vehicle)
{
    const Attrib::Gen::nos nos(vehicle.nos(0).GetCollection(), 0);
    return {std::max(Physics::Info::NosBoost(nos, 0.0f) - 1.0f, 0.0f), Physics::Info::NosCapacity(nos, 0.0f, 0)};
}

// The probes over the players' cars; each starts from the AI's own value.
struct SpeedTor {
    float value;
    void operator()(const IVehicle* v)
    {
        const IVehicleAI* ai = v->GetAIVehiclePtr();
        const float top = ai != nullptr ? ai->GetTopSpeed() : 0.0f;
        // A car without an AI or with no known top speed is passed over. Its zero would otherwise
        // pull the minimum down to standstill.
        if (top > 0.0f) value = std::min(value, top);
    }
};

struct AccelTor {
    float speed;
    float value;
    void operator()(const IVehicle* v)
    {
        const IVehicleAI* ai = v->GetAIVehiclePtr();
        // The players' cars are compared at the AI car's speed, so each value answers what that
        // car could do at this moment.
        if (ai != nullptr) value = std::min(value, ai->GetAcceleration(speed));
    }
};

struct NosTor {
    NosPotential value;
    void operator()(const IVehicle* v)
    {
        const NosPotential n = NosOf(v->GetVehicleAttributes());
        value.boost = std::min(value.boost, n.boost);
        value.capacity = std::min(value.capacity, n.capacity);
    }
};

struct GripTor {
    Grip value;
    void operator()(const IVehicle* v)
    {
        const IVehicleAI* ai = v->GetAIVehiclePtr();
        // The end grip needs a top speed, which comes from the vehicle AI, so a car without one
        // cannot be judged.
        if (ai == nullptr) return;
        const Grip g = GripOf(v->GetVehicleAttributes(), ai->GetTopSpeed());
        bAssertMsg(g.start > 0.0f, "StartGrip>0.f");
        bAssertMsg(g.end > 0.0f, "EndGrip>0.f");
        value.start = std::min(value.start, g.start);
        value.end = std::min(value.end, g.end);
    }
};

struct PerformaTor {
    Physics::Info::Performance value;
    // Tells a real rating from the untouched starting value when no player's car could give one.
    bool any = false;
    void operator()(const IVehicle* v)
    {
        Physics::Info::Performance p;
        if (!v->GetPerformance(p)) return;
        value.Maximize(p);
        any = true;
    }
};

// Runs the probe over the players' cars and returns it with its result. With no players the
// starting value comes back, so a minimum that began at the AI's own value leaves the AI
// unrestrained.
template <typename Probe>
Probe OverPlayers(Probe probe)
{
    for (IVehicle* v : IVehicle::GetList(VEHICLE_PLAYERS)) probe(v);
    return probe;
}

}  // namespace

// Solves v x v x curvature = g x grip for v. Raising the curvature to at least g x grip / maxSpeed
// squared makes the root come out at maxSpeed on a straight. With grip 1, curvature 0.02 and a
// maximum of 60, the limit is the root of 490, about 22.1 m/s. Grip and maxSpeed must be above
// zero, or a straight gives 0/0.
float GetSpeedLimitForCurvature(float grip, float curvature, float maxSpeed)
{
    constexpr float g = 9.8f;
    return std::sqrt(g * grip / std::max(g * grip / (maxSpeed * maxSpeed), std::fabs(curvature)));
}

// Takes the positive root of curvature x v x v = g x (grip + gripSlope x v). With curvature 0.02,
// grip 1 and slope 0.01, n is about 0.99 and the limit 0.99 / 0.04, about 24.7 m/s; without the
// slope it would be 22.1.
float GetSpeedLimit(float curvature, float grip, float gripSlope, float maxSpeed)
{
    constexpr float g = 9.8f;
    const float k = std::fabs(curvature);
    // Keeps the cap above zero, because it is divided by below.
    const float cap = std::max(maxSpeed, 0.1f);
    // On a straight with grip that does not grow, the root below is 0/0.
    if (k == 0.0f) return cap;
    const float slope = g * gripSlope;
    const float n = slope + std::sqrt(slope * slope + 4.0f * g * grip * k);
    // Same as the smaller of n / 2k and the cap: once n / cap is the larger divisor, the quotient
    // is the cap itself.
    return n / std::max(n / cap, 2.0f * k);
}

// Sets what the car may use by blending between the weakest car and its own. mPerformanceBias
// holds the weights: 0 gives the weakest car's value, 1 the AI's own. The weights must be settled
// first, as all the blends below read them.
void AIActionRaceBase::ComputePotentials()
{
    if (mAI == nullptr || mVehicle == nullptr) return;
    const GRaceStatus* race = GRaceStatus::fObj;
    if (race != nullptr && race->GetRaceParameters() != nullptr) {
        const bool career = race->mRaceContext == GRace::kRaceContext_Career && !GRaceStatus::IsTutorialRace();
        const float bias = career ? 0.25f : 1.0f;
        const PerformaTor best = OverPlayers(PerformaTor{});
        // When no player's car has a rating, the weights stay as they were.
        if (best.any) {
            mPerformanceBias.TopSpeed = UMath::Ramp(bias, best.value.TopSpeed, 1.0f);
            mPerformanceBias.Handling = UMath::Ramp(bias, best.value.Handling, 1.0f);
            mPerformanceBias.Acceleration = UMath::Ramp(bias, best.value.Acceleration, 1.0f);
        }
    } else {
        // Outside a race all weights are zero, so the car is held fully to the weakest.
        mPerformanceBias = Physics::Info::Performance(0.0f, 0.0f, 0.0f);
    }

    const Attrib::Gen::pvehicle& own = mVehicle->GetVehicleAttributes();
    const float ownTop = mAI->GetTopSpeed();
    const Grip ownGrip = GripOf(own, ownTop);
    const NosPotential ownNos = NosOf(own);

    const Grip minGrip = OverPlayers(GripTor{ownGrip}).value;
    // With a weakest grip of 1.0, an own grip of 1.4 and a weight of 0.25, the car may use 1.1.
    mStartGrip = UMath::Lerp(minGrip.start, ownGrip.start, mPerformanceBias.Handling);
    mEndGrip = UMath::Lerp(minGrip.end, ownGrip.end, mPerformanceBias.Handling);
    bAssertMsg(mStartGrip > 0.0f, "mStartGrip>0.f");
    bAssertMsg(mEndGrip > 0.0f, "mEndGrip>0.f");

    mNosCapability = UMath::Lerp(OverPlayers(NosTor{ownNos}).value.boost, ownNos.boost, mPerformanceBias.Acceleration);
    mTopSpeed = UMath::Lerp(OverPlayers(SpeedTor{ownTop}).value, ownTop, mPerformanceBias.TopSpeed);
    bAssertMsg(mTopSpeed > 0.0f, "mTopSpeed>0.f");

    // These three keep the car's own values without the blend, for GetPhysicalBasedSpeedAndAccel.
    mPhysicalStartGrip = ownGrip.start;
    // Gives back a tenth of the grip gained with speed: 1.0 at the start and 1.5 at the end become
    // 1.45.
    mPhysicalEndGrip = ownGrip.end - 0.1f * (ownGrip.end - ownGrip.start);
    mPhysicalTopSpeed = ownTop;
}

// Blends the weakest and own acceleration at this speed, then scales by skill, NOS, catch-up and
// tuning. A drag race has its own skill table and no catch-up.
float AIActionRaceBase::GetPotentialAccelForSkill(float speed, float skill, bool useNOS, bool isDrag)
{
    if (mAI == nullptr) return 0.0f;
    const float own = mAI->GetAcceleration(speed);
    const float a = UMath::Lerp(OverPlayers(AccelTor{speed, own}).value, own, mPerformanceBias.Acceleration);
    const float scale = isDrag ? AiAccelScaleTableDrag.GetValue(skill) : AiAccelScaleTable.GetValue(skill);
    const float nos = useNOS ? 1.0f + mNosCapability : 1.0f;
    const float catchup = mCheater != nullptr && !isDrag ? AiCatchupAccel.GetValue(mCheater->GetCatchupCheat()) : 1.0f;
    // Gravity is added after the factors, so skill and catch-up do not scale the hill. From 5 with
    // a skill scale of 0.8 and NOS 1.3, other factors 1, comes 5.2; a climb costing 1 leaves 4.2.
    // A steeper climb stops at zero.
    return std::max(catchup * scale * nos * a * mAccelerationMultiplierAttribute + GravityAlongForward(), 0.0f);
}

// Finds the limits from the car's own physics, without skill or catch-up. The outputs are cleared
// first, so an early return leaves both at zero.
void AIActionRaceBase::GetPhysicalBasedSpeedAndAccel(float& speed, float& accel)
{
    speed = 0.0f;
    accel = 0.0f;
    if (mAI == nullptr || mVehicle == nullptr || mIRigidBody == nullptr) return;
    WRoadNav* nav = mAI->GetDriveToNav();
    // Without a navigator the road counts as straight, and the speed limit becomes the car's top
    // speed.
    const float curvature =
        nav != nullptr ? nav->BestLineCurvature(mIRigidBody->GetPosition(), mIRigidBody->GetLinearVelocity()) : 0.0f;
    // Grip gained per m/s, as GetSpeedLimit expects: from 1.0 to 1.45 over 90 m/s is 0.005.
    const float slope = mPhysicalTopSpeed > 0.0f ? (mPhysicalEndGrip - mPhysicalStartGrip) / mPhysicalTopSpeed : 0.0f;
    speed = GetSpeedLimit(curvature, mPhysicalStartGrip, slope, mPhysicalTopSpeed);
    // NOS counts only while its control is pressed and some is left in the tank.
    const bool useNOS = mIInput != nullptr && mIInput->GetControlNOS() && mIEngine != nullptr &&
                        mIEngine->GetPowerslideNOSCapacity() > 0.0f;
    const float nos = useNOS ? 1.0f + mNosCapability : 1.0f;
    // Not held at zero as in GetPotentialAccelForSkill, so a steep enough climb can make it
    // negative.
    accel = 2.0f * mAI->GetAcceleration(mVehicle->GetSpeed()) * nos + GravityAlongForward();
}
