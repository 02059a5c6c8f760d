// The runtime's transform and quaternion toolkit.
#include "anim/qxgl4/Transform.h"

#include <cmath>
#include <cstring>

#include "core/math/bMatrix.h"

namespace QxGL4 {

// Each rotation row is multiplied by its own scale, so a point is scaled first, then rotated, then
// moved. The quaternion must be of unit length, as nothing normalises it here. A quarter turn
// about z, (0, 0, 0.707, 0.707), gives row 0 = (0, 1, 0): x turns to y.
void Transform::BuildSQT(float sx, float sy, float sz, float qx, float qy, float qz, float qw, float tx, float ty,
                         float tz)
{
    const float rows[4][4] = {
        {sx * (1 - 2 * (qy * qy + qz * qz)), sx * 2 * (qx * qy + qw * qz), sx * 2 * (qx * qz - qw * qy), 0},
        {sy * 2 * (qx * qy - qw * qz), sy * (1 - 2 * (qx * qx + qz * qz)), sy * 2 * (qy * qz + qw * qx), 0},
        {sz * 2 * (qx * qz + qw * qy), sz * 2 * (qy * qz - qw * qx), sz * (1 - 2 * (qx * qx + qy * qy)), 0},
        {tx, ty, tz, 1},
    };
    std::memcpy(m, rows, sizeof(m));
}

// Scale is not divided out, so rows 0 to 2 must be of unit length to give a true rotation. The
// translation buffer needs room for four floats.
void Transform::ExtractQuatTrans(float* quaternion, float* translation) const
{
    const float block[3][3] = {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}};
    QxGL4Anim::QxGL4m3toquat(block, quaternion);
    for (int i = 0; i < 4; ++i) translation[i] = m[3][i];
}

}  // namespace QxGL4

namespace QxGL4Anim {

// Calls through this pointer pass the output first, while MultMatrix takes it last.
void (*MatrixMultiply)(QxGL4::Transform&, const QxGL4::Transform&, const QxGL4::Transform&) = MtxMult;

void QxGL4m3toquat(const float m[3][3], float* q)
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0) {
        // Here s is twice w. The identity has trace 3, so s = 2, t = 0.25 and q = (0, 0, 0, 1).
        const float s = std::sqrt(trace + 1);
        const float t = 0.5f / s;
        q[3] = s / 2;
        q[0] = t * (m[1][2] - m[2][1]);
        q[1] = t * (m[2][0] - m[0][2]);
        q[2] = t * (m[0][1] - m[1][0]);
        return;
    }
    // The largest diagonal element picks the component computed first.
    int i, j, k;
    // The triples i, j, k stay in cyclic order, which keeps the signs of the differences below
    // right. A half turn about x has diagonal (1, -1, -1): i = 0, s = 2, so q[0] = 1 and the rest
    // are 0.
    if (m[2][2] > (m[0][0] > m[1][1] ? m[0][0] : m[1][1])) i = 2, j = 0, k = 1;
    else if (m[0][0] < m[1][1]) i = 1, j = 2, k = 0;
    else i = 0, j = 1, k = 2;
    const float s = std::sqrt(1 + m[i][i] - (m[j][j] + m[k][k]));
    // A zero root would divide by zero; the other three components become 0 instead.
    const float t = s != 0 ? 0.5f / s : 0;
    q[i] = s / 2;
    q[3] = t * (m[j][k] - m[k][j]);
    q[j] = t * (m[i][j] + m[j][i]);
    q[k] = t * (m[i][k] + m[k][i]);
}

// For row vectors a acts first, then b. The sum goes to a local matrix so that out may be a or b.
void MultMatrix(const QxGL4::Transform& a, const QxGL4::Transform& b, QxGL4::Transform& out)
{
    QxGL4::Transform product;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            product.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + a.m[r][3] * b.m[3][c];
    out = product;
}

void MtxMult(QxGL4::Transform& out, const QxGL4::Transform& a, const QxGL4::Transform& b)
{
    bMatrix4 ma, mb, product;
    // The copies need bMatrix4 to hold the same 16 floats in the same order as Transform.
    std::memcpy(&ma, a.m, sizeof(ma));
    std::memcpy(&mb, b.m, sizeof(mb));
    bMulMatrix(&product, &ma, &mb);
    std::memcpy(out.m, &product, sizeof(product));
}

void QuatMult(const float* a, const float* b, float* out)
{
    // All four components are computed before out is written, so out may be a or b. Two quarter
    // turns about z give z = 0.5 + 0.5 = 1 and w = 0.5 - 0.5 = 0, a half turn.
    const float x = a[3] * b[0] + a[0] * b[3] + a[2] * b[1] - a[1] * b[2];
    const float y = a[3] * b[1] + a[1] * b[3] + a[0] * b[2] - a[2] * b[0];
    const float z = a[3] * b[2] + a[2] * b[3] + a[1] * b[0] - a[0] * b[1];
    const float w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    out[0] = x, out[1] = y, out[2] = z, out[3] = w;
}

// Three floats of p are read but four are written to out, which may be p itself.
void QuatTransformPoint(const float* q, const float* p, float* out)
{
    QxGL4::Transform r;
    r.BuildSQT(1, 1, 1, q[0], q[1], q[2], q[3], 0, 0, 0);
    const float x = p[0] * r.m[0][0] + p[1] * r.m[1][0] + p[2] * r.m[2][0];
    const float y = p[0] * r.m[0][1] + p[1] * r.m[1][1] + p[2] * r.m[2][1];
    const float z = p[0] * r.m[0][2] + p[1] * r.m[1][2] + p[2] * r.m[2][2];
    out[0] = x, out[1] = y, out[2] = z, out[3] = 1;
}

void FastQuatBlendF4(float t, const float* a, const float* b, float* out)
{
    const float dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    // q and -q are the same rotation, so b is negated when the dot product is not positive. With a
    // = (0, 0, 0, 1) and b = -a the blend stays at a; without the flip, t = 0.5 would give a zero
    // length to divide by.
    const float sign = dot > 0 ? 1.0f : -1.0f;
    float q[4];
    for (int i = 0; i < 4; ++i) q[i] = a[i] + t * (sign * b[i] - a[i]);
    const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (int i = 0; i < 4; ++i) out[i] = q[i] / length;
}

// t is not clamped, so values outside 0 to 1 extrapolate.
void LinearBlendF3(float t, const float* a, const float* b, float* out)
{
    for (int i = 0; i < 3; ++i) out[i] = a[i] + t * (b[i] - a[i]);
}

// Half angles are used throughout: (0, 0, pi/2) gives cz = sz = 0.707 and q = (0, 0, 0.707,
// 0.707).
void EulToQuat(const float* angles, float* q)
{
    const float cx = std::cos(angles[0] / 2), sx = std::sin(angles[0] / 2);
    const float cy = std::cos(angles[1] / 2), sy = std::sin(angles[1] / 2);
    const float cz = std::cos(angles[2] / 2), sz = std::sin(angles[2] / 2);
    q[0] = sx * cy * cz - cx * sy * sz;
    q[1] = cx * sy * cz + sx * cy * sz;
    q[2] = cx * cy * sz - sx * sy * cz;
    q[3] = cx * cy * cz + sx * sy * sz;
}

}  // namespace QxGL4Anim
