// The AI car's step: centre of gravity, oversteer help, drive, steering,
// the wall steer, springs and dampers under each tyre, and sleep.
#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "physics/PhysicsTypes.h"
#include "sim/interfaces/ICheater.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/GearboxTypes.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionSimple.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;
using RacerUnits::Axle;
using RacerUnits::kMetresPerInch;
using RacerUnits::LbPerInch;

// Above this cosine between the ground and the body's up axis a tyre carries load.
namespace VehicleSystem {
// A cosine of 0.2 is a lean of about 78 degrees.
constexpr float ENABLE_ROLL_STOPS_THRESHOLD = 0.2f;
}

namespace {

using VehicleCommon::kTwoPi;
constexpr float kOversteerHelpAngle = 0.0972223f;  // 35 degrees in turns
constexpr float kOversteerHelpSpeed = 20.0f;
constexpr float kOversteerHelpMax = 0.15f;
constexpr float kSleepSkipTime = 3.0f;
using VehicleCommon::kGravity;

}  // namespace

// Last step's wheel count and compressions feed the centre of gravity and the drive, since
// DoWheelForces renews them only later. BeginFrame has to come before the traction boosts and the
// drive torque, which build on the values it sets up. The base's step comes last and is not
// reached by a roadblock cop or a car that stays asleep.
void SuspensionSimple::OnTaskSimulate(float dT)
{
    if (mInput == nullptr || mRBComplex == nullptr || mRB == nullptr) return;
    if (!mRBComplex->IsModeling()) return;

    // Airborne, the centre of gravity drops so that the car lands on its wheels.
    const float extraRide = mNumWheelsOnGround >= 2 ? 2.0f : (mNumWheelsOnGround == 0 ? -10.0f : 0.0f);
    SetCOG(0.0f, extraRide);

    State& state = mSimpleState;
    ComputeState(dT, state);

    // Roadblock cops get neutral grip factors and wheel forces only: no drive, aerodynamics, sleep
    // or base step.
    if (state.driver_class == DRIVER_ROADBLOCKCOP) {
        for (Tire* tire : mTires) tire->BeginFrame(1.0f, 1.0f, 1.0f);
        DoWheelForces(state);
        return;
    }
    // After more than three seconds asleep the sleep test runs first and can end the step before
    // any forces. The timer is left as it is on this path, so the next step takes the same
    // shortcut until DoSleep answers otherwise.
    if (mSleepTime > kSleepSkipTime && DoSleep(state) == 1) return;

    const float maxSlip = ComputeMaxSlip(state);
    const float grip = ComputeLateralGripScale(state);
    const float traction = ComputeTractionScale(state);
    for (Tire* tire : mTires) tire->BeginFrame(maxSlip, grip, traction);

    // Oversteer help: the rear tyres grip up to 15 % harder while the car slides.
    IVehicle* vehicle = GetVehicle();
    const float slip = vehicle != nullptr ? vehicle->GetSlipAngle() : 0.0f;
    // A quarter second of the current yaw rate is taken off the slip, all in turns: a slip of 0.05
    // with a yaw of 0.1 turns per second gives 0.025.
    const float angle = slip - 0.25f * mRB->GetAngularVelocity().y / kTwoPi;
    const float boost = state.driver_class == DRIVER_REMOTE
                            ? 0.0f
                            : UMath::Ramp(std::fabs(angle), 0.0f, kOversteerHelpAngle) *
                                  UMath::Ramp(state.speed, 0.0f, kOversteerHelpSpeed) * kOversteerHelpMax;
    // This replaces the boost given to BeginFrame for the rear pair, and DoDriveForces multiplies
    // it further. With the angle ramp at 0.5 and the speed ramp at 1 it is 1.075.
    mTires[2]->mTractionBoost = mTires[3]->mTractionBoost = 1.0f + boost;

    DoAerodynamics(state, 1.0f, 1.0f, mTires[0]->mLocalArm.z, mTires[2]->mLocalArm.z, nullptr);
    DoLowSpeedAndUphillBoost(state);
    DoGroundResistance(state, GetWheelRoadSurface(0, false), GetWheelRoadSurface(1, false),
                       GetWheelRoadSurface(2, false), GetWheelRoadSurface(3, false));
    DoDriveForces(state);
    DoWheelForces(state);

    for (Tire* tire : mTires) tire->UpdateTime(dT);
    // Cleared only after DoWheelForces, whose steering reads it, so a wall contact acts for one
    // step and OnCollision can then record a new one.
    mAgainstWall = 0.0f;
    mTimeInAir = mNumWheelsOnGround > 0 ? 0.0f : mTimeInAir + dT;
    DoAerobatics(state);

    // Staying asleep adds up the time that opens the shortcut near the top; one waking step starts
    // it from zero again.
    if (DoSleep(state) == 1) {
        for (Tire* tire : mTires) tire->Stop();
        mSleepTime += dT;
    } else {
        mSleepTime = 0.0f;
    }

    if (mEngine != nullptr) {
        // The count picks an entry of the discharge tuning, so it is held to 0 through 7.
        const int bars = std::clamp(mEngine->GetNumberOfPowerslideNOSEngaged(), 0, 7);
        const float mult =
            IsPowersliding() ? mPowerslideInfo.attrib.DriftBoostNosDischargeMult(static_cast<unsigned int>(bars)) : 1.0f;
        mEngine->SetPowerslideNOSBoostDischarge(mult);
    }

    Suspension::OnTaskSimulate(dT);
}

