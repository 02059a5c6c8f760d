// The suspension's per-step snapshot and the helpers the derived steps share:
// sleeping, centre of gravity, Ackermann steering, slip, grip and traction.
#include <cmath>

#include "core/Korb.hpp"
#include "core/tune/Table.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "vehicle/Suspension.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IDragTransmission.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/VehicleCommon.h"
#include "world/WRoadRecords.h"

namespace {

constexpr float kEpsilon = 1e-6f;
using VehicleCommon::kTwoPi;
using VehicleCommon::kPi;
constexpr float kGripTopSpeed = 37.99755f;  // 85 mph

// Traction and lateral grip against speed, from standstill to 85 mph.
const float kTractionVsSpeed[10] = {0.909f, 1.045f, 1.09f, 1.09f, 1.09f, 1.09f, 1.09f, 1.045f, 1.0f, 1.0f};
const float kGripVsSpeed[10] = {0.833f, 0.958f, 1.008f, 1.0167f, 1.033f, 1.033f, 1.033f, 1.0167f, 1.0f, 1.0f};
// Both tables take an argument from 0 to 1, so a speed must first go through Ramp over 0 to
// kGripTopSpeed.
const Table TractionRangeTable(kTractionVsSpeed, 10, 0.0f, 1.0f);
const Table GripRangeTable(kGripVsSpeed, 10, 0.0f, 1.0f);

float Clamp01(float x) { return UMath::Clamp(x, 0.0f, 1.0f); }

UMath::Vector3 ToWorld(const UMath::Vector3& v, const UMath::Matrix4& m)
{
    UMath::Vector3 out;
    VU0_MATRIX3x4_vect3mult(v, m, out);
    return out;
}

// The dot product with each body axis undoes ToWorld, which holds only while the matrix is a pure
// rotation without scale.
UMath::Vector3 ToLocal(const UMath::Vector3& v, const UMath::Matrix4& m)
{
    UMath::Vector3 out;
    VU0_MATRIX3x4dotprod(v, m, out);
    return out;
}

}  // namespace

