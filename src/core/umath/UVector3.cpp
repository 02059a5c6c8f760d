// UVector3: normalisation and signed angles between vectors.
#include "core/umath/UVector3.h"

#include <cmath>

#include "core/umath/UMath.h"

// Signed angles come from normalising copies of both vectors and taking the arc cosine of their
// dot product; the horizontal form flattens y first.
float UVector3::Normalize() { return UMath::Normalize(*this); }

float UVector3::GetAngle(const UMath::Vector3& b, const UMath::Vector3& axis) const
{
    UVector3 na(*this), nb(b);
    na.Normalize();
    nb.Normalize();
    float d = VU0_v3dotprod(na, nb);

    UVector3 n;
    VU0_v3crossprod(na, nb, n);
    n.Normalize();
    float sign = VU0_v3dotprod(n, axis) < 0.0f ? -1.0f : 1.0f;

    // Rounding can carry the dot product just past 1 or -1, where acos returns NaN, so both ends
    // are answered here.
    if (d >= 1.0f) return 0.0f;
    if (d <= -1.0f) return sign * 3.1415927f;
    return sign * static_cast<float>(std::acos(static_cast<double>(d)));
}

float UVector3::GetAngleXZ(const UMath::Vector3& b) const
{
    UVector3 a(x, 0.0f, z);
    return a.GetAngle(UMath::Vector3{b.x, 0.0f, b.z}, UMath::Vector3{0.0f, 1.0f, 0.0f});
}
