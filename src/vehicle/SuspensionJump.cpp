// In the air and landing: extra gravity, keeping the car level and pointed
// along the road while airborne, the landing's damping and camera shake, and
// the pull back towards the road over big jumps.
#include <cmath>

#include "camera/CameraShake.h"
#include "core/umath/UMath.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WWorldPos.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Gathers one force and one torque over the step and hands them to the body in a single Resolve at
// the end, while the damping goes to it directly through the two Apply methods. The number of
// wheels on the ground steers the flow: none lets the jump timer and altitudes grow, and the first
// contact opens the camera-shake window and arms the landing stabiliser. The landing test needs
// the previous step's mWheelsTouching and the flight's mJumpTopAltitude, so both are reset after
// it.
bool Tweak_DisableJumpStabilization = false;

using namespace Handling;

namespace {

constexpr unsigned int kLandingShakeKey = 0x4290e727;
constexpr short kLandingShakeSteps = 15;
constexpr float kLandingStabilizerTime = 0.2f;
constexpr float kJumpAssistMaxSpeed = 17.8812f;  // 40 mph

// Spin in rad/s comes first and damping second: 0.4 gets a mere 0.15, while 2.0 gets 5.
const bVector2 kJumpStabilizationPoints[] = {{0.0f, 0.0f}, {0.4f, 0.15f}, {2.0f, 5.0f}};
const Graph JumpStabilization(kJumpStabilizationPoints, 3);
const bVector2 kAirDampingPoints[] = {{0.0f, 0.0f}, {0.1f, 4.0f}, {10.0f, 20.0f}};
const Graph kAirDamping(kAirDampingPoints, 3);

UMath::Vector3 Componentwise(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return UMath::Vector3{a.x * b.x, a.y * b.y, a.z * b.z};
}
float Length(const UMath::Vector3& v) { return std::sqrt(Dot(v, v)); }

}  // namespace

