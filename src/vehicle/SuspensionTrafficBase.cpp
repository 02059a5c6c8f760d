// The tyre the traffic and trailer suspensions share.
#include "vehicle/SuspensionTrafficBase.h"

#include <algorithm>

// Sets up the shared tyre and clears its per-step values. The radius floor keeps divisions by
// mRadius finite, and index / 2 puts tyres 0 and 1 on axle 0, 2 and 3 on axle 1.
LightTire::LightTire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes)
    : Wheel(0),
      mRadius(std::max(radius, 0.1f)),
      mBrake(0.0f),
      mEBrake(0.0f),
      mAV(0.0f),
      mLoad(0.0f),
      mLateralForce(0.0f),
      mLongitudeForce(0.0f),
      mAppliedTorque(0.0f),
      mSlip(0.0f),
      mLastTorque(0.0f),
      mWheelIndex(index),
      mRoadSpeed(0.0f),
      mSpecs(specs),
      mBrakes(brakes),
      mAxleIndex(index / 2),
      mSlipping(false),
      mLateralSpeed(0.0f)
{
}

void LightTire::BeginFrame()
{
    // Torque is summed during a step, so a leftover would be counted again.
    mAppliedTorque = 0.0f;
    mForce = UMath::Vector3{0.0f, 0.0f, 0.0f};
    mLateralForce = mLongitudeForce = 0.0f;
}

void LightTire::UpdateFree(float)
{
    mLoad = mSlip = 0.0f;
    mSlipping = false;
    // Without a brake the wheel keeps its last spin.
    if (mBrake > 0.0f || mEBrake > 0.0f) mAV = 0.0f;
    mLateralForce = mLongitudeForce = 0.0f;
}
