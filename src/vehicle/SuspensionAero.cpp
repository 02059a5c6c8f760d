// Aerodynamic drag and downforce, the speed limiter and the surfaces' top
// speeds, and the push that gets a car rolling at the start.
#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsTunings.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Applies the forces that depend on speed: drag and downforce, the hold at a speed limit, and a
// forward push at low speed. Drag first gets a modifier from race standing, damage and pickups,
// which shifts the coefficient towards its slow or fast value. Downforce is then scaled by how
// upright the car is and how far it travels nose first. The surface code picks one limit for the
// whole car and passes it to the limiter, which keeps a running error sum between steps. The
// forces go to the rigid body through ResolveForce, and without a body none are applied.
float OffThrottleDragFactor = 2.0f;
float OffThrottleDragCenterHeight = -0.1f;
float AeroDropOff = 0.5f;
float AeroDropOffMin = 0.4f;

using namespace Handling;

namespace {

// In mph; a surface limit above this counts as no limit.
constexpr float kNoLimitMph = 250.0f;
constexpr unsigned int kSmokeVisionKey = 0x91584339;

}  // namespace

// Above zero means less drag and a higher top speed, below zero the opposite, and 0 leaves the
// plain coefficient. The parts add up: a bonus of 0.2 with medium damage gives 0.2 - 0.33 = -0.13.
// A running virus timer returns 1 at once, so damage and smoke do not count then.
float Suspension::ComputeAerodynamicsTopSpeedModifier(const State& state) const
{
    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return 0.0f;
    GArcadeStatus& arcade = vehicle->GetArcadeStatus();
    if (arcade.VirusVictimTimer > 0.0f) return 1.0f;
    float modifier = 0.0f;
    if (GRaceStatus::fObj != nullptr) {
        if (const GRacerInfo* racer = GRaceStatus::fObj->GetRacerInfo(const_cast<ISimable*>(GetIOwner())))
            modifier = racer->GetRubberBandBonusFactor(state.speed * kMphPerMps);
    }
    switch (arcade.mVehicleDamage.GetDamageClass()) {
    case eDamageClass_Medium: modifier -= 0.33f; break;
    case eDamageClass_High: modifier -= 1.0f; break;
    default: break;
    }
    if (!IsPlayerCar() && arcade.mSmokeVisionTimer > 0.0f) {
        const Attrib::Gen::pickups smoke(kSmokeVisionKey, 0);
        modifier -= smoke.SmokeVisionTopSpeedPenalty();
    }
    return modifier;
}

