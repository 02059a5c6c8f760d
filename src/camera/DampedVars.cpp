// Cubic eases and critically damped springs for the cameras.
#include "camera/DampedVars.h"

#include <cmath>

namespace DC {

// Moves camera values smoothly to their targets in two ways. Setting a cubic's value, rate or
// target marks it as changed; the next Update builds coefficients from that state and advances a
// normalised time until Snap lands exactly on the target. The springs keep no state of their own:
// the caller holds the velocity and passes it in again for the next step.
Cubic1D::Cubic1D(short flags, float duration)
    : mVal(0.0f), mDVal(0.0f), mValDesired(0.0f), mDValDesired(0.0f), mCoeff{0.0f, 0.0f, 0.0f, 0.0f}, mTime(0.0f),
      mDuration(duration), mState(kIdle), mFlags(flags)
{
}

void Cubic1D::SetVal(float v)
{
    mVal = v;
    if (mVal != mValDesired) mState = kTargetChanged;
}

void Cubic1D::SetDVal(float v)
{
    mDVal = v;
    if (mDVal != mDValDesired) mState = kTargetChanged;
}

void Cubic1D::SetValDesired(float v)
{
    // Callers set their target every frame: only a new target restarts the ease.
    if (v == mValDesired) return;
    mValDesired = v;
    if (mVal != mValDesired) mState = kTargetChanged;
}

void Cubic1D::Snap()
{
    mVal = mValDesired;
    mDVal = mDValDesired;
    mState = kIdle;
}

// The duration returns to zero too, so until it is set again a new target is reached in a single
// Update.
void Cubic1D::Reset()
{
    *this = Cubic1D(0, 0.0f);
}

void Cubic1D::MakeCoeffs() { MakeHermiteCoeffs(mCoeff, mVal, mDVal, mValDesired, mDValDesired); }

void Cubic1D::Update(float dt)
{
    if (mState == kTargetChanged) {
        mTime = 0.0f;
        // With non-zero flags the state stays kTargetChanged, so each Update starts a new curve
        // from the current value and rate and covers only its first dt / mDuration.
        if (mFlags == 0) mState = kEasing;
        MakeCoeffs();
    } else if (mState != kEasing) {
        return;
    }
    if (mDuration > 0.001f) {
        mTime += dt / mDuration;
    } else {
        mTime = 1.0f;
    }
    if (mTime >= 1.0f) {
        mTime = 1.0f;
        Snap();
    } else {
        mVal = GetVal(mTime);
        mDVal = GetDVal(mTime);
    }
}

void Cubic3D::SetVal(float vx, float vy, float vz)
{
    x.SetVal(vx);
    y.SetVal(vy);
    z.SetVal(vz);
}

void Cubic3D::SetDVal(float vx, float vy, float vz)
{
    x.SetDVal(vx);
    y.SetDVal(vy);
    z.SetDVal(vz);
}

void Cubic3D::SetValDesired(float vx, float vy, float vz)
{
    x.SetValDesired(vx);
    y.SetValDesired(vy);
    z.SetValDesired(vz);
}

void Cubic3D::SetDuration(float d)
{
    x.mDuration = d;
    y.mDuration = d;
    z.mDuration = d;
}

void Cubic3D::Update(float dt)
{
    x.Update(dt);
    y.Update(dt);
    z.Update(dt);
}

// At rest 1 above the target with smoothTime 0.5, omega is 4 and k about 0.936, so one step leaves
// 0.998 to go and a velocity of -0.249. A smoothTime of zero would divide by zero; cDampedVar
// copies the target directly in that case.
template <>
float Damp<float>(const float& current, const float& target, float& velocity, float smoothTime)
{
    // The spring always steps 1/60 s so it behaves the same at any frame rate.
    const float omega = 2.0f / smoothTime;
    const float x = omega / 60.0f;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) / 60.0f;
    velocity = (velocity - omega * temp) * k;
    return target + (change + temp) * k;
}

template <>
bVector3 Damp<bVector3>(const bVector3& current, const bVector3& target, bVector3& velocity, float smoothTime)
{
    return bVector3(Damp<float>(current.x, target.x, velocity.x, smoothTime),
                    Damp<float>(current.y, target.y, velocity.y, smoothTime),
                    Damp<float>(current.z, target.z, velocity.z, smoothTime));
}

float AngleDamp(float current, float target, float& velocity, float smoothTime)
{
    constexpr float kPi = 3.14159265358979f;
    const float diff = std::fabs(current - target);
    if (diff < 0.001f) {
        velocity = 0.0f;
        return target;
    }
    if (diff < kPi) return Damp<float>(current, target, velocity, smoothTime);
    // From 3.0 to -3.0 the plain gap is 6.0, so the aim becomes 3.283 and the angle moves up by
    // 0.283 instead of back through zero.
    const float aim = current > 0.0f ? target + 2.0f * kPi : target - 2.0f * kPi;
    return Damp<float>(current, aim, velocity, smoothTime);
}

}  // namespace DC
