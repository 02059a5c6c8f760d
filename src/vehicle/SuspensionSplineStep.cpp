// The scene-driven car's step: the scene's controls written for the engine
// and effects, steering from the sideways drift, and springs that hold the
// body up and tilt it without moving it along the ground.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "sim/interfaces/IInput.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionSpline.h"
#include "vehicle/SuspensionTraffic.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;
using RacerUnits::Axle;

namespace {

using VehicleCommon::kTwoPi;

}  // namespace

// The snapshot goes into mSplineState, while Suspension::OnTaskSimulate at the end of this step
// takes its own into mState. The controls written here come after the first snapshot and before
// the second, so the common step sees this step's gas and brakes and mSplineState still holds the
// earlier ones.
void SuspensionSpline::OnTaskSimulate(float dT)
{
    if (mInput == nullptr || mRBComplex == nullptr || mRB == nullptr) return;
    // This has to precede ComputeState, which copies the centre of gravity from the body into the
    // snapshot that the wheel forces take their torque arms from.
    SetCOG(0.0f, 0.0f);
    State& state = mSplineState;
    ComputeState(dT, state);

    // A split of 0 drives the rear axle only, 1 the front only, and 0.4 both. A wheel on an
    // undriven axle is not written here, so its mBurnout keeps the value it had.
    const float split = mDrivetrainInfo.TORQUE_SPLIT();
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
        tire.mLoad = 0.0f;
        const bool front = i < 2;
        tire.mLocked = front ? mBrakeLockFront : mBrakeLockRear;
        if (IsDriven(split, front)) tire.mBurnout = mBurnout;
    }

    // Any burnout gives full gas, otherwise the pedal rests at half. Locks on both axles show as
    // the foot brake and a rear lock alone as the handbrake. A front lock alone sets neither
    // control, though the front tyres are still locked through mLocked.
    mInput->SetControlGas(mBurnout != 0.0f ? 1.0f : 0.5f);
    const bool both = mBrakeLockFront && mBrakeLockRear;
    mInput->SetControlBrake(both ? 1.0f : 0.0f);
    mInput->SetControlHandBrake(!both && mBrakeLockRear ? 1.0f : 0.0f);

    DoWheelForces(state);
    for (Tire* tire : mTires) tire->UpdateTime(dT);
    // Air time is judged after DoWheelForces, which has just written the number of loaded wheels,
    // so a landing clears it in the same step.
    mTimeInAir = GetNumWheelsOnGround() > 0 ? 0.0f : mTimeInAir + dT;
    if (gNIS_AeroDynamics > 0.0f)
        DoAerodynamics(state, 0.0f, gNIS_AeroDynamics, mTires[0]->mLocalArm.z, mTires[2]->mLocalArm.z, nullptr);
    Suspension::OnTaskSimulate(dT);
}

void SuspensionSpline::DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left)
{
    // The wheels point along the car's sideways drift, less so at speed.
    float steering = 0.0f;
    // At 1 m/s or less the drift direction is mostly noise, so the wheels' own share of the
    // steering stays at zero.
    if (state.speed > 1.0f) {
        steering = VU0_Atan2(state.local_vel.x, std::fabs(state.local_vel.z));
        if (state.local_vel.z < 0.0f) steering = -steering;
    }
    // The share is whole at rest, 0.6 at 25 m/s and 0.2 at 50 m/s.
    steering *= 1.0f - 0.8f * std::fabs(state.local_vel.z / 50.0f);
    // The weight blends drift and scene: with weight 0.25, a drift of 0.04 turns and a scene value
    // of 0.08 give 0.05. The clamp comes last, so the scene cannot turn the wheels past the car's
    // limit either.
    mSteering = UMath::Clamp((1.0f - mNISSteeringWeight) * steering + mNISSteeringWeight * mNISSteering,
                             -mMaxSteering, mMaxSteering);
    const float angle = kTwoPi * mSteering;
    right = ToWorld(state.matrix, UMath::Vector3{std::sin(angle), 0.0f, std::cos(angle)}, false);
    left = right;
}

