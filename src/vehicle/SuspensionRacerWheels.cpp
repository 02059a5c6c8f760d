// The player's wheel step: springs, dampers and anti-roll bars at each
// corner, the tyres' forces, and their sum on the body.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "gameplay/GArcadeStatus.h"
#include "sim/Sim.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/GearboxTypes.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;
using RacerUnits::Axle;
using RacerUnits::kMetresPerInch;
using RacerUnits::LbPerInch;

namespace {

// Below this lean of the ground against the body's up axis the wheel does
// not carry the car (it rolls on its side).
constexpr float ENABLE_ROLL_STOPS_THRESHOLD = 0.2f;
using VehicleCommon::kGravity;

// The spring and damper tuning of one axle, in metres and newtons.
struct AxleSprings {
    // digression is kept as one minus the tuning value, so DamperForce can use it directly as an
    // exponent; 1 means a damper that stays linear.
    float shock, shock_ext, valving, digression, spring, sway, travel, rideheight, progression;
};

// Axle a is 0 for the front and 1 for the rear. ride_extra joins the tuned ride height before the
// conversion, so it has to be in inches as well.
AxleSprings SpringsOf(const Attrib::Gen::chassis& chassis, int a, float ride_extra)
{
    return AxleSprings{LbPerInch(Axle(chassis.SHOCK_STIFFNESS(), a)),
                       LbPerInch(Axle(chassis.SHOCK_EXT_STIFFNESS(), a)),
                       kMetresPerInch * Axle(chassis.SHOCK_VALVING(), a),
                       1.0f - Axle(chassis.SHOCK_DIGRESSION(), a),
                       LbPerInch(Axle(chassis.SPRING_RATE(), a)),
                       LbPerInch(Axle(chassis.SWAY_BAR(), a)),
                       kMetresPerInch * Axle(chassis.TRAVEL(), a),
                       kMetresPerInch * (ride_extra + Axle(chassis.RIDE_HEIGHT(), a)),
                       Axle(chassis.SPRING_PROGRESSION(), a)};
}

// The damper's force for the compression speed; a digressive valve softens
// fast strokes.
float DamperForce(const AxleSprings& s, float rise)
{
    // The first test keeps the division below away from zero, and an exponent of 1 or more skips
    // the softening altogether.
    if (s.valving > 1e-6f && s.digression < 1.0f && std::fabs(rise) > s.valving) {
        // The curve meets the linear one at the valving speed and flattens beyond it: with valving
        // 0.1, digression 0.5 and a stroke of 0.4 the result is 0.1 * 4^0.5 = 0.2.
        const float soft = s.valving * std::pow(std::fabs(rise) / s.valving, s.digression);
        rise = rise < 0.0f ? -soft : soft;
    }
    // A positive stroke is compression and uses the shock rate; extension uses its own rate and
    // gives a negative force.
    return rise * (rise > 0.0f ? s.shock : s.shock_ext);
}

}  // namespace

