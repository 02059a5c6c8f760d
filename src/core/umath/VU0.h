// The VU0 maths family: vector, matrix, quaternion and angle operations on the UMath records.
// Every operation reads its inputs before it writes its output, so the output may be
// one of the inputs. "xyz" members leave the w of their output as it was.
#pragma once

#include "core/umath/UMathTypes.h"
#include "core/math/bScalar.h"


// --- scalars -------------------------------------------------------------------

inline float VU0_floatmin(float a, float b) { return a < b ? a : b; }
// A comparison with NaN is false, so b is returned when either argument is NaN: a NaN in a is
// dropped, one in b comes through.
inline float VU0_floatmax(float a, float b) { return a > b ? a : b; }
inline float VU0_fabs(float x) { return x >= 0.0f ? x : -x; }

// 1 / square root, or 0 where the square root is 0.
inline float VU0_rsqrt(float x)
{
    // The root is tested rather than x, so the division is guarded against anything bSqrt turns
    // into 0. For x = 4 the root is 2 and the result 0.5.
    float s = bSqrt(x);
    return s != 0.0f ? 1.0f / s : 0.0f;
}

// --- add, subtract, scale ------------------------------------------------------------

inline void VU0_v3add(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Vector3& out)
{
    // Each output component needs only the same component of the inputs, so out may be a or b
    // without a temporary.
    out.x = a.x + b.x; out.y = a.y + b.y; out.z = a.z + b.z;
}
inline void VU0_v4add(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x + b.x; out.y = a.y + b.y; out.z = a.z + b.z; out.w = a.w + b.w;
}
// out.w is neither read nor written, so a freshly declared out still needs its w set by the
// caller.
inline void VU0_v4addxyz(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x + b.x; out.y = a.y + b.y; out.z = a.z + b.z;
}

inline void VU0_v3sub(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Vector3& out)
{
    out.x = a.x - b.x; out.y = a.y - b.y; out.z = a.z - b.z;
}
// w is subtracted too: two points with w = 1 give a difference with w = 0, which
// VU0_MATRIX4_vect4mult then transforms without translation.
inline void VU0_v4sub(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x - b.x; out.y = a.y - b.y; out.z = a.z - b.z; out.w = a.w - b.w;
}
inline void VU0_v4subxyz(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x - b.x; out.y = a.y - b.y; out.z = a.z - b.z;
}

inline void VU0_v3scale(const UMath::Vector3& a, float s, UMath::Vector3& out)
{
    out.x = a.x * s; out.y = a.y * s; out.z = a.z * s;
}
// Component by component, so (1, 2, 3) and (2, 3, 4) give (2, 6, 12).
inline void VU0_v3scale(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Vector3& out)
{
    out.x = a.x * b.x; out.y = a.y * b.y; out.z = a.z * b.z;
}
// Scaling w matters for points: w = 1 scaled by 2 becomes 2 and picks up twice the translation in
// VU0_MATRIX4_vect4mult. The xyz forms avoid this.
inline void VU0_v4scale(const UMath::Vector4& a, float s, UMath::Vector4& out)
{
    out.x = a.x * s; out.y = a.y * s; out.z = a.z * s; out.w = a.w * s;
}
inline void VU0_v4scalexyz(const UMath::Vector4& a, float s, UMath::Vector4& out)
{
    out.x = a.x * s; out.y = a.y * s; out.z = a.z * s;
}
inline void VU0_v4scalexyz(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x * b.x; out.y = a.y * b.y; out.z = a.z * b.z;
}

// out = a * s + b
inline void VU0_v3scaleadd(const UMath::Vector3& a, float s, const UMath::Vector3& b, UMath::Vector3& out)
{
    out.x = a.x * s + b.x; out.y = a.y * s + b.y; out.z = a.z * s + b.z;
}
// With a direction a (w = 0) and a point b (w = 1), the result keeps w = 1 whatever s is, so it is
// still a point.
inline void VU0_v4scaleadd(const UMath::Vector4& a, float s, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x * s + b.x; out.y = a.y * s + b.y; out.z = a.z * s + b.z; out.w = a.w * s + b.w;
}
inline void VU0_v4scaleaddxyz(const UMath::Vector4& a, float s, const UMath::Vector4& b, UMath::Vector4& out)
{
    out.x = a.x * s + b.x; out.y = a.y * s + b.y; out.z = a.z * s + b.z;
}

