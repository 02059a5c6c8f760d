// The smoothers every camera mover uses: a Hermite cubic that eases a value to
// a target over a fixed time, and a critically damped spring that chases a
// moving target with a fixed 1/60 s step.
#pragma once

#include "core/cubic/tCubic.h"
#include "core/math/bVector.h"

namespace DC {

class Cubic1D {
public:
    enum { kIdle = 0, kEasing = 1, kTargetChanged = 2 };

    Cubic1D(short flags, float duration);

    void SetVal(float v);
    void SetDVal(float v);
    void SetValDesired(float v);
    void Snap();
    void Reset();
    void MakeCoeffs();
    float GetVal(float t) const { return HermiteValue(mCoeff, t); }
    float GetDVal(float t) const { return HermiteRate(mCoeff, t); }
    void Update(float dt);

    float mVal;
    float mDVal;           // per unit of normalised time
    float mValDesired;
    float mDValDesired;
    float mCoeff[4];       // f(t) = c0 t^3 + c1 t^2 + c2 t + c3
    float mTime;           // 0..1 along the running ease
    float mDuration;       // seconds
    short mState;
    short mFlags;          // non-zero: rebuild the ease from the current state every update
};

class Cubic3D {
public:
    Cubic3D(short flags, float duration) : x(flags, duration), y(flags, duration), z(flags, duration) {}

    void SetVal(const bVector3* v) { SetVal(v->x, v->y, v->z); }
    void SetVal(float vx, float vy, float vz);
    void SetDVal(const bVector3* v) { SetDVal(v->x, v->y, v->z); }
    void SetDVal(float vx, float vy, float vz);
    void SetValDesired(const bVector3* v) { SetValDesired(v->x, v->y, v->z); }
    void SetValDesired(float vx, float vy, float vz);
    void GetVal(bVector3* out) const { *out = bVector3(x.mVal, y.mVal, z.mVal); }
    void GetValDesired(bVector3* out) const { *out = bVector3(x.mValDesired, y.mValDesired, z.mValDesired); }
    void SetDuration(float d);
    void Update(float dt);

    Cubic1D x;
    Cubic1D y;
    Cubic1D z;
};

// One step of a critically damped spring; velocity is updated in place.
template <typename T>
T Damp(const T& current, const T& target, T& velocity, float smoothTime);
template <>
float Damp<float>(const float& current, const float& target, float& velocity, float smoothTime);
template <>
bVector3 Damp<bVector3>(const bVector3& current, const bVector3& target, bVector3& velocity, float smoothTime);

// The damped step for angles in radians, going the short way round.
float AngleDamp(float current, float target, float& velocity, float smoothTime);

template <typename T>
class cDampedVar {
public:
    void Init(const T& value, const T& velocity, float smoothTime)
    {
        mValue = value;
        mVel = velocity;
        mSmoothTime = smoothTime;
    }
    void SetDesiredValue(const T& target)
    {
        if (mSmoothTime == 0.0f) {
            mValue = target;
        } else {
            mValue = Damp<T>(mValue, target, mVel, mSmoothTime);
        }
    }

    float mSmoothTime = 0.0f;
    T mVel{};
    T mValue{};
};

class cAngleDampedVar {
public:
    void Init(float value, float velocity, float smoothTime)
    {
        mValue = value;
        mVel = velocity;
        mSmoothTime = smoothTime;
    }
    void SetDesiredValue(float target)
    {
        mValue = mSmoothTime == 0.0f ? target : AngleDamp(mValue, target, mVel, mSmoothTime);
    }

    float mSmoothTime = 0.0f;
    float mVel = 0.0f;
    float mValue = 0.0f;
};

}  // namespace DC