void SuspensionSimple::DoAerobatics(State& state)
{
    // The actual surfaces are asked for here, so golden tyres do not change the answer as they do
    // for the ground resistance.
    DoJumpStabilizer(state, GetWheelRoadSurface(0, true), GetWheelRoadSurface(1, true), GetWheelRoadSurface(2, true),
                     GetWheelRoadSurface(3, true));
}

void SuspensionSimple::DoDriveForces(State& state)
{
    if (mTransmission == nullptr) return;
    const float drive = mTransmission->GetDriveTorque();
    if (!(std::fabs(drive) > 1e-6f)) return;

    // A powerslide sends all the torque to the rear. Otherwise a drive of 1000 with a split of 0.4
    // gives each front tyre 200 and each rear tyre 300.
    const float split = IsPowersliding() ? 0.0f : mDrivetrainInfo.TORQUE_SPLIT();
    // Launching or pulling away hard in the low gears, the driven wheels may spin.
    const bool slip_tires = state.driver_style != STYLE_DRAG &&
                            ((state.flags & State::IS_STAGING) != 0 || (state.gear <= G_SECOND && state.gas_input > 0.5f));
    // The stronger of the two boosts counts; they do not multiply.
    float boost = std::max(state.nos_boost, state.powerslidenos_boost);
    if ((state.flags & State::IS_STAGING) != 0) boost *= 0.25f;

    const float axleTorque[2] = {drive * split, drive * (1.0f - split)};
    for (int axle = 0; axle < 2; ++axle) {
        if (axleTorque[axle] == 0.0f) continue;
        for (int side = 0; side < 2; ++side) {
            Tire& tire = *mTires[axle * 2 + side];
            // A tyre in the air gets no torque, and its half is not handed to the tyre across the
            // axle.
            if (!(tire.mCompression > 0.0f)) continue;
            // A locked wheel takes no drive, but its slip permission and traction boost are still
            // set below.
            if (!tire.mBrakeLocked) tire.mAppliedTorque += 0.5f * axleTorque[axle];
            tire.mAllowSlip = slip_tires;
            tire.mTractionBoost *= boost;
        }
    }
}

