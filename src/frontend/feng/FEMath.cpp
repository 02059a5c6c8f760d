// The engine's colour, vector, quaternion and matrix operations and the
// key tracks' interpolation helpers.
#include "frontend/feng/FEMath.h"

#include "frontend/feng/FEngStd.h"

namespace {
// Does the arithmetic behind colours, transforms and key blending. Colour channels are signed and
// may leave 0 to 255 during sums; they are clamped when packed. Points are row vectors with the
// translation in the matrix's fourth row, and quaternions convert to that same layout. The blends
// mix two keys by a fraction and apply a base value: numbers, vectors and colours go component by
// component and add it, while rotations multiply by it.
long FEClampChannel(long c) { return c < 0 ? 0 : (c > 255 ? 255 : c); }
}  // namespace

// From the top byte down the order is a, r, g, b: 0x80FF4020 gives a 128, r 255, g 64, b 32.
FEColor::FEColor(unsigned long packed)
    : b(static_cast<long>(packed & 0xFF)), g(static_cast<long>((packed >> 8) & 0xFF)),
      r(static_cast<long>((packed >> 16) & 0xFF)), a(static_cast<long>((packed >> 24) & 0xFF))
{
}

FEColor::operator unsigned long() const
{
    // Clamping comes before the shifts, as a channel of 300 would otherwise spill into its
    // neighbour's bits; it packs as 255, and -5 as 0.
    return (static_cast<unsigned long>(FEClampChannel(a)) << 24) |
           (static_cast<unsigned long>(FEClampChannel(r)) << 16) |
           (static_cast<unsigned long>(FEClampChannel(g)) << 8) | static_cast<unsigned long>(FEClampChannel(b));
}

FEColor& FEColor::operator+=(const FEColor& c)
{
    // Sums are not clamped, so 200 + 100 stays 300 and taking 50 off later gives 250.
    b += c.b;
    g += c.g;
    r += c.r;
    a += c.a;
    return *this;
}

FEColor FEColor::operator+(const FEColor& c) const { return FEColor(r + c.r, g + c.g, b + c.b, a + c.a); }
FEColor FEColor::operator-(const FEColor& c) const { return FEColor(r - c.r, g - c.g, b - c.b, a - c.a); }

void FEVector2::Normalize()
{
    const float length = FEngSqrt(x * x + y * y);
    // A zero vector is left as it is, which avoids dividing by zero.
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
}

FEQuaternion FEQuaternion::operator*(const FEQuaternion& q) const
{
    // The cross product makes the order matter: the x unit times the y unit gives +z, the reverse
    // -z.
    return FEQuaternion(y * q.z - z * q.y + x * q.w + q.x * w,
                        z * q.x - x * q.z + y * q.w + q.y * w,
                        x * q.y - y * q.x + z * q.w + q.z * w,
                        w * q.w - (x * q.x + y * q.y + z * q.z));
}

void FEQuaternion::GetMatrix(FEMatrix4* m) const
{
    // Sets the fourth row and column, which the lines below leave alone. They expect a unit
    // quaternion: a quarter turn about z (z = w = 0.7071) gives m11 = 0 and m12 = 1, taking (1, 0,
    // 0) to (0, 1, 0).
    m->Identify();
    m->m11 = 1.0f - 2.0f * (y * y + z * z);
    m->m12 = 2.0f * (x * y + w * z);
    m->m13 = 2.0f * (x * z - w * y);
    m->m21 = 2.0f * (x * y - w * z);
    m->m22 = 1.0f - 2.0f * (x * x + z * z);
    m->m23 = 2.0f * (y * z + w * x);
    m->m31 = 2.0f * (x * z + w * y);
    m->m32 = 2.0f * (y * z - w * x);
    m->m33 = 1.0f - 2.0f * (x * x + y * y);
}

