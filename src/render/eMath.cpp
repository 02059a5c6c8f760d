// The renderer's matrix products, rotations, translations, inverses and sine.
#include "render/eMath.h"

#include <cmath>

#include "core/math/bAngle.h"
#include "host/gx/MTX.h"

namespace {

// 2 pi over the 16-bit turn.
constexpr float kAngleToRadians = 9.58738019e-05f;

// Views the four vector rows as a float[4][4] for the MTX calls; this holds as long as bMatrix4 is
// sixteen contiguous floats with v0 first.
float (*AsRows(bMatrix4* m))[4] { return reinterpret_cast<float (*)[4]>(m); }
const float (*AsRows(const bMatrix4* m))[4] { return reinterpret_cast<const float (*)[4]>(m); }

// The cosine is the sine taken a quarter turn further on. Angle 16384 becomes 1.5708 radians, so
// sn is about 1 and cs, from eSin(3.1416), about 0.
void SinCos(unsigned short angle, float* sn, float* cs)
{
    const float radians = static_cast<float>(angle) * kAngleToRadians;
    *sn = eSin(radians);
    *cs = eSin(radians + 1.57079637f);
}

// The rotation about coordinate axis `axis` in the row-vector sense.
void CreateRotation(bMatrix4* out, unsigned short angle, int axis)
{
    float sn, cs;
    SinCos(angle, &sn, &cs);
    eIdentity(out);
    float (*r)[4] = AsRows(out);
    // The other two axes follow in cyclic order, which keeps the sense of turn the same for the
    // three axes. Axis 2 gives a = 0 and b = 1, so row 0 is (cs, sn, 0, 0) and x turns towards y;
    // axis 1 gives a = 2 and b = 0, so z turns towards x.
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    r[a][a] = cs;
    r[a][b] = sn;
    r[b][a] = -sn;
    r[b][b] = cs;
}

void Rotate(bMatrix4* out, const bMatrix4* m, unsigned short angle, int axis)
{
    // The rotation is built in a local, so out may be m itself.
    bMatrix4 r;
    CreateRotation(&r, angle, axis);
    eMulMatrix(out, m, &r);
}

}  // namespace

bMatrix4 eMathIdentityMatrix;
bMatrix4 eMathZeroMatrix;

void eMathInit()
{
    eIdentity(&eMathIdentityMatrix);
    eMathZeroMatrix.v0 = eMathZeroMatrix.v1 = eMathZeroMatrix.v2 = eMathZeroMatrix.v3 = bVector4(0, 0, 0, 0);
}

void eIdentity(bMatrix4* out) { PSMTX44Identity(AsRows(out)); }

// With row vectors the product applies a first and b second, which is why eTranslate and Rotate
// act after m.
void eMulMatrix(bMatrix4* out, const bMatrix4* a, const bMatrix4* b) { PSMTX44Concat(AsRows(a), AsRows(b), AsRows(out)); }

void eMulVector(bVector4* out, const bMatrix4* m, const bVector4* v)
{
    // The copy lets out be v: without it, writing out->x would spoil the x that the next three
    // sums still read.
    const bVector4 s = *v;
    out->x = s.x * m->v0.x + s.y * m->v1.x + s.z * m->v2.x + s.w * m->v3.x;
    out->y = s.x * m->v0.y + s.y * m->v1.y + s.z * m->v2.y + s.w * m->v3.y;
    out->z = s.x * m->v0.z + s.y * m->v1.z + s.z * m->v2.z + s.w * m->v3.z;
    out->w = s.x * m->v0.w + s.y * m->v1.w + s.z * m->v2.w + s.w * m->v3.w;
}

void eMulVector(bVector3* out, const bMatrix4* m, const bVector3* v)
{
    const bVector3 s = *v;
    // Row 3 is added in full, so a direction passed here would be translated too, and nothing
    // divides by w.
    out->x = s.x * m->v0.x + s.y * m->v1.x + s.z * m->v2.x + m->v3.x;
    out->y = s.x * m->v0.y + s.y * m->v1.y + s.z * m->v2.y + m->v3.y;
    out->z = s.x * m->v0.z + s.y * m->v1.z + s.z * m->v2.z + m->v3.z;
}

