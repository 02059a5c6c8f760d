// The player's tyre: load, slip-angle grip, the friction circle, brakes and
// the wheel's own spin.
#include <algorithm>
#include <cmath>

#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "gameplay/GArcadeStatus.h"
#include "vehicle/SuspensionRacer.h"
#include "vehicle/VehicleCommon.h"

using RacerUnits::Axle;
using RacerUnits::kNmPerFtLb;

namespace {

constexpr float BrakingTorque = 4.0f;
constexpr float EBrakingTorque = 10.0f;
constexpr float RacerWheelMomentOfInertia = 10.0f;
constexpr float RollingFriction = 2.0f;
using VehicleCommon::kGravity;
// A static brake holds more than a sliding one; the brake locks a wheel when
// it beats the ground's torque plus a margin that grows with the wheel speed.
constexpr float StaticToDynamicBrakeForceRatio = 1.2f;
constexpr float BrakeLockAngularVelocityFactor = 100.0f;

}  // namespace

SuspensionRacer::Tire::Tire(float radius, int index, const Attrib::Gen::tires* specs,
                            const Attrib::Gen::brakes* brakes)
    : Wheel(kDynamicSurfaces),
      mTC(0.0f),
      mRewardFactor(1.0f),
      mRadius(std::max(radius, 0.1f)),
      mBrake(0.0f),
      mEBrake(0.0f),
      mAV(0.0f),
      mLoad(0.0f),
      mLateralForce(0.0f),
      mLongitudeForce(0.0f),
      mDriveTorque(0.0f),
      mBrakeTorque(0.0f),
      mLateralBoost(1.0f),
      mTractionBoost(1.0f),
      mSlip(0.0f),
      mLastTorque(0.0f),
      mWheelIndex(index),
      mRoadSpeed(0.0f),
      mSpecs(specs),
      mBrakes(brakes),
      mAngularAcc(0.0f),
      mAxleIndex(index / 2),
      mTraction(1.0f),
      mBottomOutTime(0.0f),
      mSlipAngle(0.0f),
      mMaxSlip(0.5f),
      mGripBoost(1.0f),
      mUseEllipse(false),
      mTractionEllipse(1.0f, 1.0f),
      mLateralSpeed(0.0f),
      mBrakeLocked(false),
      mLastSign(WAS_ZERO),
      mDragReduction(0.0f)
{
}

void SuspensionRacer::Tire::BeginFrame(float maxSlip, float gripBoost, float tractionBoost, float dragReduction)
{
    mMaxSlip = maxSlip;
    mGripBoost = gripBoost;
    mTractionBoost = tractionBoost;
    mDragReduction = dragReduction;
    mDriveTorque = mBrakeTorque = 0.0f;
    mLateralForce = mLongitudeForce = 0.0f;
    mTractionEllipse = bVector2(1.0f, 1.0f);
    mUseEllipse = false;
    mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
}

float SuspensionRacer::Tire::ComputeLateralForce(float load, float slipAngle, float grip_scale)
{
    return std::min(0.1f * 360.0f * slipAngle, 1.0f) * 1.5f * load * grip_scale;
}

float SuspensionRacer::Tire::OpposingBrakeTorque(float roadSpeed, float dT) const
{
    float torque = mBrake * BrakingTorque * kNmPerFtLb * Axle(mBrakes->BRAKES(), mAxleIndex) +
                   mEBrake * EBrakingTorque * kNmPerFtLb * mBrakes->EBRAKE();
    // A wheel at rest on a moving road brakes against the road; a car at rest
    // on its brakes gets no push either way.
    const float spin = mAV != 0.0f ? mAV : roadSpeed / mRadius;
    if (spin == 0.0f || !(torque > 0.0f)) return 0.0f;
    // The brake stops the wheel, and the share of the car's weight the tyre
    // carries, but never winds them backwards.
    const float inertia = RacerWheelMomentOfInertia + mLoad / kGravity * mRadius * mRadius;
    if (dT > 0.0f) torque = std::min(torque, inertia * std::fabs(spin) / dT);
    return spin > 0.0f ? -torque : torque;
}

const SimSurface& SuspensionRacer::Tire::GripSurface(const GArcadeStatus& status)
{
    return status.HasGoldenTires() != 0.0f ? GetDefaultSurface() : mSurface;
}