// Besides filling the state, a call advances mPrevAngularVel and mLastSpeed. The caller has to
// pass the same State object each step, because the speed it still holds becomes mLastSpeed.
void Suspension::ComputeState(float dt, State& state)
{
    state.time = dt;
    state.collider = mRB->GetWCollider();
    state.dimension = mRB->GetDimension();
    mRB->GetMatrix4(state.matrix);
    const UMath::Vector3& position = mRB->GetPosition();
    // The last row is set to the body's position, so the matrix can also place points and not just
    // turn directions.
    state.matrix.v3 = UMath::Vector4{position.x, position.y, position.z, 1.0f};

    state.linear_vel = mRB->GetLinearVelocity();
    state.local_vel = ToLocal(state.linear_vel, state.matrix);
    // The old value is copied out before it is replaced two lines on. Only the yaw rate about the
    // world's y axis is remembered, not the whole vector.
    state.prev_angular_vel = mPrevAngularVel;
    state.angular_vel = mRB->GetAngularVelocity();
    mPrevAngularVel = state.angular_vel.y;
    state.local_angular_vel = ToLocal(state.angular_vel, state.matrix);

    state.mass = mRB->GetMass();
    if (mRBComplex == nullptr) bAssertFail("mRBComplex", KORB_FILE, __LINE__);
    UMath::Vector3 force = mRBComplex->GetForce();
    // Dividing by the weight turns newtons into g: 14715 N on a 1500 kg car gives 1.
    VU0_v3scale(force, 1.0f / (9.81f * state.mass), force);
    state.gforce = ToLocal(force, state.matrix);
    state.inertia = mRBComplex->GetInertiaTensor();
    state.cog = mRBComplex->GetCenterOfGravity();
    state.world_cog = ToWorld(state.cog, state.matrix);

    if (mInput != nullptr) {
        state.gas_input = Clamp01(mInput->GetControlGas());
        state.brake_input = Clamp01(mInput->GetControlBrake());
        state.ebrake_input = Clamp01(mInput->GetControlHandBrake());
        state.raw_steer_input = state.steer_input = UMath::Clamp(mInput->GetControlSteering(), -1.0f, 1.0f);
        state.over_steer_input = UMath::Clamp(mInput->GetControlOverSteer(), -1.0f, 1.0f);
    } else {
        // Without an input the car counts as coasting straight ahead, with no stale controls left
        // from an earlier step.
        state.gas_input = state.brake_input = state.ebrake_input = 0.0f;
        state.raw_steer_input = state.steer_input = state.over_steer_input = 0.0f;
    }

    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) bAssertFail("vehicle", KORB_FILE, __LINE__);
    state.driver_style = static_cast<short>(vehicle->GetDriverStyle());
    state.driver_class = static_cast<short>(vehicle->GetDriverClass());

    // This must come before the next line overwrites the speed of the previous snapshot.
    mLastSpeed = state.speed;
    state.speed = std::sqrt(VU0_v3lengthsquare(state.linear_vel));
    // Below walking pace the slip angle is meaningless.
    state.slipangle = state.local_vel.z < 1.0f ? 0.0f : VU0_Atan2(state.local_vel.x, state.local_vel.z);
    // Each wheel on the ground adds a quarter, so three wheels give 0.75.
    state.ground_effect = 0.25f * static_cast<float>(GetNumWheelsOnGround());

    // Flags are rebuilt from nothing, so a condition that has ended does not linger.
    state.flags = 0;
    if (vehicle->IsStaging()) state.flags |= State::IS_STAGING;
    if (vehicle->IsDestroyed()) state.flags |= State::IS_DESTROYED;
    // The boost shake's second float is the speed below which nitrous shakes.
    const float shakeSpeed = static_cast<const float*>(mBoostShake.GetLayoutPointer())[1];
    if (mEngine != nullptr && mEngine->IsNOSEngaged() && state.speed < shakeSpeed)
        state.flags |= State::IS_NOS_BELOW_SHAKE_SPEED;

    // A missing engine or drag transmission yields a boost of 1, which leaves a product unchanged,
    // and a missing transmission reads as neutral.
    state.nos_boost = mEngine != nullptr ? mEngine->GetNOSBoost() : 1.0f;
    state.powerslidenos_boost = mEngine != nullptr ? mEngine->GetPowerslideNOSBoost() : 1.0f;
    state.gear = static_cast<short>(mTransmission != nullptr ? mTransmission->GetGear() : G_NEUTRAL);
    state.shift_boost = mDragTrany != nullptr ? mDragTrany->GetShiftBoost() : 1.0f;

    // Bit i stands for wheel i: wheels 0 and 2 blown give 1 + 4 = 5. The limit of 16 matches the
    // bits of the short that holds them.
    state.blown_tires = 0;
    if (mSpikeDamage != nullptr) {
        const unsigned int wheels = GetNumWheels();
        for (unsigned int i = 0; i < wheels && i < 16; ++i)
            if (mSpikeDamage->GetTireDamage(i) == TIRE_DAMAGE_BLOWN) state.blown_tires |= static_cast<short>(1 << i);
    }
}

