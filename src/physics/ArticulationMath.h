// The quaternion helpers of the joints. Products are Hamilton products:
// Mul(a, b) applies b first.
#pragma once

#include <cmath>

#include "core/umath/UMathTypes.h"
#include "core/umath/VU0.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Articulation {

inline UMath::Vector4 Mul(const UMath::Vector4& a, const UMath::Vector4& b)
{
    UMath::Vector4 out;
    VU0_qmul(b, a, out);  // the maths library takes the right-hand factor first
    return out;
}

inline UMath::Vector4 Conjugate(const UMath::Vector4& q) { return {-q.x, -q.y, -q.z, q.w}; }

inline UMath::Vector4 Normalised(const UMath::Vector4& q)
{
    const float s = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

// v turned by q.
inline UMath::Vector3 Turn(const UMath::Vector4& q, const UMath::Vector3& v)
{
    UMath::Vector3 out;
    VU0_v3quatrotate(q, v, out);
    return out;
}

// The turn about a unit axis by t turns.
inline UMath::Vector4 Quaternion(const UMath::Vector3& axis, float t)
{
    const float h = static_cast<float>(M_PI) * t;
    const float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

// The shortest turn taking direction u onto direction v (neither zero).
inline UMath::Vector4 Quaternion(const UMath::Vector3& u, const UMath::Vector3& v)
{
    using namespace Vec;
    const UMath::Vector3 a = Scale(u, 1.0f / Length(u));
    const UMath::Vector3 b = Scale(v, 1.0f / Length(v));
    const float c = Dot(a, b);
    if (c < -0.999999f) {
        // Opposite: half a turn about any axis square to u.
        UMath::Vector3 axis = Cross(a, UMath::Vector3{1.0f, 0.0f, 0.0f});
        if (LengthSq(axis) < 1e-6f) axis = Cross(a, UMath::Vector3{0.0f, 1.0f, 0.0f});
        return Quaternion(Scale(axis, 1.0f / Length(axis)), 0.5f);
    }
    const UMath::Vector3 x = Cross(a, b);
    return Normalised({x.x, x.y, x.z, 1.0f + c});
}

}  // namespace Articulation
}  // namespace Dynamics