float SuspensionRacer::Tire::UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT,
                                          Suspension::State& state, float lat_factor, bool is_doing_spinout,
                                          float TractionScale, float grip_scale, float static_grip,
                                          GArcadeStatus& vehicleArcadeStatus)
{
    const float grip = static_grip * mRewardFactor;

    // Touchdown: the wheel spins up to the road at once, unless braked still.
    if (mLoad <= 0.0f && !mBrakeLocked) mAV = fwd_vel / mRadius;

    const float forward_acc = (fwd_vel - mRoadSpeed) / dT;
    mRoadSpeed = fwd_vel;
    mLoad = std::max(load, 0.0f);
    mLateralSpeed = lat_vel;

    if (is_doing_spinout && mWheelIndex >= 2) mBrake = mEBrake = 1.0f;
    ApplyBrakeTorque(OpposingBrakeTorque(fwd_vel, dT));

    mSlipAngle = VU0_Atan2(lat_vel, std::fabs(fwd_vel));
    mSlip = mAV * mRadius - fwd_vel;
    mBrakeLocked = false;

    mLongitudeForce = (mDriveTorque + mBrakeTorque) / mRadius;
    mLateralForce = ComputeLateralForce(mLoad, std::fabs(mSlipAngle), grip_scale);
    if (lat_vel > 0.0f) mLateralForce = -mLateralForce;

    // The wheel's own inertia resists a change of the road speed.
    mLongitudeForce += (mAngularAcc * mRadius - forward_acc) * RacerWheelMomentOfInertia / mRadius;

    // Friction circle: mTC 0 scales the force back onto it; mTC 1 keeps the
    // lateral force and gives the longitudinal force what is left.
    const float max = 0.8f * mTractionBoost * mLoad * grip;
    mTraction = 1.0f;
    const float lat = mLateralForce;
    const float lon = mLongitudeForce;
    const float mag2 = lat * lat + lon * lon;
    if (mag2 > max * max && mag2 > 1e-6f) {
        const float ratio = std::sqrt(max * max / mag2);
        float tc = mTC;
        float tclat = 0.0f;
        float tclong = 0.0f;
        if (max * max > 1e-6f) {
            const float t = std::clamp(lat / max, -1.0f, 1.0f);
            tclat = t * max;
            tclong = std::sqrt(1.0f - t * t) * max;
            if (lon < 0.0f) tclong = -tclong;
        } else {
            tc = 0.0f;
        }
        mTraction = ratio;
        mLongitudeForce = lon * ratio * (1.0f - tc) + tclong * tc;
        mLateralForce = lat * ratio * (1.0f - tc) + tclat * tc;
    }

    const SimSurface& surface = GripSurface(vehicleArcadeStatus);
    mLateralForce *= surface.LATERAL_GRIP();
    mLongitudeForce *= surface.DRIVE_GRIP();
    mLateralForce *= lat_factor * TractionScale;
    mLongitudeForce *= TractionScale;

    if (mTraction < 1.0f) {
        float torque = mDriveTorque + mBrakeTorque - mLongitudeForce * mRadius;
        torque = (torque + mLastTorque) * 0.5f;
        mLastTorque = torque;
        torque -= mAV * RollingFriction * surface.ROLLING_RESISTANCE();
        mAngularAcc = torque / RacerWheelMomentOfInertia - mTraction * mSlip / (dT * mRadius);
        mAngularAcc = UMath::Lerp(mAngularAcc, forward_acc / mRadius, mTraction);
    } else {
        mAV = fwd_vel / mRadius;
        mAngularAcc = forward_acc / mRadius;
    }
    mAV += mAngularAcc * dT;

    // Nitrous from a near standstill: the wheels burn.
    if ((state.flags & Suspension::State::IS_NOS_BELOW_SHAKE_SPEED) != 0) {
        mSlip = 50.0f;
        mAV = 0.0f;
    }

    CheckSign();
    return mLateralForce;
}

void SuspensionRacer::Tire::UpdateFree(float dT)
{
    mLoad = mSlip = mTraction = mSlipAngle = 0.0f;
    CheckForBrakeLock(0.0f);
    if (mBrakeLocked) {
        mAngularAcc = mAV = 0.0f;
    } else {
        ApplyBrakeTorque(OpposingBrakeTorque(0.0f, dT));
        mAngularAcc = (mDriveTorque + mBrakeTorque) / RacerWheelMomentOfInertia;
        mAV += mAngularAcc * dT;
    }
    CheckSign();
    mLateralForce = mLongitudeForce = 0.0f;
}

void SuspensionRacer::Tire::CheckForBrakeLock(float ground_force)
{
    const float bt = mBrake * BrakingTorque * Axle(mBrakes->BRAKE_LOCK(), mAxleIndex) * kNmPerFtLb *
                     Axle(mBrakes->BRAKES(), mAxleIndex);
    const float ebt = mEBrake * EBrakingTorque * kNmPerFtLb * mBrakes->EBRAKE();
    const float available = StaticToDynamicBrakeForceRatio * (bt + ebt);
    if (available > ground_force * mRadius + BrakeLockAngularVelocityFactor * std::fabs(mAV)) {
        mBrakeLocked = available > 1.0f;
        mAV = 0.0f;
    } else {
        mBrakeLocked = false;
    }
}

void SuspensionRacer::Tire::CheckSign()
{
    // Without drive a wheel cannot pass through zero in one step.
    if (mDriveTorque == 0.0f) {
        if ((mLastSign == WAS_POSITIVE && mAV < 0.0f) || (mLastSign == WAS_NEGATIVE && mAV > 0.0f)) mAV = 0.0f;
    }
    mLastSign = mAV > 1e-6f ? WAS_POSITIVE : (mAV < -1e-6f ? WAS_NEGATIVE : WAS_ZERO);
}

void SuspensionRacer::Tire::MatchSpeed(float speed)
{
    mRoadSpeed = speed;
    mAV = speed / mRadius;
    mTraction = 1.0f;
    mBrakeLocked = false;
    mSlip = mAngularAcc = mLastTorque = 0.0f;
    mBrake = mEBrake = 0.0f;
    mLateralSpeed = 0.0f;
}
