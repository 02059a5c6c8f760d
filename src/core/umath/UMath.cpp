// The UMath constants and the out-of-line UMath helpers.
#include "core/umath/UMath.h"

#include <cstdlib>

#include "core/ConsoleArith.h"
#include "core/umath/UTransform.h"

namespace UMath {

const Vector2 Vector2::kZero = {0.0f, 0.0f};
const Vector3 Vector3::kZero = {0.0f, 0.0f, 0.0f};
const Vector4 Vector4::kZero = {0.0f, 0.0f, 0.0f, 0.0f};
const Vector4 Vector4::kIdentity = {0.0f, 0.0f, 0.0f, 1.0f};
const Matrix4 Matrix4::kIdentity = {
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
};

// The single-precision +infinity (0x7F800000), so that every finite value
// compares below it and a minimum search started here finds its first candidate.
const float Infinity = std::bit_cast<float>(0x7F800000u);

float SignumNoZero(float x)
{
    float s = Signum(x);
    if (s != 0.0f) return s;
    return (std::rand() & 1) ? 1.0f : -1.0f;
}

int RoundFloat(float x)
{
    int t = FloatToInt32Sat(x);
    float frac = x - static_cast<float>(t);
    if (x > 0.0f) {
        if (frac >= 0.5f) return t + 1;
    } else if (frac <= -0.5f) {
        return t - 1;
    }
    return t;
}

float Normalize(Vector3& v)
{
    float len = bSqrt(VU0_v3lengthsquare(v));
    if (len != 0.0f) VU0_v3scale(v, 1.0f / len, v);
    return len;
}

float Normalize(Vector4& v)
{
    float len = bSqrt(VU0_v4lengthsquare(v));
    if (len != 0.0f) VU0_v4scale(v, 1.0f / len, v);
    return len;
}

float Normalize(Vector2& v)
{
    float len = bSqrt(v.x * v.x + v.y * v.y);
    float d = len >= 1e-6f ? len : 1e-6f;
    Scale(v, 1.0f / d, v);
    return d;
}

void Scale(Matrix4& m, const Vector3& s)
{
    m.v0.x *= s.x; m.v0.y *= s.x; m.v0.z *= s.x;
    m.v1.x *= s.y; m.v1.y *= s.y; m.v1.z *= s.y;
    m.v2.x *= s.z; m.v2.y *= s.z; m.v2.z *= s.z;
}

}  // namespace UMath

// The utility unit's identity transform.
[[maybe_unused]] static UTransform sIdentityTransform(UMath::Matrix4::kIdentity);