// The two percentages switch their halves separately: at zero or below, that half applies no
// force. Drag comes first and does not depend on the downforce part's early returns.
void Suspension::DoAerodynamics(const State& state, float drag_pct, float aero_pct, float aero_front_z,
                                float aero_rear_z, const Physics::Tunings* tunings)
{
    if (mRB == nullptr) return;
    const float topMod = ComputeAerodynamicsTopSpeedModifier(state) * mVehicleAttribs.TopSpeedModifierScale();
    if (drag_pct > 0.0f) {
        // The sign picks the end to blend towards, and negating it keeps the blend weight
        // positive: -0.33 goes a third of the way to the slow coefficient.
        const float coef = topMod < 0.0f
                               ? UMath::Lerp(mAttributes.DRAG_COEFFICIENT(), mAttributes.DRAG_COEFFICIENT_SLOW(), -topMod)
                               : UMath::Lerp(mAttributes.DRAG_COEFFICIENT(), mAttributes.DRAG_COEFFICIENT_FAST(), topMod);
        // Only one factor of speed is needed here, because the force below multiplies by the
        // velocity itself, so drag grows with the square of speed.
        float drag = mRewardFactor * coef * state.speed * drag_pct;
        // Lifting off slows the car more, as engine braking would.
        drag += drag * (OffThrottleDragFactor - 1.0f) * (1.0f - state.gas_input);
        // Stored before the tuning is added, so the status holds the drag without it.
        if (IVehicle* vehicle = GetVehicle()) {
            vehicle->GetArcadeStatus().mDragForce = drag;
            vehicle->GetArcadeStatus().mRBandMultiplier = topMod;
        }
        // Each unit of this value changes drag by a quarter: -1 leaves 75 percent.
        if (tunings != nullptr) drag += 0.25f * drag * tunings->Value[4];
        const UMath::Vector3 force = Scaled(state.linear_vel, -drag);
        UMath::Vector3 point = state.cog;
        // Lowering the point below the centre of gravity makes a lift of the throttle dip the nose
        // as well as slow the car. With little ground effect the drag acts at the centre itself
        // and adds no pitch.
        if (state.ground_effect >= 0.5f) point.y += OffThrottleDragCenterHeight * (1.0f - state.gas_input);
        if (!UMath::IsNaN(force)) mRB->ResolveForce(force, ToWorld(state.matrix, point, true));
    }

    if (!(aero_pct > 0.0f)) return;
    const UMath::Vector3 forward = Row(state.matrix.v2);
    // Off the ground only the upward part of the car's up axis counts, so a car on its side or
    // roof gets no downforce.
    const float upness = state.ground_effect >= 0.5f ? 1.0f : VU0_floatmax(state.matrix.v1.y, 0.0f);
    // Near standstill the velocity has no usable direction, so the nose stands in for it.
    const UMath::Vector3 movement = state.speed > 1e-4f ? Unit(state.linear_vel) : forward;
    // The dot product is held at zero or above before the power, since a negative base with
    // exponent 0.5 gives NaN. Travel 60 degrees off the nose gives sqrt(0.5), about 0.71; fully
    // sideways still keeps 0.4.
    const float forwardness =
        VU0_floatmax(std::pow(VU0_floatmax(Dot(movement, forward), 0.0f), AeroDropOff), AeroDropOffMin);
    const float s = VU0_floatmax(state.speed, mAttributes.AERO_MIN_SPEED() * kMpsPerMph);
    float downforce = Physics::Info::AerodynamicDownforce(mAttributes, s);
    // In a drift with a wheel down, a positive mode value replaces the aerodynamic formula: 30 m/s
    // and 0.5 give 30000 before the scaling below.
    if (IsPowersliding() && mWheelsTouching >= 1 && mTractionModeVars[5] > 0.0f)
        downforce = 1000.0f * 2.0f * s * mTractionModeVars[5];
    downforce *= aero_pct * upness * forwardness;
    if (state.ground_effect == 0.0f) downforce *= 0.8f;
    if (!(downforce > 0.0f)) return;

    mAeroCenter = state.cog;
    // AERO_CG is a percentage from rear to front: with -1.2, 1.3 and 40 the force acts at -0.2. In
    // the air it stays at the centre of gravity, so it does not pitch the car.
    if (state.ground_effect != 0.0f)
        mAeroCenter.z = aero_rear_z + (aero_front_z - aero_rear_z) * mAttributes.AERO_CG() / 100.0f;
    if (!IsPlayerCar() && IsPowersliding()) {
        if (!(mPowerslideInfo.AIDriftDownforceMult >= 0.0f))
            bAssertFail("mPowerslideInfo.AIDriftDownforceMult >= 0.0f", KORB_FILE, __LINE__);
        // The drift's multiplier fades with ground effect: a multiplier of 3 at ground effect 0.5
        // gives 2, and in the air it changes nothing.
        downforce *= 1.0f + state.ground_effect * (mPowerslideInfo.AIDriftDownforceMult - 1.0f);
    }
    mAeroDownForce = UMath::Vector3{0.0f, -downforce, 0.0f};
    const UMath::Vector3 center = ToWorld(state.matrix, mAeroCenter, true);
    const UMath::Vector3 force = ToWorld(state.matrix, mAeroDownForce, false);
    mRB->ResolveForce(force, center);
}

