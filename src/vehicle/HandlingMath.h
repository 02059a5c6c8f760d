// Small vector tools of the handling code, over the step snapshot's body
// matrix (rows: right, up, forward, position).
#pragma once

#include <cmath>

#include "core/math/bVector.h"
#include "core/spline/UMathSpline.h"
#include "core/tune/Graph.h"
#include "core/umath/UMath.h"

namespace Handling {

constexpr float kMphPerMps = 2.23699f;
constexpr float kMpsPerMph = 0.44703f;
constexpr float kRadPerDeg = 0.017453f;

inline UMath::Vector3 Row(const UMath::Vector4& r) { return UMath::Vector3{r.x, r.y, r.z}; }
inline UMath::Vector3 Scaled(const UMath::Vector3& v, float s) { return UMath::Vector3{v.x * s, v.y * s, v.z * s}; }
inline UMath::Vector3 Sum(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return UMath::Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline UMath::Vector3 Diff(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return UMath::Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline UMath::Vector3 Cross(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return UMath::Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline UMath::Vector3 Unit(UMath::Vector3 v)
{
    UMath::Normalize(v);
    return v;
}
inline float LengthXZ(const UMath::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
// A body-axes vector in world axes; with translate, a point.
inline UMath::Vector3 ToWorld(const UMath::Matrix4& m, const UMath::Vector3& v, bool translate)
{
    UMath::Vector3 out{m.v0.x * v.x + m.v1.x * v.y + m.v2.x * v.z, m.v0.y * v.x + m.v1.y * v.y + m.v2.y * v.z,
                       m.v0.z * v.x + m.v1.z * v.y + m.v2.z * v.z};
    if (translate) out = Sum(out, Row(m.v3));
    return out;
}
// A world vector in body axes (rotation only).
inline UMath::Vector3 ToLocal(const UMath::Matrix4& m, const UMath::Vector3& v)
{
    return UMath::Vector3{Dot(v, Row(m.v0)), Dot(v, Row(m.v1)), Dot(v, Row(m.v2))};
}

// A spline of four rows held in a keyed float array of sixteen; a missing one is zero.
template <typename Record, typename Field>
bMatrix4 SplineOf(const Record& record, Field field)
{
    bMatrix4 m;
    float* out = &m.v0.x;
    for (unsigned int i = 0; i < 16; ++i) out[i] = (record.*field)(i);
    return m;
}

// The piecewise-linear curve through (0, 0), (input1, value1), (input2, value2).
struct DampingCurve {
    DampingCurve(float value1, float input1, float value2, float input2, float intensityIn)
        : points{{0.0f, 0.0f}, {input1, value1}, {input2, value2}}, graph(points, 3), intensity(intensityIn)
    {
    }
    DampingCurve(const DampingCurve& other)
        : points{other.points[0], other.points[1], other.points[2]}, graph(points, 3), intensity(other.intensity)
    {
    }
    DampingCurve& operator=(const DampingCurve&) = delete;
    bVector2 points[3];
    Graph graph;
    float intensity;
};

// The sign of a brake torque: against the wheel's spin, or against the
// road's motion when the wheel stands; 0 with neither.
inline float BrakeDirection(float spin, float roadSpeed)
{
    const float w = spin != 0.0f ? spin : roadSpeed;
    return w > 0.0f ? -1.0f : (w < 0.0f ? 1.0f : 0.0f);
}

}  // namespace Handling