// out = (a + b) * s
inline void VU0_v4addscale(const UMath::Vector4& a, const UMath::Vector4& b, float s, UMath::Vector4& out)
{
    // The sum is formed before scaling, so s = 0.5 gives the midpoint: 2 and 6 become 4, and two w
    // values of 1 stay 1.
    out.x = (a.x + b.x) * s; out.y = (a.y + b.y) * s; out.z = (a.z + b.z) * s; out.w = (a.w + b.w) * s;
}
inline void VU0_v4addscalexyz(const UMath::Vector4& a, const UMath::Vector4& b, float s, UMath::Vector4& out)
{
    out.x = (a.x + b.x) * s; out.y = (a.y + b.y) * s; out.z = (a.z + b.z) * s;
}

// out = a + t * (b - a)
inline void VU0_v3lerp(const UMath::Vector3& a, const UMath::Vector3& b, float t, UMath::Vector3& out)
{
    // t is not clamped, so values outside 0 to 1 extrapolate: from 2 to 4 with t = 1.5 gives 5. At
    // t = 1 rounding in b - a can leave the result slightly off b.
    out.x = a.x + t * (b.x - a.x); out.y = a.y + t * (b.y - a.y); out.z = a.z + t * (b.z - a.z);
}
inline void VU0_v4lerp(const UMath::Vector4& a, const UMath::Vector4& b, float t, UMath::Vector4& out)
{
    out.x = a.x + t * (b.x - a.x); out.y = a.y + t * (b.y - a.y);
    out.z = a.z + t * (b.z - a.z); out.w = a.w + t * (b.w - a.w);
}

inline void VU0_v3negate(UMath::Vector3& v) { v.x = -v.x; v.y = -v.y; v.z = -v.z; }
// Keeping w makes this the in-place conjugate when v holds a quaternion, the same result as
// VU0_qtranspose.
inline void VU0_v4negatexyz(UMath::Vector4& v) { v.x = -v.x; v.y = -v.y; v.z = -v.z; }

// --- products and lengths --------------------------------------------------------