// Returns 0 when the car is left alone, 1 when it has been put to rest and 2 when it is only being
// slowed out of a creep. A staging car always gets 0.
int Suspension::DoSleep(const State& state)
{
    if (state.flags & State::IS_STAGING) return 0;
    const float spin = std::sqrt(VU0_v3lengthsquare(state.angular_vel));
    const bool allOnGround = GetNumWheelsOnGround() == static_cast<int>(GetNumWheels());
    // Full rest needs every wheel down, a brake held, no gas, hardly any spin and no collision, so
    // a car that was just hit or is hanging over an edge is not frozen.
    if (state.speed < 0.5f && allOnGround && state.brake_input + state.ebrake_input > 0.0f && state.gas_input == 0.0f &&
        spin < 0.25f && !mRBComplex->HasHadCollision()) {
        // Damping strengthens as the car slows, 0.7 at 0.3 m/s, and is complete once the speed is
        // practically zero.
        mRBComplex->Damp(state.speed < 1e-6f ? 1.0f : 1.0f - state.speed);
        for (unsigned int i = 0; i < GetNumWheels(); ++i) SetWheelAngularVelocity(static_cast<int>(i), 0.0f);
        return 1;
    }
    if (state.speed < 1.0f && spin < 0.25f && state.gas_input <= 0.0f) {
        // Creeping: bleed off the sideways slide and the yaw, and cancel the
        // share of the sideways force and the yaw torque that would keep
        // them going. Only those two are added back: adding the whole
        // accumulated force would count the brakes, springs and weight twice.
        UMath::Vector3 v = state.local_vel;
        UMath::Vector3 w = state.local_angular_vel;
        const UMath::Vector3 force = ToLocal(mRBComplex->GetForce(), state.matrix);
        const UMath::Vector3 torque = ToLocal(mRBComplex->GetTorque(), state.matrix);
        // Speed is below 1 here and serves as the factor itself. At 0.4 m/s the slide and yaw keep
        // 40 percent and 60 percent of their force and torque is cancelled. Near 1 m/s the effect
        // fades to nothing, so there is no jolt at the threshold. Forward speed, pitch and roll
        // are left as they were.
        v.x *= state.speed;
        w.y *= state.speed;
        const UMath::Vector3 f{-force.x * (1.0f - state.speed), 0.0f, 0.0f};
        const UMath::Vector3 t{0.0f, -torque.y * (1.0f - state.speed), 0.0f};
        mRB->Resolve(ToWorld(f, state.matrix), ToWorld(t, state.matrix));
        mRB->SetLinearVelocity(ToWorld(v, state.matrix));
        mRB->SetAngularVelocity(ToWorld(w, state.matrix));
        return 2;
    }
    return 0;
}

void Suspension::SetCOG(float extra_bias, float extra_ride)
{
    if (mRBComplex == nullptr) bAssertFail("mRBComplex", KORB_FILE, __LINE__);
    // The bias is a percentage, so 55 becomes 0.55. With no wheel on the ground the weight is
    // split evenly and both the attribute and extra_bias are ignored.
    const float front = GetNumWheelsOnGround() == 0 ? 0.5f : (extra_bias + mAttributes.FRONT_WEIGHT_BIAS()) / 100.0f;
    // The centre lies behind the front axle by the rear's share of the wheelbase. With the axle at
    // 1.3, a wheelbase of 2.6 and a front share of 0.55, it sits at 1.3 - 0.45 * 2.6 = 0.13.
    const float cg_z = mAttributes.FRONT_AXLE() - (1.0f - front) * mAttributes.WHEEL_BASE();
    // Heights are given in inches and become metres, while the axle and wheelbase are used as they
    // are.
    const float cg_y = 0.0254f * mAttributes.CG_HEIGHT();
    const AxlePair& ride = mAttributes.RIDE_HEIGHT();
    const float rideHeight = 0.0254f * VU0_floatmax(extra_ride + ride.Front, extra_ride + ride.Rear);
    const UMath::Vector3 dimension = mRB->GetDimension();
    // The height above the ground becomes a height relative to the body's origin: 0.5 with a
    // dimension.y of 0.6 and a ride of 0.15 gives -0.25.
    mRBComplex->SetCenterOfGravity(UMath::Vector3{0.0f, cg_y - (dimension.y + rideHeight), cg_z});
}