void eCreateTranslationMatrix(bMatrix4* out, const bVector3* v)
{
    // The identity goes first, as it would wipe the translation row if it came later.
    eIdentity(out);
    out->v3 = bVector4(v->x, v->y, v->z, 1.0f);
}

void eTranslate(bMatrix4* out, const bMatrix4* m, const bVector3* v)
{
    bMatrix4 t;
    eCreateTranslationMatrix(&t, v);
    eMulMatrix(out, m, &t);
}

void eCreateRotationY(bMatrix4* out, unsigned short angle) { CreateRotation(out, angle, 1); }
void eCreateRotationZ(bMatrix4* out, unsigned short angle) { CreateRotation(out, angle, 2); }
void eRotateX(bMatrix4* out, const bMatrix4* m, unsigned short angle) { Rotate(out, m, angle, 0); }
void eRotateY(bMatrix4* out, const bMatrix4* m, unsigned short angle) { Rotate(out, m, angle, 1); }
void eRotateZ(bMatrix4* out, const bMatrix4* m, unsigned short angle) { Rotate(out, m, angle, 2); }

void eCreateAxisRotationMatrix(bMatrix4* out, const bVector3& axis, unsigned short angle)
{
    const float cs = bCos(angle);
    const float sn = bSin(angle);
    const float t = 1.0f - cs;
    const float x = axis.x, y = axis.y, z = axis.z;
    // The axis must have unit length or the result also scales. The sine terms sit transposed to
    // those of CreateRotation: for (0, 0, 1) and a quarter turn, row 0 is (0, -1, 0) here and (0,
    // 1, 0) there.
    out->v0 = bVector4(t * x * x + cs, t * x * y - sn * z, t * x * z + sn * y, 0.0f);
    out->v1 = bVector4(t * x * y + sn * z, t * y * y + cs, t * y * z - sn * x, 0.0f);
    out->v2 = bVector4(t * x * z - sn * y, t * y * z + sn * x, t * z * z + cs, 0.0f);
    out->v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
}

bMatrix4* eInvertMatrix(bMatrix4* out, const bMatrix4* m)
{
    // A singular matrix has no inverse: the identity is the harmless answer.
    if (C_MTX44Inverse(AsRows(m), AsRows(out)) == 0) eIdentity(out);
    return out;
}

float eSin(float x)
{
    constexpr float kTwoPi = 6.28318548f;
    constexpr float kPi = 3.14159274f;
    constexpr float kHalfPi = 1.57079637f;
    // Whole turns are stepped off one at a time; an angle so far out that the
    // steps would take long (or never end, as for infinity) takes a remainder.
    if (!(std::fabs(x) < 65536.0f)) x = std::fmod(x, kTwoPi);
    while (x > kTwoPi) x -= kTwoPi;
    while (x < 0.0f) x += kTwoPi;
    float sign = 1.0f;
    // Two folds bring x from [0, 2 pi] into [0, pi/2], where the polynomial is used: sin(x) =
    // -sin(x - pi), then sin(x) = sin(pi - x). For x = 5 the first leaves 1.858 with sign -1, the
    // second 1.283, and the result is -0.959.
    if (x >= kPi) {
        x -= kPi;
        sign = -1.0f;
    }
    if (x >= kHalfPi) x = kPi - x;
    const float x2 = x * x;
    // Odd powers up to x^9 in nested form. The coefficients lie near the Taylor ones but differ
    // slightly, so treat them as one set.
    const float series =
        x + x * x2 * (-0.166666567f + x2 * (0.0083330255f + x2 * (-0.000198074136f + x2 * 2.60188699e-06f)));
    return sign * series;
}

// A negative x with a fractional y gives NaN, as std::pow does.
float ePowf(float x, float y) { return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y))); }
