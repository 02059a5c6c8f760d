// One-dimensional Bezier evaluations over the rows of a matrix or the components of a vector.
#include "core/spline/UMathSpline.h"

namespace UMath {

// Returns a at t = 0 and d at t = 1; at 0.5 the weights are 1/8, 3/8, 3/8, 1/8. Outside 0..1 it
// extrapolates.
static float Bernstein(float t, float a, float b, float c, float d)
{
    const float s = 1.0f - t;
    return s * s * s * a + 3.0f * t * s * s * b + 3.0f * t * t * s * c + t * t * t * d;
}

static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float GetValueFromSpline(float t, const bMatrix4& m) { return Bernstein(t, m.v0.y, m.v1.y, m.v2.y, m.v3.y); }

float GetValueFromSplineClamped(float x, const bMatrix4& m)
{
    if (x <= m.v0.x) return m.v0.y;
    if (x > m.v3.x) return m.v3.y;
    // Here x is above x0 and at most x3, so the divisor is not zero: x0 = 2, x3 = 6, x = 3 gives t
    // = 0.25.
    const float span = m.v3.x - m.v0.x;
    return GetValueFromSpline((x - m.v0.x) / (span < 0.0f ? -span : span), m);
}

float SplineLerp(float t, const bMatrix4& m, float lo, float hi)
{
    // The blend needs its own clamp, as control values outside 0..1 can carry it out of range even
    // for a clamped t.
    const float s = Clamp01(GetValueFromSpline(Clamp01(t), m));
    return lo + s * (hi - lo);
}

float SplineLerp(float t, const Matrix4& m, float lo, float hi)
{
    static_assert(sizeof(Matrix4) == sizeof(bMatrix4));
    bMatrix4 b;
    b.v0 = bVector4(m.v0.x, m.v0.y, m.v0.z, m.v0.w);
    b.v1 = bVector4(m.v1.x, m.v1.y, m.v1.z, m.v1.w);
    b.v2 = bVector4(m.v2.x, m.v2.y, m.v2.z, m.v2.w);
    b.v3 = bVector4(m.v3.x, m.v3.y, m.v3.z, m.v3.w);
    return SplineLerp(t, b, lo, hi);
}

float EvaluateSpline1D(float t, const Vector4& k) { return Bernstein(t, k.x, k.y, k.z, k.w); }

}  // namespace UMath