void Suspension::ComputeAckerman(float steering, const State& state, UMath::Vector4* left, UMath::Vector4* right) const
{
    const float wheelbase = mAttributes.WHEEL_BASE();
    if (!(wheelbase > kEpsilon)) bAssertFail("wheelbase > UMath::Epsilon", KORB_FILE, __LINE__);
    const float wheeltrack = mAttributes.FRONT_TRACK_WIDTH();
    if (!(wheeltrack > kEpsilon)) bAssertFail("wheeltrack > UMath::Epsilon", KORB_FILE, __LINE__);

    float steer_inside = steering * kTwoPi;
    if (std::isnan(steer_inside)) bAssertFail("!UMath::IsNaN(steer_inside)", KORB_FILE, __LINE__);
    // The steering comes in turns, and a value above half a turn is read as a left turn: 0.9
    // becomes -0.1 of a turn.
    if (steer_inside > kPi) steer_inside -= kTwoPi;
    const bool turningRight = steer_inside > 0.0f;
    steer_inside = VU0_fabs(steer_inside);
    // The outer wheel turns on a wider circle about the same centre.
    const float steer_outside = wheelbase * steer_inside / (wheeltrack * steer_inside + wheelbase);
    if (std::isnan(steer_outside)) bAssertFail("!UMath::IsNaN(steer_outside)", KORB_FILE, __LINE__);

    // The given angle belongs to the inner wheel, the right one in a right turn. With a wheelbase
    // of 2.6, a track of 1.5 and 0.5 rad inside, the outer wheel gets 1.3 / 3.35 = 0.388 rad. In a
    // left turn the sides swap and both angles are negative.
    const float leftAngle = turningRight ? steer_outside : -steer_inside;
    const float rightAngle = turningRight ? steer_inside : -steer_outside;
    // The first three components are the wheel's heading in the world, and the fourth carries its
    // signed angle in radians.
    auto heading = [&state](float a, UMath::Vector4* out) {
        const UMath::Vector3 dir = ToWorld(UMath::Vector3{std::sin(a), 0.0f, std::cos(a)}, state.matrix);
        *out = UMath::Vector4{dir.x, dir.y, dir.z, a};
    };
    heading(leftAngle, left);
    heading(rightAngle, right);
}

float Suspension::ComputeMaxSlip(const State& state) const
{
    if (state.gear == G_REVERSE) return 1.5f;
    // The limit grows from 0.5 at 10 m/s to 1.5 at 71 m/s, passing 1.0 at 40.5. Reverse uses the
    // top value at any speed.
    return 0.5f + UMath::Ramp(state.speed, 10.0f, 71.0f);
}

float Suspension::ComputeLateralGripScale(const State& state) const
{
    if (state.driver_style == STYLE_DRAG) return 3.0f;
    // The 1.2 offsets the low start of the table: about 1.0 at standstill and 1.2 from the top
    // speed on. The drag style skips the table for a flat 3.
    return 1.2f * GripRangeTable.GetValue(UMath::Ramp(state.speed, 0.0f, kGripTopSpeed));
}

float Suspension::ComputeTractionScale(const State& state) const
{
    float scale = state.driver_style == STYLE_DRAG
                      ? 1.1f
                      : 1.1f * TractionRangeTable.GetValue(UMath::Ramp(state.speed, 0.0f, kGripTopSpeed));
    // This check comes last, so reverse overrides the drag style as well as the table.
    if (state.gear == G_REVERSE) scale = 2.0f;
    return scale;
}

void Suspension::UpdateRoadFlags()
{
    if (!mRoadNav.IsValid()) bAssertFail("segment", KORB_FILE, __LINE__);
    // The old flags have to be saved before the new ones arrive, because HasRoadFlagSet compares
    // the two. A second call on the same segment makes them equal, and no flag counts as new any
    // more.
    mLastRoadFlags = mRoadFlags;
    mRoadFlags = mRoadNav.GetSegment().fFlags;
}

bool Suspension::HasRoadFlagSet(unsigned int flag) const
{
    // Only a segment newly entered counts.
    return (mRoadFlags & flag) != 0 && (mLastRoadFlags & flag) == 0;
}

UMath::Vector3 RotateVectorYaw(const UMath::Vector3& v, float yaw)
{
    // The yaw in radians is cut to steps of 1/65536 of a turn, and the cast to short wraps it to
    // within half a turn either way. Three quarters of a turn is 49152, which wraps to -16384, or
    // -0.25 of a turn: the same heading.
    const int angle = static_cast<int>(yaw * 65536.0f / kTwoPi);
    UMath::Matrix4 m;
    VU0_MATRIX4setyrot(m, static_cast<float>(static_cast<short>(angle)) / 65536.0f);
    UMath::Vector3 out;
    VU0_MATRIX3x4_vect3mult(v, m, out);
    return out;
}
