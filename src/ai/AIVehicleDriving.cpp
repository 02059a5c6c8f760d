// The base driver's controls: on/off steering towards the drive target,
// gas and brake towards the desired speed, reverse manoeuvres and NOS.
#include <algorithm>
#include <cmath>

#include "ai/AIVehicle.h"
#include "attrib/gen/AttribGen.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/GearboxTypes.h"

using AI::Math::FlatUnit;

// Turns the drive target, drive speed and drive flags into steering, pedals, gear and NOS.
// OnSteering and OnReverse leave mSteeringBehind and mReversingSpeed for OnGasBrake, which makes a
// handbrake turn when the first is set and the second is not; OnSteering in turn reads the
// handbrake. Without its flag OnSteering still centres the wheel, while OnGasBrake leaves the
// pedals as they were. A running reverse override holds off OnReverse's own choice of gear.
bool AIVehicle::TransmissionReversing() const { return mITransmission != nullptr && mITransmission->IsReversing(); }

void AIVehicle::Shift(int gear)
{
    if (mITransmission != nullptr) mITransmission->Shift(static_cast<GearID>(gear));
}

// The gain grows with slip and shrinks with the grip under wheel 0: a slip angle of 0.5 with the
// correction on gives 1 + 2 * 0.5 * 0.9 = 1.9, and a grip of 0.5 doubles it to 3.8. Rolling
// backwards gives 0, not 1, which cancels the scaled steering in OnSteering.
float AIVehicle::GetOverSteerCorrection(float) const
{
    const IVehicle* vehicle = GetVehicle();
    if (mISuspension == nullptr || vehicle == nullptr || vehicle->GetSpeed() < 0.0f) return 0.0f;
    float k = 1.0f + 2.0f * std::fabs(vehicle->GetSlipAngle()) * (mOverSteerCorrection ? 0.9f : 0.1f);
    const float grip = mISuspension->GetWheelRoadSurface(0, false).LATERAL_GRIP();
    if (grip > 0.0f) k /= grip;
    return k;
}

void AIVehicle::OnSteering(float)
{
    SetControlSteering(0.0f);
    if ((mDriveFlags & kDriveSteer) == 0 || mCollisionBody == nullptr) return;
    if (mDriveSpeed == 0.0f && HorizontalSpeed() < 1.0f) return;

    // Traffic looks at its navigator again on every other control step.
    if (IsDriver(DRIVER_TRAFFIC) && (mControlUpdate & 2) != 0 && mDriveToNav != nullptr) {
        mDriveToNav->UpdateOccludedPosition(true, false, nullptr);
        mDest = mDriveToNav->IsOccluded() ? mDriveToNav->fOccludedPosition : mDriveToNav->fPosition;
    }

    const UMath::Vector3& position = GetPosition();
    const UMath::Vector3 d = FlatUnit({mDest.x - position.x, 0.0f, mDest.z - position.z});
    const UMath::Vector3 f = FlatForward();
    const float s = std::clamp(f.z * d.x - f.x * d.z, -1.0f, 1.0f);  // (f x d).y
    // The clamp above keeps this index between 1 and 255, with 128 for s = 0; s = 0.5 gives 63 +
    // 128 = 191.
    const float angle = asin_lut[static_cast<int>(s * 127.0f) + 128];
    const float k = GetOverSteerCorrection(angle);

    mSteeringBehind = false;
    float steer;
    // Backing up swings the nose the other way, hence the changed sign. This case comes first, so
    // a car in reverse does not start a handbrake turn.
    if (TransmissionReversing()) {
        steer = -angle;
    } else if (d.x * f.x + d.z * f.z < -0.2f) {
        // Target behind: full lock and a handbrake turn.
        steer = angle < 0.0f ? -1.0f : 1.0f;
        mSteeringBehind = true;
    } else {
        steer = GetControlHandBrake() == 0.0f ? angle * k : angle;
    }
    SetControlSteering(std::clamp(steer, -1.0f, 1.0f));
}

