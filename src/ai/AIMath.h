// The AI's small maths: the arc-sine table of the base steering, the damped
// spring that smooths the heading, rotation in the ground plane and the
// segment-sphere test.
#pragma once

#include "core/umath/UMathTypes.h"

// asin(clamp((i - 128) / 127, -1, 1)) / 0.785 for i = 0..255: full lock is
// reached at 0.785 rad.
extern float asin_lut[256];
// Builds asin_lut; start-up runs it once.
void InitASinLut();

namespace AI::Math {

// A damped spring chasing a target value.
struct FloatSpring {
    FloatSpring(float stiffness, float damping) : mC(stiffness), mD(damping) {}
    void Integrate(float target, float dt)
    {
        mV += dt * ((target - mX) * mC - mV * mD);
        mX += mV * dt;
    }
    float mX = 0.0f;
    float mV = 0.0f;
    float mC;
    float mD;
};

// `v` in the ground plane (y = 0) at unit length; zero for a vertical or zero vector.
UMath::Vector3 FlatUnit(const UMath::Vector3& v);
// `v` at unit length; zero for a zero vector.
UMath::Vector3 Unit(const UMath::Vector3& v);

// Squared distance from a to b in the ground plane.
float DistSqXZ(const UMath::Vector3& a, const UMath::Vector3& b);

// Rotates `in` about the y axis by `turns` whole turns.
void RotateInXZ(float turns, const UMath::Vector3& in, UMath::Vector3& out);

// The first point where the segment a-b enters the sphere, with true; false
// when it misses. A segment shorter than sqrt(0.005) is taken as a point.
bool SegmentSphereIntersect(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& centre,
                            float radius, UMath::Vector3& out);

}  // namespace AI::Math
