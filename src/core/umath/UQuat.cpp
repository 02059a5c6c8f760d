// UQuat: axis-angle and shortest-arc quaternion builders.
#include "core/umath/UQuat.h"

#include <cmath>

#include "core/umath/UMath.h"

void UQuat::BuildAxisAngle(const UMath::Vector3& axis, float radians)
{
    float h = radians * 0.5f;
    float s = static_cast<float>(std::sin(static_cast<double>(h)));
    w = static_cast<float>(std::cos(static_cast<double>(h)));
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
}

void UQuat::BuildDeltaAxis(const UMath::Vector3& a, const UMath::Vector3& b)
{
    float d = VU0_v3dotprod(a, b);
    if (d > 0.99999f) {
        *this = UMath::Vector4::kIdentity;
        return;
    }
    UMath::Vector3 ax;
    VU0_v3crossprod(a, b, ax);
    if (d < -0.99999f) {
        // Opposite vectors: a half turn about the (normalised) cross product.
        UMath::Vector4 q = {ax.x, ax.y, ax.z, 0.0f};
        if (UMath::Normalize(q) == 0.0f) {
            // Exactly (or all but exactly) opposite: the cross product gives no
            // axis, so turn half about any axis perpendicular to a instead of
            // returning a zero quaternion, which is no rotation at all.
            q = VU0_fabs(a.x) < 0.9f ? UMath::Vector4{0.0f, a.z, -a.y, 0.0f} : UMath::Vector4{-a.z, 0.0f, a.x, 0.0f};
            UMath::Normalize(q);
        }
        *this = q;
        return;
    }
    float s = bSqrt(2.0f * (1.0f + d));
    x = ax.x / s;
    y = ax.y / s;
    z = ax.z / s;
    w = s * 0.5f;
}
