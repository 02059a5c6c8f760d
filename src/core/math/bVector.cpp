// The base library's vector operations and constant vectors.
#include "core/math/bVector.h"

#include <cfloat>

#include "core/math/bScalar.h"

// Holds the shared constant vectors and the arithmetic, copy, length and comparison routines for
// the vector records. Results go through the out pointer, which must not be null, and scalars are
// returned. Lengths go through bSqrt, which returns 0 for inputs up to 5e-11, so a vector shorter
// than about 0.000007 counts as zero here and in the normalising functions.
const bQuaternion bIdentityQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
// The x axis, the same direction bNormalize falls back to for a zero vector.
const bVector3 bUnitVector3(1.0f, 0.0f, 0.0f);
const bVector4 bUnitVector4(1.0f, 0.0f, 0.0f, 0.0f);
// For comparing or copying only: squaring a component overflows to infinity.
const bVector3 bVector3FLT_MAX(FLT_MAX, FLT_MAX, FLT_MAX);

void bAdd(bVector2* out, const bVector2* a, const bVector2* b)
{
    // Each component depends only on the same component of the inputs, which is why out may be one
    // of them.
    out->x = a->x + b->x;
    out->y = a->y + b->y;
}

void bAdd(bVector3* out, const bVector3* a, const bVector3* b)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
}

void bAdd(bVector4* out, const bVector4* a, const bVector4* b)
{
    out->x = a->x + b->x;
    out->y = a->y + b->y;
    out->z = a->z + b->z;
    out->w = a->w + b->w;
}

void bSub(bVector2* out, const bVector2* a, const bVector2* b)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
}

void bSub(bVector3* out, const bVector3* a, const bVector3* b)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
}

void bSub(bVector4* out, const bVector4* a, const bVector4* b)
{
    out->x = a->x - b->x;
    out->y = a->y - b->y;
    out->z = a->z - b->z;
    out->w = a->w - b->w;
}

void bScale(bVector2* out, const bVector2* v, float s)
{
    out->x = v->x * s;
    out->y = v->y * s;
}

void bScale(bVector3* out, const bVector3* v, float s)
{
    out->x = v->x * s;
    out->y = v->y * s;
    out->z = v->z * s;
}

void bScale(bVector4* out, const bVector4* v, float s)
{
    out->x = v->x * s;
    out->y = v->y * s;
    out->z = v->z * s;
    out->w = v->w * s;
}

void bScale(bVector3* out, const bVector3* a, const bVector3* b)
{
    out->x = a->x * b->x;
    out->y = a->y * b->y;
    out->z = a->z * b->z;
}

void bScaleAdd(bVector2* out, const bVector2* a, const bVector2* b, float s)
{
    // The factor applies to b alone: a (1, 2), b (3, 4) and s 2 give (7, 10).
    out->x = a->x + b->x * s;
    out->y = a->y + b->y * s;
}

void bScaleAdd(bVector3* out, const bVector3* a, const bVector3* b, float s)
{
    out->x = a->x + b->x * s;
    out->y = a->y + b->y * s;
    out->z = a->z + b->z * s;
}

void bScaleAdd(bVector4* out, const bVector4* a, const bVector4* b, float s)
{
    out->x = a->x + b->x * s;
    out->y = a->y + b->y * s;
    out->z = a->z + b->z * s;
    out->w = a->w + b->w * s;
}

void bNeg(bVector3* out, const bVector3* v)
{
    out->x = -v->x;
    out->y = -v->y;
    out->z = -v->z;
}

void bCopy(bVector2* out, const bVector2* v)
{
    out->x = v->x;
    out->y = v->y;
}

void bCopy(bVector3* out, const bVector3* v)
{
    // The pad is left alone, unlike in a struct assignment, so two equal vectors may still differ
    // byte for byte.
    out->x = v->x;
    out->y = v->y;
    out->z = v->z;
}

void bCopy(bVector4* out, const bVector4* v)
{
    out->x = v->x;
    out->y = v->y;
    out->z = v->z;
    out->w = v->w;
}

void bCopy(bVector4* out, const bVector3* v)
{
    // A default-constructed bVector4 has an indeterminate w, so set it separately or use the
    // overload below.
    out->x = v->x;
    out->y = v->y;
    out->z = v->z;
}

void bCopy(bVector4* out, const bVector3* v, float w)
{
    out->x = v->x;
    out->y = v->y;
    out->z = v->z;
    // Under a matrix with its translation in row 3, w = 1 makes a point that is moved and w = 0 a
    // direction that is only turned.
    out->w = w;
}

void bFill(bVector3* out, float x, float y, float z)
{
    out->x = x;
    out->y = y;
    out->z = z;
}