void SuspensionSimple::DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left)
{
    // The override runs first because the lines below read the steering and pedal inputs from the
    // state.
    DoSteeringInputOverride(state);
    // Full throttle steers 45 degrees at most; off the throttle or braking up to 60.
    mMaxSteering = 45.0f + 15.0f * std::max({state.ebrake_input, state.brake_input, 1.0f - state.gas_input});
    // At full throttle without brakes, an input of 0.5 and a scale of 1 give 22.5 degrees, or
    // 0.0625 turns.
    const float steer = state.steer_input * mMaxSteering * mTireInfo.STEERING_SCALE();
    float truesteer = steer / 360.0f;
    if (IsPowersliding()) DoComputeAssist(state, truesteer);

    // Each vector carries the wheel's heading in x, y and z and its angle in radians in w.
    UMath::Vector4 left4{}, right4{};
    ComputeAckerman(truesteer, state, &left4, &right4);
    right = UMath::Vector3{right4.x, right4.y, right4.z};
    left = UMath::Vector3{left4.x, left4.y, left4.z};
    mWheelSteer[0] = left4.w;
    mWheelSteer[1] = right4.w;
    if (UMath::IsNaN(mWheelSteer[0])) bAssertFail("!UMath::IsNaN(mWheelSteer[0])", KORB_FILE, __LINE__);
    if (UMath::IsNaN(mWheelSteer[1])) bAssertFail("!UMath::IsNaN(mWheelSteer[1])", KORB_FILE, __LINE__);
    if (UMath::IsNaN(truesteer)) bAssertFail("!UMath::IsNaN(truesteer)", KORB_FILE, __LINE__);
    if (UMath::IsNaN(right)) bAssertFail("!UMath::IsNaN(right)", KORB_FILE, __LINE__);
    if (UMath::IsNaN(left)) bAssertFail("!UMath::IsNaN(left)", KORB_FILE, __LINE__);
    DoWallSteer(state);
}

void SuspensionSimple::DoWallSteer(State& state)
{
    // The kick needs a wall contact from OnCollision, at least three wheels on the ground and some
    // throttle.
    if (mAgainstWall == 0.0f || mNumWheelsOnGround <= 2 || !(state.gas_input > 0.0f)) return;
    float dW = 0.125f * state.steer_input * state.gas_input;
    // Only a steer away from the wall's side gets the yaw kick.
    if (mAgainstWall * dW < 0.0f) return;
    // The squarer the contact, the stronger the kick: full steering and throttle give 0.125, and a
    // contact of 0.7 makes that 0.0875 about the car's up axis.
    dW *= std::fabs(mAgainstWall);
    mRB->SetAngularVelocity(Sum(state.angular_vel, Scaled(Row(state.matrix.v1), dW)));
}