// One pass over the tyres works out each tyre's compression and force, a second sums them about
// the centre of gravity. The body is then lifted out of the ground if a tyre sank too far, and a
// landing is damped. The wheel count is written last because the landing test needs the previous
// step's value.
void SuspensionRacer::DoWheelForces(Suspension::State& state)
{
    UMath::Vector3 steerRight, steerLeft;
    DoSteering(state, steerRight, steerLeft);
    TuneWheelParams(state);
    const UMath::Vector3 forward = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    if ((state.flags & State::IS_STAGING) != 0) steerRight = steerLeft = forward;

    IVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return;
    GArcadeStatus& status = vehicle->GetArcadeStatus();
    const Physics::Tunings* tunings = vehicle->GetTunings();
    const float ride_extra = tunings != nullptr ? tunings->Value[3] : 0.0f;
    const AxleSprings axles[2] = {SpringsOf(mSuspensionInfo, 0, ride_extra), SpringsOf(mSuspensionInfo, 1, ride_extra)};

    // Anti-roll bars work on last step's compressions.
    float sway_force[MAX_TIRES];
    // The more compressed side is pushed up and the other side eased by the same amount: with a
    // rate of 10000 and compressions 0.05 and 0.02 the pair gets +300 and -300. This has to happen
    // before the loop, which overwrites the compressions one tyre at a time.
    sway_force[0] = axles[0].sway * (mTires[0]->mCompression - mTires[1]->mCompression);
    sway_force[1] = -sway_force[0];
    sway_force[2] = axles[1].sway * (mTires[2]->mCompression - mTires[3]->mCompression);
    sway_force[3] = -sway_force[2];
    const UMath::Vector3 headings[MAX_TIRES] = {steerLeft, steerRight, forward, forward};

    const float dT = state.time;
    const bool golden = status.HasGoldenTires() != 0.0f;
    // The limit is a multiple of the car's weight, so a heavier car withstands a harder stroke.
    const float blowout = kGravity * mSuspensionInfo.SHOCK_BLOWOUT() * state.mass;
    const float now = Sim::GetTime();
    float maxDelta = 0.0f;
    unsigned int onGround = 0;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        const int a = static_cast<int>(i / 2);
        const AxleSprings& s = axles[a];
        if (golden) tire.mSurfaceStick = 0.0f;
        tire.UpdatePosition(state.angular_vel, state.linear_vel, state.matrix, state.world_cog, dT, tire.mRadius, true,
                            state.collider, 2.0f * state.dimension.y);

        const UMath::Vector3 groundNormal = Row(tire.mNormal);
        const UMath::Vector3& forwardNormal = headings[i];
        const UMath::Vector3 lateralNormal = Unit(Cross(groundNormal, forwardNormal));
        const float upness = std::clamp(Dot(groundNormal, up), 0.0f, 1.0f);

        // A compression beyond the travel lifts the car instead.
        const float oldCompression = tire.mCompression;
        // With the ground value at -0.2, a ride height of 0.3 and level ground this gives 0.1. At
        // an upness of 0.5 it gives -0.05, which is cut to 0 and counts as airborne.
        float compression = tire.mNormal.w + upness * s.rideheight;
        if (oldCompression == 0.0f) maxDelta = std::max(maxDelta, compression - s.travel);
        compression = std::max(compression, 0.0f);
        if (compression > s.travel) {
            maxDelta = std::max(maxDelta, compression - s.travel);
            // With a travel of 0.15 a compression of 0.18 is held at 0.15, and the other 0.03 goes
            // into maxDelta for the lift at the end.
            compression = s.travel;
            tire.mBottomOutTime = now;
        }

        UMath::Vector3 force{0.0f, 0.0f, 0.0f};
        // A compressed tyre that fails the lean test gets no force and is not counted, yet it
        // still stores its compression and its air time stays at zero.
        if (compression > 0.0f && upness > ENABLE_ROLL_STOPS_THRESHOLD) {
            ++onGround;
            const float rise = (compression - oldCompression) / dT;
            // The spring stiffens as it is pressed: at 0.1 with a rate of 50000 and a progression
            // of 2 it gives 5000 * 1.2 = 6000.
            const float spring = compression * s.spring * (compression * s.progression + 1.0f);
            float damping = DamperForce(s, rise);
            // A damper pushed past its rating gives way for the step.
            if (damping > blowout) damping = 0.0f;
            // Extension damping and the anti-roll share can be negative; the floor at zero keeps
            // the suspension from pulling the car down.
            const float springForce = std::max(damping + spring + sway_force[i], 0.0f);
            const UMath::Vector3 vertical = Scaled(up, springForce);

            // A wheel tipped against the ground carries less of its load.
            const UMath::Vector3 h = Cross(Cross(forwardNormal, groundNormal), forwardNormal);
            // The dot product is one minus the squared cosine between heading and ground normal. A
            // cosine of 0 keeps the full load, 0.3 leaves 0.64 of it, and 0.5 reaches the floor of
            // 0.3. Only the tyre's grip sees this reduced load; the body still gets all of
            // springForce.
            const float load = std::max(4.0f * Dot(h, groundNormal) - 3.0f, 0.3f) * springForce;
            const float xspeed = Dot(tire.mVelocity, lateralNormal);
            const float zspeed = Dot(tire.mVelocity, forwardNormal);
            const float lat_factor = state.gear == G_REVERSE ? 1.0f : mTractionModeVars[i < 2 ? 0 : 1];
            const float grip_scale = IsPowersliding() ? 1.0f : Axle(mTireInfo.GRIP_SCALE(), a);
            float lateral = tire.UpdateLoaded(xspeed, zspeed, load, dT, state, lat_factor, mIsDoingSpinout,
                                              mTractionScale, grip_scale, Axle(mTireInfo.STATIC_GRIP(), a), status);
            // No more than stops a quarter of the car's sideways motion in one step.
            const float limit = std::fabs(0.25f * state.mass * xspeed / dT);
            // With a mass of 1600, a sideways speed of 2 and a step of 1/60 the limit is 48000.
            // Four tyres at that speed can at most cancel the slide, not reverse it.
            lateral = std::clamp(lateral, -limit, limit);
            force = Sum(Sum(Scaled(lateralNormal, lateral),
                            Scaled(Unit(Cross(lateralNormal, groundNormal)), tire.mLongitudeForce)),
                        vertical);
        } else {
            tire.UpdateFree(dT);
        }
        tire.mForce = force;
        tire.mAirTime = compression == 0.0f ? tire.mAirTime + dT : 0.0f;
        tire.mCompression = std::max(compression, 0.0f);
    }

    if (onGround > 0) {
        const UMath::Vector3 position = Row(state.matrix.v3);
        UMath::Vector3 totalForce{0.0f, 0.0f, 0.0f};
        UMath::Vector3 totalTorque{0.0f, 0.0f, 0.0f};
        for (unsigned int i = 0; i < MAX_TIRES; ++i) {
            Tire& tire = *mTires[i];
            UMath::Vector3 arm = tire.mLocalArm;
            // An unloaded wheel hangs a full ride height below its arm, and compression brings it
            // back up: 0.3 of ride height and 0.1 of compression leave it 0.2 below.
            arm.y += tire.mCompression - axles[i / 2].rideheight;
            tire.mPosition = ToWorld(state.matrix, arm, true);
            const UMath::Vector3 lever = Diff(Diff(tire.mPosition, position), state.world_cog);
            totalForce = Sum(totalForce, tire.mForce);
            totalTorque = Sum(totalTorque, Cross(lever, tire.mForce));
        }
        mRB->Resolve(totalForce, totalTorque);
    }

    // A single lift, the largest excess of the four, moves body and wheel positions together so
    // that they stay in line.
    if (maxDelta > 0.0f) {
        for (Tire* tire : mTires) tire->mPosition.y += maxDelta;
        mRB->ModifyYPos(maxDelta);
    }

    // Touching down takes half the yaw and roll out of the landing.
    if (onGround > 0 && mNumWheelsOnGround == 0) {
        UMath::Vector3 local = state.local_angular_vel;
        local.y *= 0.5f;
        local.z *= 0.5f;
        mRB->SetAngularVelocity(ToWorld(state.matrix, local, false));
    }
    mNumWheelsOnGround = onGround;
}
