// The trailer's tyre: a cornering curve over the slip angle, brakes on all
// four wheels, a handbrake that locks them, inside a friction circle.
#include <algorithm>
#include <cmath>

#include "core/umath/VU0.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionTrailer.h"
#include "vehicle/VehicleCommon.h"

using RacerUnits::Axle;
using RacerUnits::kNmPerFtLb;

namespace {

using VehicleCommon::kTwoPi;
constexpr float kBrakingTorque = 4.0f;
constexpr float kEBrakingTorque = 10.0f;

}  // namespace

void SuspensionTrailerTire::UpdateLoaded(float lat_vel, float fwd_vel, float load, float)
{
    const int a = mAxleIndex;
    mRoadSpeed = fwd_vel;
    mLateralSpeed = lat_vel;
    // With the load held at zero or above, an unloaded wheel gets no side force, and the friction
    // limit further down is then zero too, so its brake force is scaled away as well.
    mLoad = std::max(load, 0.0f);

    const float direction = Handling::BrakeDirection(mAV, fwd_vel);
    // Adds to whatever torque is already there; this method does not clear it.
    mAppliedTorque += direction * mBrake * kBrakingTorque * kNmPerFtLb * Axle(mBrakes->BRAKES(), a);
    mAppliedTorque += direction * mEBrake * kEBrakingTorque * kNmPerFtLb * mBrakes->EBRAKE();

    // The absolute forward speed lets the angle keep the sign of lat_vel in reverse too. The angle
    // is in turns, as the kTwoPi factor at the sine below needs.
    const float slip_angle = VU0_Atan2(lat_vel, std::fabs(fwd_vel));
    mLongitudeForce = mAppliedTorque / mRadius;
    mSlip = mAV * mRadius - fwd_vel;
    mLateralForce = mLoad * Axle(mSpecs->GRIP_SCALE(), a) * TrailerCorneringForce.GetValue(std::fabs(slip_angle));
    if (lat_vel > 0.0f) mLateralForce = -mLateralForce;

    if (mEBrake > 0.5f) {
        if (a == 1) mLateralForce *= 0.75f;
        mSlipping = true;
        mAV = 0.0f;
    } else {
        if (a == 1) mLateralForce *= 1.5f;
        mAV = fwd_vel / mRadius;
    }

    const float len = std::sqrt(mLateralForce * mLateralForce + mLongitudeForce * mLongitudeForce);
    // Past the static limit the force drops to the dynamic one. With a load of 4000, grips of 1.0
    // and 0.9 and a length of 5000, the scale is 3600 / 5000 = 0.72.
    if (len > mLoad * Axle(mSpecs->STATIC_GRIP(), a) && len > 0.001f) {
        const float scale = mLoad * Axle(mSpecs->DYNAMIC_GRIP(), a) / len;
        mLateralForce *= scale;
        mLongitudeForce *= scale;
    }
    if (std::fabs(fwd_vel) > 1.0f)
        mLongitudeForce -= 0.5f * mLateralForce * std::sin(kTwoPi * slip_angle);
    else
        mLateralForce *= std::min(std::fabs(lat_vel), 1.0f);

    // Even a light handbrake ends the step with a stopped wheel, replacing the rolling speed set
    // above.
    if (mEBrake > 0.0f) {
        mSlip = -fwd_vel;
        mAV = 0.0f;
    }
}
