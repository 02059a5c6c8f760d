// Flat, pointer-style vector and rotation functions over the UMath records.
#include "core/umath/UQxLibs.h"

#include <cmath>

#include "core/umath/VU0.h"

float rsqrt(float x) { return bSqrt(x); }

float v3length(const UMath::Vector3* v) { return bSqrt(v->x * v->x + v->y * v->y + v->z * v->z); }

float v3dotprod(const UMath::Vector3* a, const UMath::Vector3* b) { return a->y * b->y + a->x * b->x + a->z * b->z; }

void v3crossprod(const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest)
{
    // Built in a local so that dest may be the same vector as a or b.
    UMath::Vector3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
    *dest = r;
}

void v3unit(const UMath::Vector3* src, UMath::Vector3* dest)
{
    float len = v3length(src);
    // The test keeps a zero length out of the division; src and dest may be the same vector.
    if (len > 0.0f) {
        float inv = 1.0f / len;
        UMath::Vector3 r = {src->x * inv, src->y * inv, src->z * inv};
        *dest = r;
    } else {
        *dest = *src;
    }
}

void v3add(int n, const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest)
{
    // Elements are handled one at a time in rising order, and an n of 0 or less writes nothing.
    for (int i = 0; i < n; ++i) VU0_v3add(a[i], b[i], dest[i]);
}

void v3sub(int n, const UMath::Vector3* a, const UMath::Vector3* b, UMath::Vector3* dest)
{
    for (int i = 0; i < n; ++i) VU0_v3sub(a[i], b[i], dest[i]);
}

void rsincos(const float* turns, float* sine, float* cosine)
{
    // One turn is 2 pi radians, so 0.25 turns gives a sine of 1 and a cosine of about 0.
    float t = *turns * 6.2831855f;
    *sine = static_cast<float>(std::sin(static_cast<double>(t)));
    *cosine = static_cast<float>(std::cos(static_cast<double>(t)));
}

namespace {

// The plane a rotation turns: about x, y or z.
enum Plane { kYZ, kZX, kXY };

// Each row of src, as a row vector, times the rotation; written to dest.
void MultRot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns, Plane plane)
{
    float s, c;
    rsincos(&turns, &s, &c);
    const UMath::Vector4* in[4] = {&src->v0, &src->v1, &src->v2, &src->v3};
    // The whole result is gathered here before dest is written, so src and dest may be the same
    // matrix.
    UMath::Matrix4 r;
    UMath::Vector4* out[4] = {&r.v0, &r.v1, &r.v2, &r.v3};
    for (int i = 0; i < 4; ++i) {
        const UMath::Vector4& v = *in[i];
        UMath::Vector4& o = *out[i];
        // Copies the components the rotation leaves alone, w included; the switch then rewrites
        // two of them, reading from v because o is already changing.
        o = v;
        switch (plane) {
        // A positive quarter turn (s = 1, c = 0) takes y to z here, z to x in the next case and x
        // to y in the last.
        case kYZ: o.y = v.y * c - v.z * s; o.z = v.y * s + v.z * c; break;
        case kZX: o.x = v.x * c + v.z * s; o.z = v.z * c - v.x * s; break;
        case kXY: o.x = v.x * c - v.y * s; o.y = v.x * s + v.y * c; break;
        }
    }
    *dest = r;
}

}  // namespace

// Like the two below, this turns all four rows, so the translation in v3 is rotated along with the
// axes.
void MATRIX4_multxrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns) { MultRot(src, dest, turns, kYZ); }
void MATRIX4_multyrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns) { MultRot(src, dest, turns, kZX); }
void MATRIX4_multzrot(const UMath::Matrix4* src, UMath::Matrix4* dest, float turns) { MultRot(src, dest, turns, kXY); }