float QuaternionDot(const FEQuaternion& a, const FEQuaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
// The squared length; NormalizeQuaternion takes the root.
float QuaternionNorm(const FEQuaternion& q) { return QuaternionDot(q, q); }

FEQuaternion NormalizeQuaternion(const FEQuaternion& q)
{
    const float length = FEngSqrt(QuaternionNorm(q));
    return length > 0.0f ? q * (1.0f / length) : q;
}

void FEMatrix4::Identify()
{
    *this = FEMatrix4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void FEMultMatrix(FEMatrix4* out, const FEMatrix4* a, const FEMatrix4* b)
{
    const float* pa = &a->m11;
    const float* pb = &b->m11;
    // Collected apart so that `out` may be `a` or `b`. With row vectors the product applies `a`
    // first, then `b`.
    float result[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            result[i * 4 + j] = pa[i * 4] * pb[j] + pa[i * 4 + 1] * pb[4 + j] + pa[i * 4 + 2] * pb[8 + j] +
                                pa[i * 4 + 3] * pb[12 + j];
    FEngMemCpy(&out->m11, result, sizeof(result));
}

void FEMultMatrix(FEVector3* out, const FEMatrix4* m, const FEVector3* v)
{
    // A copy, because FEQuad::MultMatrix passes the same point as input and output. The fourth
    // column is not used, so there is no perspective divide.
    const FEVector3 p = *v;
    out->x = p.x * m->m11 + p.y * m->m21 + p.z * m->m31 + m->m41;
    out->y = p.x * m->m12 + p.y * m->m22 + p.z * m->m32 + m->m42;
    out->z = p.x * m->m13 + p.y * m->m23 + p.z * m->m33 + m->m43;
}

void FEQuad::MultMatrix(const FEMatrix4* m)
{
    for (FEVector3& point : p) FEMultMatrix(&point, m, &point);
}

namespace {
float FEQuadExtreme(const FEQuad& quad, bool useY, bool wantMax)
{
    // Starting from a real corner, not from 0, keeps the result right for quads wholly on one side
    // of the origin.
    float best = useY ? quad.p[0].y : quad.p[0].x;
    for (const FEVector3& point : quad.p) {
        const float value = useY ? point.y : point.x;
        if (wantMax ? value > best : value < best) best = value;
    }
    return best;
}
}  // namespace

float FEQuad::GetMinX() const { return FEQuadExtreme(*this, false, false); }
float FEQuad::GetMaxX() const { return FEQuadExtreme(*this, false, true); }
float FEQuad::GetMinY() const { return FEQuadExtreme(*this, true, false); }
float FEQuad::GetMaxY() const { return FEQuadExtreme(*this, true, true); }

void FELerpInteger(long a, long b, float f, long base, long* out)
{
    *out = base + a + static_cast<long>(f * static_cast<float>(b - a) + 0.5f);
}

// `f` is not clamped; values outside 0 to 1 extrapolate.
void FELerpFloat(float a, float b, float f, float base, float* out) { *out = base + a + f * (b - a); }

void FELerpVector2(const FEVector2& a, const FEVector2& b, float f, const FEVector2& base, FEVector2* out)
{
    FELerpFloat(a.x, b.x, f, base.x, &out->x);
    FELerpFloat(a.y, b.y, f, base.y, &out->y);
}

void FELerpVector3(const FEVector3& a, const FEVector3& b, float f, const FEVector3& base, FEVector3* out)
{
    FELerpFloat(a.x, b.x, f, base.x, &out->x);
    FELerpFloat(a.y, b.y, f, base.y, &out->y);
    FELerpFloat(a.z, b.z, f, base.z, &out->z);
}

void FELerpColor(const FEColor& a, const FEColor& b, float f, const FEColor& base, FEColor* out)
{
    FELerpInteger(a.b, b.b, f, base.b, &out->b);
    FELerpInteger(a.g, b.g, f, base.g, &out->g);
    FELerpInteger(a.r, b.r, f, base.r, &out->r);
    FELerpInteger(a.a, b.a, f, base.a, &out->a);
}

void FELerpQuaternion(const FEQuaternion& a, const FEQuaternion& b, float f, const FEQuaternion& base,
                      FEQuaternion* out)
{
    FEQuaternion q = b;
    float dot = QuaternionDot(a, b);
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the shorter way round.
    if (dot < 0.0f) {
        q = -b;
        dot = -dot;
    }
    FEQuaternion r;
    // Near 1 the angle, and so the sine divided by below, approaches 0; a straight blend brought
    // back to unit length takes over there. At 90 degrees and f = 0.5 the sine branch weights both
    // keys by 0.7071.
    if (dot < 0.999f) {
        const float theta = FEngACos(dot);
        r = (a * FEngSin((1.0f - f) * theta) + q * FEngSin(f * theta)) * (1.0f / FEngSin(theta));
    } else {
        r = NormalizeQuaternion(a + (q - a) * f);
    }
    *out = r * base;
}
