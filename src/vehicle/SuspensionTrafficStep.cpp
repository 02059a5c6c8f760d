// The traffic car's step: the phase and view gates, fixed-angle steering,
// the drive torque and the springs, dampers and tyres under each wheel.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ITransmission.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionTraffic.h"
#include "vehicle/VehicleCommon.h"

using namespace Handling;

namespace {

using VehicleCommon::kTwoPi;
// On slopes the tyres keep at least this share of their load.
constexpr float kMinSlopeLoad = 0.3f;

}  // namespace

// Runs the step behind two gates, one for cars out of view and one that separates force steps from
// state-only steps. Sleep is checked on both kinds.
void SuspensionTraffic::OnTaskSimulate(float dT)
{
    // The phase advances before the view gate; otherwise a car out of view at phase 1 would return
    // here on every call.
    mUpdateNumber = (mUpdateNumber + 1) % 2;
    if (!InView() && mUpdateNumber == 1) return;
    if (mInput == nullptr || mRBComplex == nullptr || mRB == nullptr) return;

    // State and force steps alternate, each covering two steps of time.
    mUpdateToggle = 1 - mUpdateToggle;
    State& state = mTrafficState;
    ComputeState(2.0f * dT, state);
    // BeginFrame clears the torque that DoDriveForces adds to, and DoWheelForces then uses that
    // sum, so this order must hold.
    if (mUpdateToggle == 0) {
        for (Tire* tire : mTires) tire->BeginFrame();
        DoDriveForces(state);
        DoWheelForces(state);
    }
    if (DoSleep(state) == 1)
        for (Tire* tire : mTires) tire->Stop();
}

void SuspensionTraffic::DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left)
{
    mLastSteer = state.steer_input * mMaxSteering;
    // Full input at 45 degrees gives 45 / 360 of a turn, about 0.785 radians. Both front wheels
    // take the same heading.
    const float angle = mLastSteer / 360.0f * kTwoPi;
    right = ToWorld(state.matrix, UMath::Vector3{std::sin(angle), 0.0f, std::cos(angle)}, false);
    left = right;
}

void SuspensionTraffic::DoDriveForces(State&)
{
    if (mTransmission == nullptr) return;
    const float drive = mTransmission->GetDriveTorque();
    if (drive == 0.0f) return;
    // The split is the front axle's share, as the engine reads it.
    const float split = mDrivetrainInfo.TORQUE_SPLIT();
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        // This runs before the contacts are found, so it goes by the compression of the last
        // settling. A hanging wheel's share is dropped, not passed to the others.
        if (!(tire.mCompression > 0.0f)) continue;
        // A drive torque of 100 with a split of 0.4 gives each front wheel 20 and each rear wheel
        // 30.
        const float torque = drive * (i < 2 ? split : 1.0f - split);
        tire.mAppliedTorque += 0.5f * torque;
    }
}

float SuspensionTraffic::SlopeLoadShare(const UMath::Vector3& f, const UMath::Vector3& n)
{
    // For a unit f this is the part of n at right angles to f, so its dot with n is 1 on level
    // ground. If f and n have a dot of 0.3, it is 0.91 and the share is 0.64.
    const UMath::Vector3 g = Handling::Cross(Handling::Cross(f, n), f);
    return std::max(4.0f * Handling::Dot(g, n) - 3.0f, kMinSlopeLoad);
}

void SuspensionTraffic::DoWheelForces(State& state)
{
    UMath::Vector3 steerR{0.0f, 0.0f, 0.0f}, steerL{0.0f, 0.0f, 0.0f};
    DoSteering(state, steerR, steerL);
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        mTires[i]->mBrake = state.brake_input;
        // Only the rear wheels get the handbrake, so the fronts keep their grip and steering.
        if (i >= 2) mTires[i]->mEBrake = state.ebrake_input;
    }

    const Springing springing = ReadSpringing(state, false);
    const float* const ride = springing.springs.ride;
    const UMath::Vector3 forward = Row(state.matrix.v2);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const UMath::Vector3 steerDir[MAX_TIRES] = {steerL, steerR, forward, forward};
    const float T = state.time;

    unsigned int loaded = 0;
    float maxDelta = 0.0f;
    for (unsigned int i = 0; i < MAX_TIRES; ++i) {
        Tire& tire = *mTires[i];
        const UMath::Vector3& f = steerDir[i];
        const Contact c = Touch(i, state, f, springing, maxDelta);
        const UMath::Vector3& lateralNormal = c.lateralNormal;
        const float load = c.load, xspeed = c.xspeed;

        if (c.loaded) {
            ++loaded;
            const UMath::Vector3 vertical = Scaled(up, load);
            // The slope cuts only the load used for grip; the full load still holds the body up
            // through vertical.
            tire.UpdateLoaded(xspeed, c.zspeed, SlopeLoadShare(f, c.n) * load, T);
            // The limit is the force that stops a quarter of the mass sideways within one step, so
            // a tyre can't push the car past rest. A mass of 1600 at 0.5 m/s over 1/30 s gives
            // 6000.
            const float limit = std::fabs(state.mass * 0.25f * xspeed / T);
            const float lateral = UMath::Clamp(tire.mLateralForce, -limit, limit);
            const UMath::Vector3 along = Unit(Cross(lateralNormal, c.n));
            tire.mForce = Sum(Sum(Scaled(lateralNormal, lateral), Scaled(along, tire.mLongitudeForce)), vertical);
        } else {
            tire.mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
            tire.UpdateFree(T);
        }
        // Touch needs the old compression for the damper, so the new one is stored only after it.
        Settle(i, c.newC, T);
    }

    if (loaded > 0) {
        const UMath::Vector3 cg = ToWorld(state.matrix, state.cog, true);
        for (unsigned int i = 0; i < MAX_TIRES; ++i) {
            Tire& tire = *mTires[i];
            UMath::Vector3 arm = tire.mLocalArm;
            // At ride height the contact stays at the arm's own height; 0.05 more compression
            // moves it up by 0.05.
            arm.y += tire.mCompression - ride[i / 2];
            tire.mPosition = ToWorld(state.matrix, arm, true);
            UMath::Vector3 r = Diff(tire.mPosition, cg);
            // Halving the height of the lever halves the roll and pitch that the horizontal forces
            // cause.
            r.y *= 0.5f;
            mRB->Resolve(tire.mForce, Cross(r, tire.mForce));
        }
    }
    Lift(maxDelta);
    mNumWheelsOnGround = loaded;
}