// Steering comes first because it supplies the front wheels' headings. Each tyre then gets its
// compression, load and grip, and the forces are summed about the centre of gravity and handed to
// the body in one call.
void SuspensionSimple::DoWheelForces(State& state)
{
    UMath::Vector3 steerR{0.0f, 0.0f, 0.0f}, steerL{0.0f, 0.0f, 0.0f};
    DoSteering(state, steerR, steerL);
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        // The handbrake acts on the rear pair only, the foot brake on all four.
        if (i >= 2) mTires[i]->mEBrake = state.ebrake_input;
        mTires[i]->mBrake = state.brake_input;
    }

    float drag_reduction = 0.5f;
    // The catch-up value moves this from 0.23 at 0 to 0.5 at 1; a racer without a cheater
    // interface stays at 0.23.
    if (state.driver_class == DRIVER_RACER && state.driver_style != STYLE_DRAG)
        drag_reduction = 0.23f + 0.27f * (mCheater != nullptr ? mCheater->GetCatchupCheat() : 0.0f);

    const AxleSprings springs = ReadSprings(mSuspensionInfo);
    const float* const ride = springs.ride;
    const AxleDampers dampers = ReadDampers(mSuspensionInfo);
    Wheel* const wheels[MAX_TIRES] = {mTires[0], mTires[1], mTires[2], mTires[3]};
    float sway_force[MAX_TIRES];
    // Taken before the loop, so both tyres of an axle are compared by last step's compressions.
    SwayForces(springs, wheels, sway_force);

    const UMath::Vector3 forward = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const UMath::Vector3 steerDir[MAX_TIRES] = {steerL, steerR, forward, forward};
    const float blowout = state.mass * kGravity * mSuspensionInfo.SHOCK_BLOWOUT();
    IVehicle* vehicle = GetVehicle();
    // Without a vehicle the status is null, and each tyre then takes the unloaded branch below.
    GArcadeStatus* status = vehicle != nullptr ? &vehicle->GetArcadeStatus() : nullptr;
    const unsigned int wasOnGround = mNumWheelsOnGround;

    unsigned int loaded = 0;
    float maxDelta = 0.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        const int a = static_cast<int>(i / 2);
        tire.UpdatePosition(state.angular_vel, state.linear_vel, state.matrix, state.world_cog, state.time,
                            tire.mRadius, true, state.collider, 2.0f * state.dimension.y);
        const UMath::Vector3 normal{tire.mNormal.x, tire.mNormal.y, tire.mNormal.z};
        const UMath::Vector3 lateralNormal = Unit(Cross(normal, steerDir[i]));
        const float upness = UMath::Clamp(Dot(normal, up), 0.0f, 1.0f);

        const float newC = Compress(tire, upness, ride[a], springs.travel[a], maxDelta);

        if (newC > 1e-6f && upness > VehicleSystem::ENABLE_ROLL_STOPS_THRESHOLD && status != nullptr) {
            ++loaded;
            // tire.mCompression still holds last step's value here, which the damper needs for its
            // stroke speed; the new value is stored at the end of the pass.
            const float load =
                SpringLoad(springs, dampers, a, newC, tire.mCompression, state.time, sway_force[i], blowout);

            const float xspeed = Dot(tire.mVelocity, lateralNormal);
            const float lat_factor = state.gear == G_REVERSE ? 1.0f : mTractionModeVars[a];
            const float grip_scale = IsPowersliding() ? 1.0f : Axle(mTireInfo.GRIP_SCALE(), a);
            // The body's forward speed serves for both the tyre's own and the body's speed, so
            // turning does not give the inner and outer tyres different rolling speeds.
            float lateral = tire.UpdateLoaded(xspeed, state.local_vel.z, state.local_vel.z, load, state.time,
                                              drag_reduction, lat_factor, grip_scale,
                                              Axle(mTireInfo.STATIC_GRIP(), a), Axle(mTireInfo.DYNAMIC_GRIP(), a),
                                              *status);
            // Never more than a quarter of what would stop the sideways motion in one step.
            const float limit = std::fabs(state.mass * 0.25f * xspeed / state.time);
            // For a mass of 1600, a sideways speed of 2 and a step of 1/60 the limit is 48000.
            // With no sideways speed it is zero, so a resting car is not pushed sideways.
            lateral = UMath::Clamp(lateral, -limit, limit);
            const UMath::Vector3 along = Unit(Cross(lateralNormal, normal));
            // Grip acts in the plane of the ground, while the spring load pushes along the body's
            // own up axis.
            tire.mForce = Sum(Sum(Scaled(lateralNormal, lateral), Scaled(along, tire.mLongitudeForce)), Scaled(up, load));
        } else {
            tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
            tire.UpdateFree(state.time);
        }
        tire.mAirTime = newC == 0.0f ? tire.mAirTime + state.time : 0.0f;
        tire.mCompression = std::max(newC, 0.0f);
    }

    if (loaded > 0) {
        UMath::Vector3 force{0.0f, 0.0f, 0.0f}, torque{0.0f, 0.0f, 0.0f};
        const UMath::Vector3 position = Row(state.matrix.v3);
        for (unsigned int i = 0; i < MAX_TIRES; ++i) {
            Tire& tire = *mTires[i];
            UMath::Vector3 arm = tire.mLocalArm;
            // The wheel hangs a ride height below its arm and rises with compression; unloaded
            // tyres are placed here too, though their force adds nothing.
            arm.y += tire.mCompression - ride[i / 2];
            tire.mPosition = ToWorld(state.matrix, arm, true);
            const UMath::Vector3 r = Diff(Diff(tire.mPosition, state.world_cog), position);
            force = Sum(force, tire.mForce);
            torque = Sum(torque, Cross(r, tire.mForce));
        }
        // The yaw part of the torque is scaled by the tyres' yaw control.
        const float yaw = Dot(up, torque);
        // Only the part about the up axis changes: a yaw torque of 1000 with a control of 0.8 has
        // 200 taken off, while pitch and roll stay whole. A control of 1 changes nothing.
        torque = Sum(torque, Scaled(up, yaw * mTireInfo.YAW_CONTROL() - yaw));
        mRB->Resolve(force, torque);
    }

    // A tyre sank deeper than its travel: the body rises by the excess.
    if (maxDelta > 0.0f) {
        // The wheel positions were worked out before the lift, so they have to move with the body.
        for (Tire* tire : mTires) tire->mPosition.y += maxDelta;
        mRB->ModifyYPos(maxDelta);
    }

    // Landing halves the yaw rate.
    if (loaded > 0 && wasOnGround == 0) {
        UMath::Vector3 w = state.local_angular_vel;
        // Pitch and roll rates pass through unchanged; SuspensionRacer halves the roll rate as
        // well.
        w.y *= 0.5f;
        mRB->SetAngularVelocity(ToWorld(state.matrix, w, false));
    }
    mNumWheelsOnGround = loaded;
}