inline float VU0_v3dotprod(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Use this form for quaternions, where w is part of the value; for two points with w = 1 it adds 1
// to the xyz product.
inline float VU0_v4dotprod(const UMath::Vector4& a, const UMath::Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float VU0_v4dotprodxyz(const UMath::Vector4& a, const UMath::Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the inputs negates the
// result. Parallel or zero inputs give a zero vector.
inline void VU0_v3crossprod(const UMath::Vector3& a, const UMath::Vector3& b, UMath::Vector3& out)
{
    // Each component mixes the other two components of both inputs, so all three are computed
    // before out is touched; writing directly would spoil y and z when out is a or b.
    UMath::Vector3 t = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    out = t;
}
inline void VU0_v4crossprodxyz(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    UMath::Vector3 t = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    out.x = t.x; out.y = t.y; out.z = t.z;
}

inline float VU0_v3lengthsquare(const UMath::Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
inline float VU0_v4lengthsquare(const UMath::Vector4& v) { return v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w; }
inline float VU0_v4lengthsquarexyz(const UMath::Vector4& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// No root is taken, so compare the result with a squared radius: (0, 0, 0) and (3, 4, 0) give 25,
// which matches a distance of 5.
inline float VU0_v3distancesquare(const UMath::Vector3& a, const UMath::Vector3& b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
inline float V3DistanceSquared(const UMath::Vector3& a, const UMath::Vector3& b) { return VU0_v3distancesquare(a, b); }
inline float VU0_v4distancesquarexyz(const UMath::Vector4& a, const UMath::Vector4& b)
{
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Horizontal measures: over x and z, y ignored.
inline float VU0_v3distancesquarexz(const UMath::Vector3& a, const UMath::Vector3& b)
{
    // Height has no effect: (0, 0, 0) and (3, 100, 4) give 25.
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}
inline float VU0_v3distancexz(const UMath::Vector3& a, const UMath::Vector3& b) { return bSqrt(VU0_v3distancesquarexz(a, b)); }
inline float VU0_v3lengthxz(const UMath::Vector3& v) { return bSqrt(v.x * v.x + v.z * v.z); }
inline float VU0_v4lengthxz(const UMath::Vector4& v) { return bSqrt(v.x * v.x + v.z * v.z); }

// Unit vector, or (0, 0, 0) when the squared length is at most 1e-6.
inline void VU0_v3unit(const UMath::Vector3& v, UMath::Vector3& out)
{
    // The threshold applies to the square, so vectors up to about 0.001 long become zero.
    // UVector3::Normalize differs: it leaves a vector it cannot normalise as it was.
    float sq = VU0_v3lengthsquare(v);
    if (sq > 1e-6f) {
        VU0_v3scale(v, VU0_rsqrt(sq), out);
    } else {
        // A NaN length also fails the comparison above and ends here as a zero vector.
        out.x = 0.0f; out.y = 0.0f; out.z = 0.0f;
    }
}

// --- initialisers ----------------------------------------------------------------------

inline void VU0_v4Init(UMath::Vector4& v) { v.x = 0.0f; v.y = 0.0f; v.z = 0.0f; v.w = 1.0f; }
void VU0_MATRIX4Init(UMath::Matrix4& m);
// Builds a scale matrix with x, y and z on the diagonal, so 1, 1, 1 gives the identity.
void VU0_MATRIX4Init(UMath::Matrix4& m, float x, float y, float z);

// --- matrices (row vectors on the left) ---------------------------------------------------

void VU0_MATRIX4_mult(const UMath::Matrix4& a, const UMath::Matrix4& b, UMath::Matrix4& out);
void VU0_MATRIX4_transpose(const UMath::Matrix4& m, UMath::Matrix4& out);
// Uses v.w as the weight of the translation row: 1 moves a point fully, 0 leaves a direction
// unmoved.
void VU0_MATRIX4_vect4mult(const UMath::Vector4& v, const UMath::Matrix4& m, UMath::Vector4& out);
void VU0_MATRIX4_vect4mult(const UMath::Vector4* in, const UMath::Matrix4& m, UMath::Vector4* out, int n);
void VU0_MATRIX4_vect3mult(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out);
void VU0_MATRIX3x4_vect3mult(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out);
void VU0_MATRIX3x4_vect4mult(const UMath::Vector4& v, const UMath::Matrix4& m, UMath::Vector4& out);
void VU0_MATRIX3x4dotprod(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out);
void VU0_MATRIX4setyrot(UMath::Matrix4& m, float turns);
void OrthoInverse(UMath::Matrix4& m);

// --- quaternions ------------------------------------------------------------------------

void VU0_qmul(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out);
// The conjugate, which undoes the rotation only when q has unit length, since nothing is divided
// by the length.
void VU0_qtranspose(const UMath::Vector4& q, UMath::Vector4& out);
// q must have unit length for the result to be a pure rotation; the axis formulas do not normalise
// it.
void VU0_quattom4(const UMath::Vector4& q, UMath::Matrix4& m);
void VU0_ExtractXAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out);
void VU0_ExtractYAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out);
void VU0_ExtractZAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out);
void VU0_m4toquat(const UMath::Matrix4& m, UMath::Vector4& q);
void VU0_v3quatrotate(const UMath::Vector4& q, const UMath::Vector3& v, UMath::Vector3& out);
void VU0_v3quatrotate_xlate(const UMath::Vector4& q, const UMath::Vector3& v, const UMath::Vector3& t, UMath::Vector3& out);

// --- angles, in turns (1.0 is one revolution) ----------------------------------------------

float VU0_Atan2(float y, float x);
// x must lie in [-1, 1], which the definition asserts. Results run from -0.25 to 0.25 turns.
float VU0_ASin(float x);
// Same precondition as VU0_ASin, but results run from 0 to 0.5 turns: an x of -1 gives 0.5.
float VU0_ACos(float x);
// Near the poles, where the cosine of the middle angle is at most 0.001 in size, out.z is set to 0
// and out.x carries the remaining rotation.
void VU0_Matrix4ToEuler(const UMath::Matrix4& m, UMath::Vector3& out);