void Suspension::DoJumpStabilizer(const State& state, const SimSurface& surf0, const SimSurface& surf1,
                                  const SimSurface& surf2, const SimSurface& surf3)
{
    if (mRBComplex == nullptr || mRB == nullptr || Tweak_DisableJumpStabilization) return;
    const float dt = state.time;
    const int n = GetNumWheelsOnGround();
    const UMath::Vector3 normal = mRBComplex->GetGroundNormal();
    const UMath::Vector3 position = Row(state.matrix.v3);
    const UMath::Vector3 right = Row(state.matrix.v0);
    const UMath::Vector3 up = Row(state.matrix.v1);
    const UMath::Vector3 forward = Row(state.matrix.v2);
    // Height above the ground plane under the car, measured along its normal.
    const ISimable* owner = GetIOwner();
    const WWorldPos* wpos = owner != nullptr ? &owner->GetWPos() : nullptr;
    // The vertical gap times normal.y is the distance at right angles to the plane: 10 m above a
    // 60-degree slope is 5 m. Without a valid face it is 0, which switches off the alignment and
    // the pull below.
    const float altitude =
        wpos != nullptr && wpos->FaceValid() ? (position.y - wpos->HeightAtPoint(position)) * normal.y : 0.0f;
    const float groundDot = Dot(up, normal);
    const IVehicle* vehicle = GetVehicle();
    const bool cop = vehicle != nullptr && vehicle->GetDriverClass() == DRIVER_COP;
    const bool player = IsPlayerCar();
    UMath::Vector3 force{0.0f, 0.0f, 0.0f};
    UMath::Vector3 torque{0.0f, 0.0f, 0.0f};
    bool apply = false;

    if (n == 0) {
        mJumpTime += dt;
        mJumpAltitude = VU0_floatmax(mJumpAltitude, altitude);
        mJumpTopAltitude = VU0_floatmax(mJumpTopAltitude, mJumpAltitude);
        const float g = mVehicleAttribs.JumpGravity() + (cop ? 1.0f : 0.0f);
        force.y -= state.mass * g;
        apply = true;
        // The strength is the share of landing time left, so 0.1 s of 0.2 gives 0.5. It acts for
        // one step when the car leaves the ground again during a landing, as the timer is cleared
        // further down.
        ApplyAngularVelocityDamping(state, kAirDamping, Length(state.local_angular_vel),
                                    mLandingStabilizerTime / kLandingStabilizerTime, false);
    } else {
        // A non-zero jump time marks the first step back on the ground, so it must be read before
        // the next line clears it.
        if (mJumpTime != 0.0f && player) mComputeLandingShake = kLandingShakeSteps;
        mJumpTime = mJumpAltitude = 0.0f;
    }

    // The shake waits for the strongest g-force of the touchdown, within 15 steps.
    if (mComputeLandingShake > 0) {
        const float g = mGForces.y;
        --mComputeLandingShake;
        const Attrib::Gen::camerashake shake(kLandingShakeKey, 0);
        // mLastLandingGForce is the previous step's value, so a drop means the peak has just
        // passed: with 2, 5 and 4 the shake starts at the third step and uses 5. The window's last
        // step takes what it has.
        if (mLastLandingGForce >= shake.LandingShakeMinG() && (mLastLandingGForce > g || mComputeLandingShake == 0)) {
            const float ratio = UMath::Ramp(mLastLandingGForce, shake.LandingShakeMinG(), shake.LandingShakeMaxG());
            // The record keeps the vertical amplitude first and the sideways one last.
            bVector3 amplitude(ratio * shake.Shake().z, 0.0f, ratio * shake.Shake().x);
            const IPlayer* p = owner != nullptr ? owner->GetPlayer() : nullptr;
            const int index = p != nullptr ? p->GetSettingsIndex() : -1;
            // A player without a settings slot has no camera to shake.
            if (index >= 0 && index < MAX_NUM_PLAYERS)
                ForceCameraShake(index, &amplitude, shake.Duration(), shake.Frequency(), 0.0f);
            mComputeLandingShake = 0;
        }
        mLastLandingGForce = mComputeLandingShake > 0 ? g : 0.0f;
    }

    if (n < 2 && up.y > 0.8f && !mRBComplex->IsInGroundContact()) {
        const float w = Length(state.local_angular_vel);
        // The speed ramp leaves a standing car alone and reaches full strength at 5 m/s.
        const float d = UMath::Ramp(state.speed, 0.0f, 5.0f) * JumpStabilization.GetValue(w);
        torque = Sum(torque, ToWorld(state.matrix, Scaled(Componentwise(state.local_angular_vel, state.inertia), -d), false));
        apply = true;
    }

    if (n == 0 && normal.y > 0.9f && up.y > 0.1f && groundDot > 0.8f && altitude > 1e-6f) {
        const float ar = 1.0f - UMath::Ramp(altitude, 0.0f, 15.0f);
        const float sr = UMath::Ramp(state.speed, 0.0f, 5.0f);
        const UMath::Vector3 ff = Unit(Cross(right, normal));
        float k = Dot(ff, forward);
        // 0.99 is the cosine of about 8 degrees. Closer than that the cross product is nearly zero
        // and gives no reliable axis.
        if (k < 0.99f) {
            torque = Sum(torque, Scaled(Unit(Cross(ff, forward)), 10.0f * ar * sr * state.inertia.x * (1.0f - k * k)));
            apply = true;
        }
        const UMath::Vector3 fr = Unit(Cross(normal, forward));
        k = Dot(fr, right);
        if (k < 0.99f) {
            // k - 1 is negative, so the torque turns the car's right axis back towards fr: k = 0.9
            // gives 10 times inertia.z before the altitude and speed factors.
            torque = Sum(torque, Scaled(Unit(Cross(fr, right)), (k - 1.0f) * ar * 100.0f * state.inertia.z * sr));
            apply = true;
        }
        if (mRoadNav.IsValid()) {
            const UMath::Vector3 tr = Unit(Cross(normal, mTrackDirection));
            // Crossing with up puts tf in the car's own floor plane, so the axis of the torque
            // lies along up and the correction is pure yaw.
            const UMath::Vector3 tf = Unit(Cross(tr, up));
            k = Dot(tf, forward);
            if (k < 0.99f) {
                torque = Sum(torque, Scaled(Unit(Cross(tf, forward)), (k - 1.0f) * ar * 20.0f * state.inertia.y * sr));
                apply = true;
            }
        }
    }

    // This step merely arms the timer; the damping starts on the next step with ground contact.
    if (n > 0 && mWheelsTouching == 0 && mLandingStabilizerTime == 0.0f && mJumpTopAltitude > 0.0f) {
        mLandingStabilizerTime = kLandingStabilizerTime;
    } else if (n == 0) {
        mLandingStabilizerTime = 0.0f;
    } else if (mLandingStabilizerTime > 0.0f) {
        // Just landed: only the landing's damping acts this step.
        mLandingStabilizerTime = VU0_floatmax(0.0f, mLandingStabilizerTime - dt);
        const float f = mLandingStabilizerTime / kLandingStabilizerTime;
        const Attrib::Gen::pvehicle& v = mVehicleAttribs;
        const DampingCurve ang(v.LandingAngVelDamping(0), v.LandingAngVelDamping(1), v.LandingAngVelDamping(2),
                               v.LandingAngVelDamping(3), v.LandingAngVelDamping(4));
        ApplyAngularVelocityDamping(state, ang.graph, LengthXZ(state.local_angular_vel), f * ang.intensity, false);
        const DampingCurve lin(v.LandingColUpLinDamping(0), v.LandingColUpLinDamping(1), v.LandingColUpLinDamping(2),
                               v.LandingColUpLinDamping(3), v.LandingColUpLinDamping(4));
        ApplyLinearVelocityDamping(state, lin.graph, std::fabs(mRB->GetLinearVelocity().y), f * lin.intensity, true);
        apply = false;
    }
    if (n > 0) mJumpTopAltitude = 0.0f;
    mWheelsTouching = n;

    const float assist = surf0.JUMP_ASSIST() + surf1.JUMP_ASSIST() + surf2.JUMP_ASSIST() + surf3.JUMP_ASSIST();
    const bool anyAssist = surf0.JUMP_ASSIST() > 0.0f || surf1.JUMP_ASSIST() > 0.0f || surf2.JUMP_ASSIST() > 0.0f ||
                           surf3.JUMP_ASSIST() > 0.0f;
    // An all-zero centre counts as not known.
    const bool hasCentre = mTrackCenterPosition.x != 0.0f || mTrackCenterPosition.y != 0.0f || mTrackCenterPosition.z != 0.0f;
    if (anyAssist && n == 0 && hasCentre && altitude > 3.0f) {
        // At half of 40 mph and 13 m up, both ramps give 0.5, so an assist sum of 1 pulls with 7.5
        // m/s².
        const float pull = UMath::Ramp(state.speed, 0.0f, kJumpAssistMaxSpeed) * UMath::Ramp(altitude - 3.0f, 0.0f, 20.0f) *
                           assist * 30.0f * state.mass;
        force = Sum(force, Scaled(Unit(Diff(mTrackCenterPosition, position)), pull));
        apply = true;
    }
    if (apply) mRB->Resolve(force, torque);
}
