// The traffic car's tyre: grip in proportion to the sideways speed up to
// 1 m/s, brakes, and a handbrake that stops the wheel and slides the tyre.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionTraffic.h"
#include "vehicle/VehicleCommon.h"

using RacerUnits::Axle;
using RacerUnits::kNmPerFtLb;

namespace {

// Turns a tyre's ground speeds, load and torque into sideways and lengthwise forces. The wheel's
// spin is set from the road speed and the handbrake, not built up from torque. A load of zero left
// by UpdateFree is what tells the next UpdateLoaded that the tyre has just touched down.
constexpr float BrakingTorque = 4.0f;
constexpr float EBrakingTorque = 10.0f;
using VehicleCommon::kTwoPi;

}  // namespace

SuspensionTrafficTire::SuspensionTrafficTire(float radius, int index, const Attrib::Gen::tires* specs,
                                             const Attrib::Gen::brakes* brakes)
    : LightTire(radius, index, specs, brakes), mSlipAngle(0.0f)
{
}

void SuspensionTrafficTire::UpdateFree(float dT)
{
    LightTire::UpdateFree(dT);
    mSlipAngle = 0.0f;
}

void SuspensionTrafficTire::Stop() { mAV = mSlip = mRoadSpeed = mSlipAngle = 0.0f; }

void SuspensionTrafficTire::UpdateLoaded(float lat_vel, float fwd_vel, float load, float)
{
    if (mLoad <= 0.0f) mAV = fwd_vel / mRadius;  // touch-down: the wheel takes the road's speed
    mRoadSpeed = fwd_vel;
    mLateralSpeed = lat_vel;
    mLoad = std::max(load, 0.0f);

    const float direction = Handling::BrakeDirection(mAV, fwd_vel);
    if (mBrake > 0.0f)
        mAppliedTorque += direction * mBrake * BrakingTorque * kNmPerFtLb * Axle(mBrakes->BRAKES(), mAxleIndex);
    if (mEBrake > 0.0f) mAppliedTorque += direction * mEBrake * EBrakingTorque * kNmPerFtLb * mBrakes->EBRAKE();

    // The absolute forward speed keeps the angle within a quarter turn either way, in reverse too;
    // equal speeds give 0.125 turns.
    mSlipAngle = VU0_Atan2(lat_vel, std::fabs(fwd_vel));
    const float slip_speed = mAV * mRadius - fwd_vel;
    mSlip = mEBrake > 0.0f && std::fabs(fwd_vel) > 1.0f ? slip_speed : 0.0f;
    const float skid_speed = std::sqrt(lat_vel * lat_vel + slip_speed * slip_speed);
    const float grip = Axle(mSpecs->GRIP_SCALE(), mAxleIndex);

    // In a handbrake slide the force opposes the motion and replaces the torque's force.
    if (mEBrake > 0.5f && skid_speed > 1.0f) {
        mSlipping = true;
        mLongitudeForce = 2.0f * -fwd_vel * mLoad * grip / skid_speed;
    } else {
        mLongitudeForce = mAppliedTorque / mRadius;
    }
    mLateralForce = 2.0f * -lat_vel * mLoad * grip;
    // Beyond 1 m/s of skid the force stops growing with speed: 3 sideways and 4 of slip give 1.2
    // times load and grip.
    if (skid_speed > 1.0f) mLateralForce /= skid_speed;
    // Near standstill the sideways force is scaled by the sideways speed once more, so it fades
    // out smoothly.
    if (std::fabs(fwd_vel) > 1.0f)
        mLongitudeForce -= 0.5f * mLateralForce * std::sin(kTwoPi * mSlipAngle);
    else
        mLateralForce *= std::min(std::fabs(lat_vel), 1.0f);

    mAV = (1.0f - mEBrake) * fwd_vel / mRadius;  // a full handbrake stops the wheel
}