SuspensionSimple::AxleDampers SuspensionSimple::ReadDampers(const Attrib::Gen::chassis& chassis)
{
    AxleDampers d{};
    for (int a = 0; a < 2; ++a) {
        d.shock_ext[a] = LbPerInch(Axle(chassis.SHOCK_EXT_STIFFNESS(), a));
        d.valving[a] = Axle(chassis.SHOCK_VALVING(), a) * kMetresPerInch;
        // Stored as the exponent SpringLoad uses, so a tuning value of 0 becomes 1 and leaves the
        // damper linear.
        d.digression[a] = 1.0f - Axle(chassis.SHOCK_DIGRESSION(), a);
    }
    return d;
}

// Works only from its arguments, so the caller must pass the old compression before overwriting
// it, and a step time above zero.
float SuspensionSimple::SpringLoad(const AxleSprings& springs, const AxleDampers& dampers, int a, float newC,
                                   float oldC, float dT, float sway, float blowout)
{
    float rise = (newC - oldC) / dT;
    // Digressive damping: past the valving speed the damper firms up more slowly.
    const float valving = dampers.valving[a];
    if (valving > 1e-6f && dampers.digression[a] < 1.0f && std::fabs(rise) > valving) {
        // With a valving speed of 0.1, an exponent of 0.5 and a stroke of 0.9 the damper sees 0.1
        // * 9^0.5 = 0.3. The sign is put back afterwards because the power is taken of the size
        // alone.
        const float softened = valving * std::pow(std::fabs(rise) / valving, dampers.digression[a]);
        rise = rise < 0.0f ? -softened : softened;
    }
    const float springForce = newC * springs.spring[a] * (1.0f + newC * springs.progression[a]);
    float damper = rise * (rise > 0.0f ? springs.shock[a] : dampers.shock_ext[a]);
    // A stroke past the limit loses its damping entirely instead of being held at the limit.
    // Extension gives a negative force, so a positive limit does not affect it.
    if (damper > blowout) damper = 0.0f;
    // The floor keeps a fast extension or the anti-roll share from turning into a pull towards the
    // ground.
    return std::max(damper + springForce + sway, 0.0f);
}

SuspensionSimple::AxleSprings SuspensionSimple::ReadSprings(const Attrib::Gen::chassis& chassis)
{
    AxleSprings s{};
    for (int a = 0; a < 2; ++a) {
        s.shock[a] = LbPerInch(Axle(chassis.SHOCK_STIFFNESS(), a));
        s.spring[a] = LbPerInch(Axle(chassis.SPRING_RATE(), a));
        s.sway[a] = LbPerInch(Axle(chassis.SWAY_BAR(), a));
        s.travel[a] = Axle(chassis.TRAVEL(), a) * kMetresPerInch;
        s.ride[a] = Axle(chassis.RIDE_HEIGHT(), a) * kMetresPerInch;
        s.progression[a] = Axle(chassis.SPRING_PROGRESSION(), a);
    }
    return s;
}

// Expects four tyres in axle order and fills four entries. Each pair is equal and opposite, so the
// bar shifts load across an axle without adding any.
void SuspensionSimple::SwayForces(const AxleSprings& springs, Wheel* const* tires, float* out)
{
    out[0] = springs.sway[0] * (tires[0]->mCompression - tires[1]->mCompression);
    out[1] = -out[0];
    out[2] = springs.sway[1] * (tires[2]->mCompression - tires[3]->mCompression);
    out[3] = -out[2];
}

// maxDelta is only ever raised, so one variable started at zero collects the deepest excess over
// all the tyres.
float SuspensionSimple::Compress(const Wheel& tire, float upness, float ride, float travel, float& maxDelta)
{
    float newC = tire.mNormal.w + upness * ride;
    if (tire.mCompression == 0.0f) maxDelta = std::max(maxDelta, newC - travel);
    newC = std::max(newC, 0.0f);
    // At a travel of 0.2 a compression of 0.25 returns 0.2 and raises maxDelta to at least 0.05.
    if (newC > travel) {
        maxDelta = std::max(maxDelta, newC - travel);
        newC = travel;
    }
    return newC;
}
