// Seeking cubics: values that move smoothly to a target over a set duration,
// matching the current rate at the start and a desired rate at the end.
#pragma once

#include "core/CoreTypes.h"

struct bVector2;

// The Hermite cubic c0 u^3 + c1 u^2 + c2 u + c3 in normalised time u from
// value p0 at rate v0 to value p1 at rate v1, and its value and rate at u.
inline void MakeHermiteCoeffs(float coeff[4], float p0, float v0, float p1, float v1)
{
    const float d = p1 - p0;
    coeff[3] = p0;
    coeff[2] = v0;
    coeff[1] = 3.0f * d - 2.0f * v0 - v1;
    coeff[0] = v0 + v1 - 2.0f * d;
}
inline float HermiteValue(const float coeff[4], float u)
{
    return ((coeff[0] * u + coeff[1]) * u + coeff[2]) * u + coeff[3];
}
inline float HermiteRate(const float coeff[4], float u)
{
    return (3.0f * coeff[0] * u + 2.0f * coeff[1]) * u + coeff[2];
}

class tCubic1D {
public:
    tCubic1D(short flags, float duration);

    void SetValDesired(float v);
    void SetVal(float v);
    float GetValDesired() const { return ValDesired; }
    // Jumps to the target and stops.
    void Snap();
    // A cubic Hermite segment in normalised time from (Val, dVal) to (ValDesired, dValDesired).
    void MakeCoeffs();

    // Value and rate at normalised time u in [0, 1].
    float GetVal(float u) const { return HermiteValue(Coeff, u); }
    float GetdVal(float u) const { return HermiteRate(Coeff, u); }
    // Rates per second at t seconds into the seek.
    float GetDerivative(float t) const { return GetdVal(t / duration) / duration; }
    float GetSecondDerivative(float t) const
    {
        return (6.0f * Coeff[0] * (t / duration) + 2.0f * Coeff[1]) / (duration * duration);
    }

    void ClampDerivative(float limit);
    void ClampSecondDerivative(float limit);

    enum { kIdle = 0, kSeeking = 1, kTargetChanged = 2 };

    float Val;          // current value
    float dVal;         // current rate, per unit of normalised time
    float ValDesired;   // target value
    float dValDesired;  // target rate at the end, per unit of normalised time
    float Coeff[4];     // Coeff[0] u^3 + Coeff[1] u^2 + Coeff[2] u + Coeff[3]
    float time;         // normalised time of the current seek
    float duration;     // seconds a seek takes
    s16 state;          // kIdle, kSeeking or kTargetChanged
    s16 flags;          // non-zero: restart from the current value on every step
};

class tCubic2D {
public:
    tCubic2D(short flags, float duration) : x(flags, duration), y(flags, duration) {}

    void SetValDesired(const bVector2* v);
    void GetVal(bVector2* v) const;

    tCubic1D x;
    tCubic1D y;
};

class tCubic3D {
public:
    tCubic3D(short flags, float duration) : x(flags, duration), y(flags, duration), z(flags, duration) {}

    tCubic1D x;
    tCubic1D y;
    tCubic1D z;
};
