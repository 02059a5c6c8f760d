// The VU0 matrix operations: products, transposes, vector transforms and rotation set-up.
#include "core/umath/VU0.h"

#include <cmath>
#include <cstring>

namespace {

// A matrix as a 4x4 array of its elements, m[row][column].
struct Elems {
    float m[4][4];
};

// The copy relies on Matrix4 holding rows v0 to v3 as sixteen consecutive floats; a change to that
// layout would break the indexed operations here.
Elems ToElems(const UMath::Matrix4& m)
{
    Elems e;
    std::memcpy(e.m, &m, sizeof(e.m));
    return e;
}

void FromElems(const Elems& e, UMath::Matrix4& m) { std::memcpy(&m, e.m, sizeof(e.m)); }

}  // namespace

void VU0_MATRIX4Init(UMath::Matrix4& m) { m = UMath::Matrix4::kIdentity; }

void VU0_MATRIX4Init(UMath::Matrix4& m, float x, float y, float z)
{
    // The last diagonal element stays 1, so a point's w passes through unscaled.
    m = UMath::Matrix4{{x, 0.0f, 0.0f, 0.0f}, {0.0f, y, 0.0f, 0.0f}, {0.0f, 0.0f, z, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
}

void VU0_MATRIX4_mult(const UMath::Matrix4& a, const UMath::Matrix4& b, UMath::Matrix4& out)
{
    // Both inputs are copied and the result is built in r, so out may be a, b or both.
    Elems ea = ToElems(a), eb = ToElems(b), r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of a meets column j of b. As vectors stand on the left, transforming by the
            // product applies a first and b second; swapping them changes the result.
            r.m[i][j] = ea.m[i][0] * eb.m[0][j] + ea.m[i][1] * eb.m[1][j] + ea.m[i][2] * eb.m[2][j] +
                        ea.m[i][3] * eb.m[3][j];
        }
    }
    FromElems(r, out);
}

void VU0_MATRIX4_transpose(const UMath::Matrix4& m, UMath::Matrix4& out)
{
    Elems e = ToElems(m), r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) r.m[i][j] = e.m[j][i];
    }
    FromElems(r, out);
}

void VU0_MATRIX4_vect4mult(const UMath::Vector4& v, const UMath::Matrix4& m, UMath::Vector4& out)
{
    // The copy keeps the original components readable when out is v; otherwise the new x would
    // feed into the y, z and w sums.
    UMath::Vector4 s = v;
    out.x = s.x * m.v0.x + s.y * m.v1.x + s.z * m.v2.x + s.w * m.v3.x;
    out.y = s.x * m.v0.y + s.y * m.v1.y + s.z * m.v2.y + s.w * m.v3.y;
    out.z = s.x * m.v0.z + s.y * m.v1.z + s.z * m.v2.z + s.w * m.v3.z;
    out.w = s.x * m.v0.w + s.y * m.v1.w + s.z * m.v2.w + s.w * m.v3.w;
}

void VU0_MATRIX4_vect4mult(const UMath::Vector4* in, const UMath::Matrix4& m, UMath::Vector4* out, int n)
{
    // Elements are handled one at a time from the front, so out may equal in for an in-place pass.
    // An n of 0 or less does nothing.
    for (int i = 0; i < n; ++i) VU0_MATRIX4_vect4mult(in[i], m, out[i]);
}

// Point transform: rotation then translation.
void VU0_MATRIX4_vect3mult(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out)
{
    UMath::Vector3 s = v;
    out.x = s.x * m.v0.x + s.y * m.v1.x + s.z * m.v2.x + m.v3.x;
    out.y = s.x * m.v0.y + s.y * m.v1.y + s.z * m.v2.y + m.v3.y;
    out.z = s.x * m.v0.z + s.y * m.v1.z + s.z * m.v2.z + m.v3.z;
}

// Direction transform: no translation.
void VU0_MATRIX3x4_vect3mult(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out)
{
    UMath::Vector3 s = v;
    out.x = s.x * m.v0.x + s.y * m.v1.x + s.z * m.v2.x;
    out.y = s.x * m.v0.y + s.y * m.v1.y + s.z * m.v2.y;
    out.z = s.x * m.v0.z + s.y * m.v1.z + s.z * m.v2.z;
}

void VU0_MATRIX3x4_vect4mult(const UMath::Vector4& v, const UMath::Matrix4& m, UMath::Vector4& out)
{
    UMath::Vector4 s = v;
    out.x = s.x * m.v0.x + s.y * m.v1.x + s.z * m.v2.x;
    out.y = s.x * m.v0.y + s.y * m.v1.y + s.z * m.v2.y;
    out.z = s.x * m.v0.z + s.y * m.v1.z + s.z * m.v2.z;
    // w is carried over rather than transformed, so a point stays marked as a point even though no
    // translation was added.
    out.w = s.w;
}

// Dot products with the rows: the inverse rotation for an orthonormal matrix.
void VU0_MATRIX3x4dotprod(const UMath::Vector3& v, const UMath::Matrix4& m, UMath::Vector3& out)
{
    UMath::Vector3 s = v;
    out.x = s.x * m.v0.x + s.y * m.v0.y + s.z * m.v0.z;
    out.y = s.x * m.v1.x + s.y * m.v1.y + s.z * m.v1.z;
    out.z = s.x * m.v2.x + s.y * m.v2.y + s.z * m.v2.z;
}

void VU0_MATRIX4setyrot(UMath::Matrix4& m, float turns)
{
    float t = turns * 6.2831855f;
    float cs = static_cast<float>(std::cos(static_cast<double>(t)));
    float sn = static_cast<float>(std::sin(static_cast<double>(t)));
    // A quarter turn has cs = 0 and sn = 1, so (0, 0, 1) goes to (1, 0, 0) and (1, 0, 0) goes to
    // (0, 0, -1).
    m = UMath::Matrix4{{cs, 0.0f, -sn, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {sn, 0.0f, cs, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
}

// In place, for rotation plus translation: transpose the rotation and rotate
// the negated translation by it; the w column is left alone.
void OrthoInverse(UMath::Matrix4& m)
{
    // The source must be copied, because the transposed rows overwrite elements that later rows
    // and the translation still read.
    const UMath::Matrix4 o = m;
    const UMath::Vector4& t = o.v3;
    m.v0.x = o.v0.x; m.v0.y = o.v1.x; m.v0.z = o.v2.x;
    m.v1.x = o.v0.y; m.v1.y = o.v1.y; m.v1.z = o.v2.y;
    m.v2.x = o.v0.z; m.v2.y = o.v1.z; m.v2.z = o.v2.z;
    // Each sum is the translation dotted with an original row. For a quarter turn from
    // VU0_MATRIX4setyrot and a translation of (5, 0, 0), the new one is (0, 0, -5). Scale is not
    // undone, since nothing is divided by the row lengths.
    m.v3.x = -(t.x * o.v0.x + t.y * o.v0.y + t.z * o.v0.z);
    m.v3.y = -(t.x * o.v1.x + t.y * o.v1.y + t.z * o.v1.z);
    m.v3.z = -(t.x * o.v2.x + t.y * o.v2.y + t.z * o.v2.z);
}
