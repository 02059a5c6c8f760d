// The AI car's tyre: slip-angle grip up to 12 degrees, a handbrake slide,
// a friction circle that widens under braking, and the wheel's own spin.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "gameplay/GArcadeStatus.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/SuspensionSimple.h"
#include "vehicle/VehicleCommon.h"

using RacerUnits::Axle;
using RacerUnits::kNmPerFtLb;

// Used only by UpdateFree, for a wheel off the ground. UpdateLoaded divides by kLoadedWheelInertia
// instead, so changing this variable leaves a loaded wheel's spin as it was.
float WheelMomentOfInertia = 10.0f;

namespace {

constexpr float kLoadedWheelInertia = 10.0f;
constexpr float kBrakeTorqueScale = 10.0f;
constexpr float kFullGripSlipAngle = 0.0333334f;  // 12 degrees in turns
constexpr float kLateralGrip = 1.54f;
using VehicleCommon::kTwoPi;

}  // namespace

// The radius is held to at least 0.1 because it divides in nearly every formula below. Wheels 0
// and 1 get axle 0, wheels 2 and 3 axle 1, the only axle the handbrake locks.
SuspensionSimple::Tire::Tire(float radius, int index, const Attrib::Gen::tires* specs,
                             const Attrib::Gen::brakes* brakes)
    : Wheel(kDynamicSurfaces),
      mRadius(std::max(radius, 0.1f)),
      mBrake(0.0f),
      mEBrake(0.0f),
      mAV(0.0f),
      mLoad(0.0f),
      mLateralForce(0.0f),
      mLongitudeForce(0.0f),
      mAppliedTorque(0.0f),
      mTractionBoost(1.0f),
      mSlip(0.0f),
      mLateralSpeed(0.0f),
      mWheelIndex(index),
      mRoadSpeed(0.0f),
      mSpecs(specs),
      mBrakes(brakes),
      mSlipAngle(0.0f),
      mAxleIndex(index / 2),
      mTraction(0.0f),
      mBrakeLocked(false),
      mAllowSlip(false),
      mLastTorque(0.0f),
      mAngularAcc(0.0f),
      mMaxSlip(0.5f),
      mGripBoost(1.0f)
{
}

// Must run before the frame's torque is applied and before UpdateFree or UpdateLoaded.
// UpdateLoaded adds the brake torque to mAppliedTorque, so without the clearing here torque would
// pile up from frame to frame. Brakes, spin and load carry over.
void SuspensionSimple::Tire::BeginFrame(float max_slip, float grip_boost, float traction_boost)
{
    mMaxSlip = max_slip;
    mGripBoost = grip_boost;
    mTractionBoost = traction_boost;
    mAppliedTorque = 0.0f;
    mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mLateralForce = mLongitudeForce = 0.0f;
    // Slip lasts one frame: it has to be allowed again after this call, or the wheel is treated as
    // rolling exactly with the road.
    mAllowSlip = false;
}

const SimSurface& SuspensionSimple::Tire::GripSurface(const GArcadeStatus& status)
{
    return status.HasGoldenTires() != 0.0f ? GetDefaultSurface() : mSurface;
}

// Spins an airborne wheel by its torque alone: 100 of torque over an inertia of 10 for 0.02 s adds
// 0.2 to mAV.
void SuspensionSimple::Tire::UpdateFree(float dT)
{
    // The zero load is also the mark by which the next UpdateLoaded recognises a touch-down.
    mTraction = mLoad = mSlip = mSlipAngle = 0.0f;
    mBrakeLocked = mEBrake > 0.0f && mAxleIndex == 1;
    if (mBrakeLocked)
        mAV = 0.0f;
    else
        mAV += mAppliedTorque / WheelMomentOfInertia * dT;
    mLateralForce = mLongitudeForce = mLastTorque = mAngularAcc = 0.0f;
}