void Suspension::DoLimitSpeed(const State& state, float maxSpeedMph)
{
    if (!(maxSpeedMph > 0.0f)) bAssertFail("maxSpeedMph > 0.0f", KORB_FILE, __LINE__);
    const float mph = state.speed * kMphPerMps;
    if (mph > maxSpeedMph) {
        // An integral controller: the longer the car stays above, the harder it is held.
        mLimitSpeedVelErrSum += state.time * (mph - maxSpeedMph);
        if (mRB != nullptr) mRB->ResolveForce(Scaled(Unit(state.linear_vel), -10000.0f * mLimitSpeedVelErrSum));
    } else {
        mLimitSpeedVelErrSum = 0.0f;
    }
}

// The slowest surface under the four wheels decides, so one wheel off the road is enough to limit
// the car: limits of 120, 120, 60 and 120 with a scale of 1.2 give 72 mph.
void Suspension::DoGroundResistance(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                                    const SimSurface& surf2, const SimSurface& surf3)
{
    const bool boosting = VU0_floatmax(state.nos_boost, state.powerslidenos_boost) > 1.0f;
    float limit;
    if (boosting) {
        limit = VU0_floatmin(VU0_floatmin(surf0.MAX_BOOST_SPEED(), surf1.MAX_BOOST_SPEED()),
                             VU0_floatmin(surf2.MAX_BOOST_SPEED(), surf3.MAX_BOOST_SPEED())) *
                mVehicleAttribs.SurfaceMaxBoostSpeedScale();
    } else {
        limit = VU0_floatmin(VU0_floatmin(surf0.MAX_SPEED(), surf1.MAX_SPEED()),
                             VU0_floatmin(surf2.MAX_SPEED(), surf3.MAX_SPEED())) *
                mVehicleAttribs.SurfaceMaxSpeedScale();
    }
    // A surface or car without top speeds reads 0: that means no limit, not a stop.
    if (limit > 0.0f && limit <= kNoLimitMph) DoLimitSpeed(state, limit);
}

// Pushes only between 0.1 and 20 mph, with the throttle above 0.8, enough ground effect and a gear
// other than reverse. The push fades to nothing at 20 mph, so it does not end with a jolt.
void Suspension::DoLowSpeedAndUphillBoost(const State& state)
{
    IVehicle* vehicle = GetVehicle();
    const bool staging = (state.flags & State::IS_STAGING) != 0;
    // Without a race there is no race time, so only staging or drift nitrous push.
    const GRaceStatus* race = GRaceStatus::fObj;
    const float window = GRaceStatus::IsDragRace() ? 10.0f : 1.0f;
    const bool early = race != nullptr && race->GetRaceTimeElapsed() < window;
    const bool driftNos = mEngine != nullptr && mEngine->IsPowerslideNOSEngaged();
    if (vehicle == nullptr || mRB == nullptr || !(staging || early || driftNos) || !(mTractionScale >= 1.0f)) return;

    const UMath::Vector3 forward = Row(state.matrix.v2);
    const UMath::Vector3 right = Row(state.matrix.v0);
    const UVector3 flatForward = Unit(UMath::Vector3{forward.x, 0.0f, forward.z});
    const UVector3 flatRight = Unit(UMath::Vector3{right.x, 0.0f, right.z});
    const float pitch = -flatForward.GetAngle(forward, right);
    const float roll = -flatRight.GetAngle(right, forward);

    if (!(state.speed > 0.044703f && state.speed < 8.9406f) || !(state.gas_input > 0.8f) ||
        !(state.ground_effect >= 0.5f) || state.gear == G_REVERSE)
        return;
    const float fact = 1.0f - UMath::Ramp(state.speed, 0.044703f, 8.9406f);
    float angle = 0.087265f;  // 5 degrees even on the flat
    // A pitch of 0 adds 5 degrees, making 10, and a pitch of 10 degrees makes 20. At -5 degrees or
    // below nothing is added, so the base angle remains.
    if (pitch > -0.087265f) angle += pitch + 0.087265f;
    // Roll counts alike to either side, and only beyond 5 degrees: 8 degrees adds 3.
    if (std::fabs(roll) > 0.087265f) angle += std::fabs(roll) - 0.087265f;
    mRB->ResolveForce(Scaled(Unit(forward), angle * 9.81f * 200.0f * fact * state.mass));
}