void SuspensionSpline::DoWheelForces(State& state)
{
    UMath::Vector3 steerR{0.0f, 0.0f, 0.0f}, steerL{0.0f, 0.0f, 0.0f};
    DoSteering(state, steerR, steerL);

    const Springing springing = ReadSpringing(state, true);
    const UMath::Vector3 forward = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const UMath::Vector3 steerDir[MAX_TIRES] = {steerL, steerR, forward, forward};
    // Torques are taken about the centre of gravity in world space, the same space as the tyre
    // positions below.
    const UMath::Vector3 cg = ToWorld(state.matrix, state.cog, true);
    const float T = state.time;

    UMath::Vector3 force{0.0f, 0.0f, 0.0f}, torque{0.0f, 0.0f, 0.0f};
    unsigned int loaded = 0;
    float maxDelta = 0.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        // Wheels 0 and 1 form axle 0, wheels 2 and 3 axle 1.
        const int a = static_cast<int>(i / 2);
        const UMath::Vector3& f = steerDir[i];
        const Contact c = Touch(i, state, f, springing, maxDelta);

        if (c.loaded) {
            ++loaded;
            const UMath::Vector3 vertical = Scaled(up, c.load);
            const float L = SuspensionTraffic::SlopeLoadShare(f, c.n) * c.load;
            const float xspeed = c.xspeed, zspeed = c.zspeed;
            // The speeds held by the tyre are read before UpdateLoaded is given the new ones, so
            // the difference is a change of motion. Dividing by T needs a step longer than zero.
            const UMath::Vector3 accel{(xspeed - tire.mLateralSpeed) / T, 0.0f, (zspeed - tire.mRoadSpeed) / T};
            tire.UpdateLoaded(xspeed, zspeed, L, T);

            // The tyre pushes back the quarter car's change of motion, within its grip.
            const UMath::Vector3 af = Scaled(accel, 0.25f * state.mass);
            UMath::Vector3 lateral = Sum(Scaled(c.lateralNormal, -af.x), Scaled(f, af.z));
            const float length = std::sqrt(Dot(lateral, lateral));
            // Past the static limit the push drops to the dynamic one and keeps its direction.
            // With L at 4000, static grip 1 and dynamic grip 0.8, a push of 5000 comes out as
            // 3200.
            if (length > Axle(mTireInfo.STATIC_GRIP(), a) * L)
                lateral = Scaled(lateral, Axle(mTireInfo.DYNAMIC_GRIP(), a) * L / length);
            const UMath::Vector3 tireForce = Sum(lateral, vertical);

            UMath::Vector3 arm = tire.mLocalArm;
            arm.y += tire.mCompression - springing.springs.ride[a];
            tire.mPosition = ToWorld(state.matrix, arm, true);
            // The torque uses the whole tyre force, but the sum below takes only the vertical
            // part. That is how cornering and braking lean the body without shifting it.
            torque = Sum(torque, Cross(Diff(tire.mPosition, cg), tireForce));
            force = Sum(force, vertical);
        } else {
            tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
            tire.UpdateFree(T);
        }
        Settle(i, c.newC, T);
    }

    if (loaded > 0) {
        // The tyres only hold the body up and pitch or roll it: no yaw and
        // no push along the ground, which the scene owns.
        mRB->ConvertWorldToLocal(force, false);
        // Both vectors are turned into the car's axes before parts are removed, so what remains is
        // lift along the car's own up and torque about its pitch and roll axes, even when the body
        // is tilted.
        mRB->ConvertWorldToLocal(torque, false);
        torque.y = 0.0f;
        force.x = force.z = 0.0f;
        mRB->ConvertLocalToWorld(force, false);
        mRB->ConvertLocalToWorld(torque, false);
        mRB->Resolve(force, torque);
    }
    Lift(maxDelta);
    // The count outlives the step: the next SetCOG and ComputeState read the wheels on the ground
    // before new contacts are found.
    mNumWheelsOnGround = loaded;
}
