// Value-returning vector helpers for the collision maths, so the reaction
// and intersection code reads like its formulas.
#pragma once

#include <cmath>

#include "core/umath/UMathTypes.h"

namespace Dynamics {
namespace Vec {

inline UMath::Vector3 Add(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline UMath::Vector3 Sub(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline UMath::Vector3 Scale(const UMath::Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline UMath::Vector3 Mul(const UMath::Vector3& a, const UMath::Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline UMath::Vector3 Neg(const UMath::Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline UMath::Vector3 Cross(const UMath::Vector3& a, const UMath::Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float LengthSq(const UMath::Vector3& a) { return Dot(a, a); }
inline float Length(const UMath::Vector3& a) { return std::sqrt(Dot(a, a)); }
inline UMath::Vector3 XYZ(const UMath::Vector4& a) { return {a.x, a.y, a.z}; }
inline float Elem(const UMath::Vector3& a, int i) { return i == 0 ? a.x : (i == 1 ? a.y : a.z); }

// Row i of a matrix's rotation part (the body's axis i in world space).
inline UMath::Vector3 Row(const UMath::Matrix4& m, int i)
{
    const UMath::Vector4& r = i == 0 ? m.v0 : (i == 1 ? m.v1 : m.v2);
    return {r.x, r.y, r.z};
}
// Body to world direction: v times the rotation rows.
inline UMath::Vector3 ToWorld(const UMath::Vector3& v, const UMath::Matrix4& m)
{
    return Add(Add(Scale(Row(m, 0), v.x), Scale(Row(m, 1), v.y)), Scale(Row(m, 2), v.z));
}
// World to body direction: v against each rotation row.
inline UMath::Vector3 ToBody(const UMath::Vector3& v, const UMath::Matrix4& m)
{
    return {Dot(v, Row(m, 0)), Dot(v, Row(m, 1)), Dot(v, Row(m, 2))};
}

// The orientation q after turning at the world angular velocity w for dt:
// q + 0.5 ((w dt, 0) x q), the Hamilton product with the spin on the left,
// normalised.
inline UMath::Vector4 Spin(const UMath::Vector4& q, const UMath::Vector3& w, float dt)
{
    const UMath::Vector3 a = Scale(w, dt);
    const UMath::Vector3 v{q.x, q.y, q.z};
    const UMath::Vector3 dv = Add(Scale(a, q.w), Cross(a, v));
    UMath::Vector4 r{q.x + 0.5f * dv.x, q.y + 0.5f * dv.y, q.z + 0.5f * dv.z, q.w - 0.5f * Dot(a, v)};
    const float s = 1.0f / std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x * s, r.y * s, r.z * s, r.w * s};
}

}  // namespace Vec
}  // namespace Dynamics