void AIVehicle::OnGasBrake(float)
{
    if ((mDriveFlags & kDriveGasBrake) == 0) return;
    SetControlGas(0.0f);
    SetControlBrake(0.0f);
    SetControlHandBrake(0.0f);

    const bool reversing = TransmissionReversing();
    if (IsDriver(DRIVER_TRAFFIC) && mITransmission != nullptr && mITransmission->GetGear() == G_NEUTRAL)
        Shift(reversing ? G_REVERSE : G_FIRST);

    const IVehicle* vehicle = GetVehicle();
    const float speed = vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
    const float desired = mDriveSpeed;
    if (!mReversingSpeed && mSteeringBehind) {
        SetControlGas(1.0f);
        SetControlHandBrake(1.0f);
        return;
    }
    if (desired < 0.5f) {
        SetControlBrake(1.0f);
        return;
    }
    // Speed is signed: a car in reverse gear that still rolls forward faster than 1 brakes before
    // gas pushes it back.
    if (reversing) {
        if (speed > 1.0f) SetControlBrake(1.0f);
        else SetControlGas(1.0f);
        return;
    }
    // Rolling backwards in a forward gear is braked off first. Otherwise, wanting 20, a speed of
    // 22 coasts and 23 brakes; wanting 4, even 4.5 brakes.
    if (speed < -1.0f) {
        SetControlBrake(1.0f);
    } else if (desired < speed) {
        // Coast through small excesses; brake hard ones and near-stops.
        if (speed - desired > 2.5f || desired < 5.0f) SetControlBrake(1.0f);
    } else {
        SetControlGas(1.0f);
    }
}

void AIVehicle::OnReverse(float)
{
    if ((mDriveFlags & kDriveReverse) == 0 || GetReverseOverride() != 0.0f || mITransmission == nullptr ||
        mCollisionBody == nullptr)
        return;
    const bool reversing = mITransmission->IsReversing();
    const IVehicle* vehicle = GetVehicle();
    if (!reversing && vehicle != nullptr && vehicle->GetSpeed() >= 15.0f) {
        mReversingSpeed = false;
        return;
    }
    // Holds for a car slower than 15 or already in reverse, and keeps OnGasBrake from the
    // handbrake turn at such speeds.
    mReversingSpeed = true;
    const UMath::Vector3& position = GetPosition();
    UMath::Vector3 to{mDest.x - position.x, mDest.y - position.y, mDest.z - position.z};
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // With the target exactly at the car the vector stays zero, h is 0 and the gear is kept.
    if (length > 0.0f) to = {to.x / length, to.y / length, to.z / length};
    const UMath::Vector3& f = mCollisionBody->GetForwardVector();
    const float h = f.x * to.x + f.y * to.y + f.z * to.z;
    // The gap between the two limits stops the gearbox from hunting: reverse needs the target more
    // than about 135 degrees off the nose, first gear needs it within 90, and in between the gear
    // stays.
    if (reversing && h > 0.0f) Shift(G_FIRST);
    else if (!reversing && h < -0.707f) Shift(G_REVERSE);
}

// Flips the direction of travel for a while. The time must be above zero, because
// UpdateReverseOverride ignores a timer that is not running and would not end the manoeuvre.
void AIVehicle::SetReverseOverride(float time)
{
    if (mITransmission == nullptr) return;
    mReverseOverrideTimer = time;
    Shift(mITransmission->IsReversing() ? G_FIRST : G_REVERSE);
}

void AIVehicle::UpdateReverseOverride(float dt)
{
    if (mReverseOverrideTimer <= 0.0f) return;
    mReverseOverrideTimer -= dt;
    if (mReverseOverrideTimer > 0.0f) return;
    mReverseOverrideTimer = 0.0f;
    mSteeringBehind = false;
    // An override that began in reverse is already in a forward gear, so only the other kind
    // shifts here.
    if (TransmissionReversing()) Shift(G_FIRST);
}

void AIVehicle::ClearReverseOverride()
{
    mReverseOverrideTimer = 0.0f;
    mReversingSpeed = false;
    mSteeringBehind = false;
}

void AIVehicle::DoNOS(bool force)
{
    // While the plain NOS is on the lower thresholds apply.
    const bool on = GetControlNOS();
    const IVehicle* vehicle = GetVehicle();
    const float speed = vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
    const float desired = mDriveSpeed;
    bool want = true;
    // With NOS off, wanting 50 at a speed of 30 passes, but at 35 the gap of 15 is too small; with
    // it on, 15 is plenty. Force skips these limits but not the direction test below.
    if (!force) {
        want = desired > (on ? 25.000002f : 33.333336f) && speed > (on ? 13.888889f : 22.222223f) &&
               desired - speed > (on ? 2.7777779f : 16.666668f);
    }
    ISimable* owner = GetIOwner();
    const IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (want && body != nullptr && vehicle != nullptr) {
        const UMath::Vector3& p = vehicle->GetPosition();
        const UMath::Vector3 t{mDest.x - p.x, mDest.y - p.y, mDest.z - p.z};
        const UMath::Vector3& v = body->GetLinearVelocity();
        // Scaling the limit by speed and length avoids normalising: 0.95 allows about 18 degrees
        // off the target, 0.8 about 37. A standing car compares 0 with 0 and gets no NOS.
        const float length = std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
        // Only when the car already moves towards the target.
        want = t.x * v.x + t.y * v.y + t.z * v.z > speed * length * (on ? 0.8f : 0.95f);
    } else {
        want = false;
    }
    SetControlPowerslideNOS(want);
}