void bFill(bVector4* out, float x, float y, float z, float w)
{
    out->x = x;
    out->y = y;
    out->z = z;
    out->w = w;
}

float bDot(const bVector2* a, const bVector2* b) { return a->x * b->x + a->y * b->y; }
float bDot(const bVector3* a, const bVector3* b) { return a->x * b->x + a->y * b->y + a->z * b->z; }
float bDot(const bVector4* a, const bVector4* b) { return a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w; }

void bCross(bVector3* out, const bVector3* a, const bVector3* b)
{
    // Every result needs components of both inputs that the others also read, so all three are
    // computed before out is written; out may then be a or b. The x axis crossed with the y axis
    // gives z.
    const float x = a->y * b->z - a->z * b->y;
    const float y = a->z * b->x - a->x * b->z;
    const float z = a->x * b->y - a->y * b->x;
    out->x = x;
    out->y = y;
    out->z = z;
}

// The z a 3D cross product would have: (1, 0) with (0, 1) gives 1, the reverse order gives -1, and
// parallel vectors give 0.
float bCross(const bVector2* a, const bVector2* b) { return a->x * b->y - a->y * b->x; }

float bLength(const bVector2* v) { return bSqrt(v->x * v->x + v->y * v->y); }
float bLength(const bVector3* v) { return bSqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

float bDistBetween(const bVector2* a, const bVector2* b)
{
    const float dx = a->x - b->x, dy = a->y - b->y;
    return bSqrt(dx * dx + dy * dy);
}

float bSquaredDistBetween(const bVector3* a, const bVector3* b)
{
    const float dx = a->x - b->x, dy = a->y - b->y, dz = a->z - b->z;
    // Saves the square root; compare it with a squared radius.
    return dx * dx + dy * dy + dz * dz;
}

float bDistBetween(const bVector3* a, const bVector3* b) { return bSqrt(bSquaredDistBetween(a, b)); }

float bFastDistBetween(const bVector2* a, const bVector2* b)
{
    const float dx = a->x - b->x, dy = a->y - b->y;
    // No root, at the price of accuracy: offsets 3 and 4 give 7 where the true distance is 5. The
    // result ranges from the true distance up to about 1.41 times it, the worst case being a
    // diagonal.
    return (dx < 0.0f ? -dx : dx) + (dy < 0.0f ? -dy : dy);
}

void bNormalize(bVector2* out, const bVector2* v)
{
    const float len = bLength(v);
    // Avoids dividing by zero and still hands the caller a unit vector, so a caller that must
    // detect a zero vector has to test before the call.
    if (len == 0.0f) {
        out->x = 1.0f;
        out->y = 0.0f;
        return;
    }
    out->x = v->x / len;
    out->y = v->y / len;
}

void bNormalize(bVector3* out, const bVector3* v)
{
    const float len = bSqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (len == 0.0f) {
        bFill(out, 1.0f, 0.0f, 0.0f);
        return;
    }
    out->x = v->x / len;
    out->y = v->y / len;
    out->z = v->z / len;
}

void bNormalize(bVector3* out, const bVector3* v, float len)
{
    const float cur = bSqrt(v->x * v->x + v->y * v->y + v->z * v->z);
    if (cur == 0.0f) {
        // The fallback keeps the requested length, along x.
        bFill(out, len, 0.0f, 0.0f);
        return;
    }
    // For v (3, 0, 4) and len 10, cur is 5 and s is 2, giving (6, 0, 8). A negative len reverses
    // the direction.
    const float s = len / cur;
    bScale(out, v, s);
}

void bNormalize(bVector4* out, const bVector4* v)
{
    // As w counts towards the length, x, y and z form a unit vector only when w is 0: (0, 0, 3, 4)
    // has length 5 and gives z 0.6.
    const float len = bSqrt(bDot(v, v));
    if (len == 0.0f) {
        out->x = 1.0f;
        out->y = 0.0f;
        out->z = 0.0f;
        return;
    }
    out->x = v->x / len;
    out->y = v->y / len;
    out->z = v->z / len;
}

static bool bWithin(float a, float b, float tol)
{
    const float d = a - b;
    // The limit itself still counts as equal, and tol 0 asks for equal values. A NaN difference
    // fails the comparison and so reads as not equal.
    return (d < 0.0f ? -d : d) <= tol;
}

bool bEqual(const bVector2* a, const bVector2* b, float tol)
{
    // Tested per axis, so two equal points can lie up to about 1.41 times tol apart on the
    // diagonal.
    return bWithin(a->x, b->x, tol) && bWithin(a->y, b->y, tol);
}

bool bEqual(const bVector3* a, const bVector3* b, float tol)
{
    return bWithin(a->x, b->x, tol) && bWithin(a->y, b->y, tol) && bWithin(a->z, b->z, tol);
}
