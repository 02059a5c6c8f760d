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

}  // namespace Vec
}  // namespace Dynamics
