// Seeking cubics: values that move smoothly to a target over a set duration,
// matching the current rate at the start and a desired rate at the end.
#pragma once

#include "core/CoreTypes.h"

struct bVector2;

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
    float GetVal(float u) const { return ((Coeff[0] * u + Coeff[1]) * u + Coeff[2]) * u + Coeff[3]; }
    float GetdVal(float u) const { return (3.0f * Coeff[0] * u + 2.0f * Coeff[1]) * u + Coeff[2]; }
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
