// The UMath helpers: scalar tools, constructors, normalisation and matrix helpers over the UMath records.
#pragma once

#include <bit>

#include "core/umath/UMathTypes.h"
#include "core/umath/VU0.h"

// Per-unit scale factors for moving tiny values into the normal float range and back.
static constexpr float kFloatScaleUp = std::bit_cast<float>(0x00800000u);  // smallest normal float
static constexpr float kFloatScaleDown = 1.0f / kFloatScaleUp;

// The float with the same 32 bits as the integer.
inline float IntAsFloat(const int& i) { return std::bit_cast<float>(i); }

// Side of p against the directed line a -> b in the x-z plane.
inline float PTDir(const UMath::Vector3& a, const UMath::Vector3& b, const UMath::Vector3& p)
{
    return (p.x - a.x) * (b.z - a.z) - (b.x - a.x) * (p.z - a.z);
}

namespace UMath {

// --- constructors and initialisers --------------------------------------------------

inline Vector2 Vector2Make(float x, float y) { return Vector2{x, y}; }
inline Vector3 Vector3Make(float x, float y, float z) { return Vector3{x, y, z}; }
inline Vector4 Vector4Make(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }
inline Vector4 Vector4Make(const Vector3& xyz, float w) { return Vector4{xyz.x, xyz.y, xyz.z, w}; }

inline void Clear(Vector3& v) { v.x = 0.0f; v.y = 0.0f; v.z = 0.0f; }
inline void Fill(Vector3* v, float x, float y, float z) { v->x = x; v->y = y; v->z = z; }

// --- 2-D vectors -------------------------------------------------------------------

inline void Scale(const Vector2& a, float s, Vector2& out) { out.x = a.x * s; out.y = a.y * s; }
// out = a * s + b
inline void ScaleAdd(const Vector2& a, float s, const Vector2& b, Vector2& out)
{
    out.x = a.x * s + b.x; out.y = a.y * s + b.y;
}
// out = a * (1 - t) + b * t
inline void Lerp(const Vector2& a, const Vector2& b, float t, Vector2& out)
{
    out.x = a.x * (1.0f - t) + b.x * t; out.y = a.y * (1.0f - t) + b.y * t;
}
inline float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
inline float Cross(const Vector2& a, const Vector2& b) { return a.x * b.y - b.x * a.y; }

// --- scalars -------------------------------------------------------------------------

inline float Lerp(float a, float b, float t) { return a + t * (b - a); }

// When lo > hi the result is lo.
inline float Clamp(float x, float lo, float hi) { return VU0_floatmax(lo, VU0_floatmin(x, hi)); }

// 0 at lo rising to 1 at hi; 0 everywhere when the range is 1e-6 or narrower.
inline float Ramp(float x, float lo, float hi)
{
    float range = hi - lo;
    if (range > 1e-6f) return VU0_floatmax(0.0f, VU0_floatmin((x - lo) / range, 1.0f));
    return 0.0f;
}
inline float RampedLerp(float a, float b, float x, float lo, float hi) { return a + (b - a) * Ramp(x, lo, hi); }

// Limits a to the bound b when both have the same sign.
inline float Limit(float a, float b)
{
    if (a * b <= 0.0f) return a;
    return a > 0.0f ? VU0_floatmin(a, b) : VU0_floatmax(a, b);
}

inline float Signum(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }
float SignumNoZero(float x);

// Rounds halves away from zero.
int RoundFloat(float x);

// True when the exponent bits of any element are all ones: NaNs and infinities alike.
inline bool IsNaN(float f) { return (std::bit_cast<u32>(f) & 0x7F800000u) == 0x7F800000u; }
inline bool IsNaN(const Vector3& v) { return IsNaN(v.x) || IsNaN(v.y) || IsNaN(v.z); }
inline bool IsNaN(const Vector4& v) { return IsNaN(v.x) || IsNaN(v.y) || IsNaN(v.z) || IsNaN(v.w); }
inline bool IsNaN(const Matrix4& m) { return IsNaN(m.v0) || IsNaN(m.v1) || IsNaN(m.v2) || IsNaN(m.v3); }

inline float Ceil(float x) { return bCeil(x); }
inline float Floor(float x) { return bFloor(x); }
inline float Mod(float a, float b) { return bFMod(a, b); }

// c0 + c1 x + c2 x^2 + c3 x^3
inline float Quadratic(float x, float c0, float c1, float c2, float c3)
{
    return c0 + c1 * x + c2 * x * x + c3 * x * x * x;
}

// --- lengths and normalisation --------------------------------------------------------

// Returns the length; a vector whose square root comes out 0 is left as it was.
float Normalize(Vector3& v);
float Normalize(Vector4& v);
// Divides by the length, but by no less than 1e-6; returns the divisor.
float Normalize(Vector2& v);

// --- matrices -----------------------------------------------------------------------------

// Scales x, y, z of rows 0, 1, 2 by s.x, s.y, s.z.
void Scale(Matrix4& m, const Vector3& s);

namespace Conversions {
inline float MPH2MPS(float x) { return x * std::bit_cast<float>(0x3EE4E11Eu); }    // 0.44703
inline float DEG2ANGLE(float x) { return x * std::bit_cast<float>(0x3B360B6Au); }  // 0.00277778 turns a degree
}  // namespace Conversions

}  // namespace UMath
