// The VU0 angle functions: arc tangent, arc sine and cosine, and Euler angles, all in turns.
#include "core/Korb.hpp"
#include "core/math/bAngle.h"
#include "core/umath/VU0.h"

#include <cmath>

namespace {

constexpr double kTurnsPerRadian = 1.0 / 6.283185307179586;

inline float ABS(float x) { return VU0_fabs(x); }

}  // namespace

// Magnitudes of 1e-6 or less count as 0; the result lies in [-0.5, 0.5).
float VU0_Atan2(float y, float x)
{
    if (VU0_fabs(y) <= 1e-6f) y = 0.0f;
    if (VU0_fabs(x) <= 1e-6f) x = 0.0f;
    s16 angle = static_cast<s16>(bATan(x, y));
    return static_cast<float>(angle) * (1.0f / 65536.0f);
}

float VU0_ASin(float x)
{
    bAssert(ABS(x) <= 1.0f);
    return static_cast<float>(std::asin(static_cast<double>(x)) * kTurnsPerRadian);
}

float VU0_ACos(float x)
{
    bAssert(ABS(x) <= 1.0f);
    return static_cast<float>(std::acos(static_cast<double>(x)) * kTurnsPerRadian);
}

void VU0_Matrix4ToEuler(const UMath::Matrix4& m, UMath::Vector3& out)
{
    float sp = m.v0.z;
    if (sp > 1.0f) sp = 1.0f;
    if (sp < -1.0f) sp = -1.0f;
    float cp = static_cast<float>(std::sqrt(static_cast<double>(1.0f - sp * sp)));
    if (m.v0.x < 0.0f && m.v2.z < 0.0f) cp = -cp;

    UMath::Vector3 r;
    if (VU0_fabs(cp) > 0.001f) {
        r.x = VU0_Atan2(m.v1.z / cp, m.v2.z / cp);
        r.y = -VU0_Atan2(sp, cp);
        r.z = VU0_Atan2(m.v0.y / cp, m.v0.x / cp);
    } else {
        // Near the poles.
        r.x = VU0_Atan2(-m.v2.y, m.v1.y);
        r.y = -static_cast<float>(std::asin(static_cast<double>(sp)) * kTurnsPerRadian);
        r.z = 0.0f;
    }
    out = r;
}