// Returns the lateral force and leaves the longitudinal one in mLongitudeForce. The steps build on
// each other: brake torque, slip, raw forces, friction circle, surface grip, and last the new
// wheel spin. dT and grip_scale are divisors and must not be zero.
float SuspensionSimple::Tire::UpdateLoaded(float lat_vel, float fwd_vel, float body_speed, float load, float dT,
                                           float drag_reduction, float lat_factor, float grip_scale,
                                           float static_grip, float dynamic_grip, GArcadeStatus& vehicleArcadeStatus)
{
    // Touch-down: the wheel picks up the road speed at once, unless locked.
    if (mLoad <= 0.0f && !mBrakeLocked) mAV = fwd_vel / mRadius;

    // Has to be taken before mRoadSpeed is overwritten, as it still holds the speed of the last
    // loaded update.
    const float forward_acc = (fwd_vel - mRoadSpeed) / dT;
    mRoadSpeed = fwd_vel;
    mLateralSpeed = lat_vel;
    mLoad = std::max(load, 0.0f);
    mTraction = 1.0f;
    mBrakeLocked = mEBrake > 0.0f && mAxleIndex == 1;

    const bool braking = mBrake + mEBrake > 0.0f;
    if (braking) {
        if (std::fabs(fwd_vel) < 1.0f) {
            // Nearly stopped: a holding torque in proportion to the speed left,
            // so the car comes to rest without winding the wheel backwards.
            mAppliedTorque += -(mBrake + mEBrake) * load * fwd_vel / mRadius;
        } else {
            float total = kBrakeTorqueScale * kNmPerFtLb *
                          (mBrake * Axle(mBrakes->BRAKES(), mAxleIndex) + mEBrake * mBrakes->EBRAKE());
            // The brake torque works against the wheel's present rotation, so a forward-turning
            // wheel gets a negative one.
            if (mAV > 0.0f) total = -total;
            mAppliedTorque += total;
        }
    }

    // The absolute forward speed gives reversing the same angle as driving ahead; the sign comes
    // from lat_vel alone. Sideways 10 with forward 10 gives 0.125 turns.
    mSlipAngle = VU0_Atan2(lat_vel, std::fabs(fwd_vel));
    mSlip = mBrakeLocked || mAllowSlip ? mAV * mRadius - fwd_vel : 0.0f;

    bool is_slipping = false;
    float slip_ratio = 1.0f;
    // With a limit of 0.5, a slip of 2 gives a ratio of 0.25. The same ratio later weighs how far
    // the wheel's spin follows the road.
    if (mAllowSlip && std::fabs(mSlip) > mMaxSlip) {
        slip_ratio = mMaxSlip / std::fabs(mSlip);
        mTraction *= slip_ratio;
        is_slipping = true;
    }
    const float skid_speed = std::sqrt(lat_vel * lat_vel + mSlip * mSlip);

    // Grip grows in a straight line with the slip angle: 6 degrees gives half of it.
    mLateralForce = mTractionBoost * grip_scale * mLoad * kLateralGrip * mGripBoost *
                    UMath::Ramp(std::fabs(mSlipAngle), 0.0f, kFullGripSlipAngle);
    // The force pushes against the sideways motion.
    if (mSlipAngle > 0.0f) mLateralForce = -mLateralForce;

    const float drive = mAppliedTorque / mRadius;
    if (mBrakeLocked && skid_speed > 1.0f) {
        // A locked wheel slides along the skid: less along the tyre, more across.
        mLongitudeForce = dynamic_grip * mTractionBoost * mLoad * mSlip / (1.5f * skid_speed);
        // Sliding at lat_vel 3 with mSlip -4 makes skid_speed 5, so the factors on grip times load
        // are -0.9 across and -0.53 along.
        mLateralForce = 1.5f * dynamic_grip * mTractionBoost * mLoad * -lat_vel / skid_speed;
    } else if (is_slipping) {
        // Sliding grip is 0.85 of its full value up to a body speed of 13.4109 and reaches 1 at
        // 22.3515.
        const float pilot = 0.85f + 0.15f * UMath::Ramp(body_speed, 13.4109f, 22.3515f);
        mLongitudeForce = pilot * dynamic_grip * mTractionBoost * mLoad / skid_speed * mSlip;
        // The spinning wheel never pushes harder than the drive behind it.
        if (mLongitudeForce * drive > 0.0f && std::fabs(drive) < std::fabs(mLongitudeForce))
            mLongitudeForce = drive;
    } else {
        mLongitudeForce = drive;
    }

    // Adds the force due to the difference between the rim's acceleration and the road's.
    // mAngularAcc is still the previous update's value here, since it is renewed only at the end.
    if (mAllowSlip && !is_slipping && !mBrakeLocked)
        mLongitudeForce += kLoadedWheelInertia * (mAngularAcc * mRadius - forward_acc) / mRadius;

    // Friction circle, wider while braking.
    const float max_force = mTractionBoost * mLoad * static_grip * (1.0f + 2.5f * mBrake);
    const float sum = mLongitudeForce * mLongitudeForce + mLateralForce * mLateralForce;
    // Scaling both forces by one ratio keeps their direction. Forces of 3000 and 4000 against a
    // limit of 2500 are both halved. The second test keeps a near-zero sum out of the division.
    if (sum > max_force * max_force && sum > 1e-6f) {
        const float ratio = max_force / std::sqrt(sum);
        mTraction *= ratio;
        mLateralForce *= ratio;
        mLongitudeForce *= ratio;
        // A ratio below 1 also sends a wheel that may slip into the torque branch below, even when
        // its slip is under mMaxSlip.
        slip_ratio *= ratio * ratio;
    }

    // Lateral force and slip angle have opposite signs, so the subtraction adds forward force:
    // -1000 at 30 degrees gives back 500 with both factors at 1. At walking pace the lateral force
    // fades with the sideways speed instead, so that a car at rest isn't pushed about.
    if (std::fabs(fwd_vel) > 1.0f)
        mLongitudeForce -= drag_reduction * mLateralForce * std::sin(kTwoPi * mSlipAngle) / grip_scale;
    else
        mLateralForce *= std::min(std::fabs(lat_vel), 1.0f);

    // Front tyres and braking tyres keep their grip whatever the ground.
    if (mWheelIndex >= 2 && !braking) {
        const SimSurface& surface = GripSurface(vehicleArcadeStatus);
        mLateralForce *= surface.LATERAL_GRIP();
        mLongitudeForce *= surface.DRIVE_GRIP();
    }
    // Applied last, so lat_factor alters neither the friction circle nor the drag term above.
    mLateralForce *= lat_factor;

    if (mBrakeLocked) {
        mAngularAcc = 0.0f;
        mAV = 0.0f;
    } else if (mAllowSlip && slip_ratio < 1.0f) {
        const float torque = mAppliedTorque - mLongitudeForce * mRadius;
        // The average is what gets stored, so the torque is smoothed over many frames: a steady
        // 100 from rest reads 50, then 75. Rolling resistance comes off afterwards and stays out
        // of the history.
        float effective = (torque + mLastTorque) * 0.5f;
        mLastTorque = effective;
        effective -= GripSurface(vehicleArcadeStatus).ROLLING_RESISTANCE() * 1.5f * mAV;
        const float a = effective / kLoadedWheelInertia - slip_ratio * mSlip / (mRadius * dT);
        // Blends the wheel's own acceleration with the road's: at a slip_ratio of 0.25 a quarter
        // comes from the road.
        mAngularAcc = a + slip_ratio * (forward_acc / mRadius - a);
        mAV += mAngularAcc * dT;
    } else {
        mAV = mRoadSpeed / mRadius;
    }
    return mLateralForce;
}

// Sets the wheel rolling at the given speed with no slip, and drops the brakes and the lock so
// that nothing left over slows it on the next update.
void SuspensionSimple::Tire::MatchSpeed(float speed)
{
    mAV = speed / mRadius;
    mRoadSpeed = speed;
    mTraction = 1.0f;
    mBrakeLocked = false;
    mSlip = mAngularAcc = mLastTorque = mBrake = mEBrake = 0.0f;
}

void SuspensionSimple::Tire::Stop() { mAV = mSlip = mRoadSpeed = mSlipAngle = 0.0f; }

void SuspensionSimple::Tire::Reset()
{
    Wheel::Reset();
    // With zero load and no lock, the next UpdateLoaded counts as a touch-down and takes up the
    // road speed at once.
    mLoad = mBrake = mEBrake = mAV = mLateralForce = mLongitudeForce = mAppliedTorque = 0.0f;
    mSlip = mLateralSpeed = mRoadSpeed = mLastTorque = mAngularAcc = 0.0f;
    mTractionBoost = 1.0f;
    mTraction = 1.0f;
    mBrakeLocked = mAllowSlip = false;
    mMaxSlip = 0.5f;
}
