// The VU0 quaternion operations: products, matrix conversions and vector rotation.
#include "core/umath/VU0.h"

#include <cstring>

// Vector part a.w*b.u + b.w*a.u + b.u x a.u, scalar part a.w*b.w - a.u.b.u:
// the rotation of a followed by that of b.
void VU0_qmul(const UMath::Vector4& a, const UMath::Vector4& b, UMath::Vector4& out)
{
    // The result is built apart because every component reads all of a and b, either of which may
    // be out.
    UMath::Vector4 r;
    r.x = a.w * b.x + b.w * a.x + (b.y * a.z - b.z * a.y);
    r.y = a.w * b.y + b.w * a.y + (b.z * a.x - b.x * a.z);
    r.z = a.w * b.z + b.w * a.z + (b.x * a.y - b.y * a.x);
    r.w = a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z);
    out = r;
}

void VU0_qtranspose(const UMath::Vector4& q, UMath::Vector4& out)
{
    out.x = -q.x; out.y = -q.y; out.z = -q.z; out.w = q.w;
}

void VU0_ExtractXAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out)
{
    // This is the first row of the matrix for q, the image of (1, 0, 0). The formula assumes unit
    // length; the local keeps q intact if out shares its storage.
    UMath::Vector3 r = {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.z * q.w),
                        2.0f * (q.x * q.z - q.y * q.w)};
    out = r;
}

void VU0_ExtractYAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out)
{
    UMath::Vector3 r = {2.0f * (q.x * q.y - q.z * q.w), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
                        2.0f * (q.y * q.z + q.x * q.w)};
    out = r;
}

void VU0_ExtractZAxis3FromQuat(const UMath::Vector4& q, UMath::Vector3& out)
{
    UMath::Vector3 r = {2.0f * (q.x * q.z + q.y * q.w), 2.0f * (q.y * q.z - q.x * q.w),
                        1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
    out = r;
}

void VU0_quattom4(const UMath::Vector4& q, UMath::Matrix4& m)
{
    UMath::Vector3 ax, ay, az;
    VU0_ExtractXAxis3FromQuat(q, ax);
    // The axes become rows, not columns, to match vectors multiplied from the left.
    VU0_ExtractYAxis3FromQuat(q, ay);
    VU0_ExtractZAxis3FromQuat(q, az);
    m = UMath::Matrix4{{ax.x, ax.y, ax.z, 0.0f}, {ay.x, ay.y, ay.z, 0.0f}, {az.x, az.y, az.z, 0.0f},
                       {0.0f, 0.0f, 0.0f, 1.0f}};
}

void VU0_m4toquat(const UMath::Matrix4& mat, UMath::Vector4& q)
{
    float m[4][4];
    std::memcpy(m, &mat, sizeof(m));

    float trace = m[0][0] + m[1][1] + m[2][2];
    // For a unit quaternion the trace is 4w² - 1, so this branch means w is above one half in size
    // and s is above 1, a comfortable divisor.
    if (trace > 0.0f) {
        float s = bSqrt(trace + 1.0f);
        float r = 0.5f / s;
        q.w = s * 0.5f;
        // Here s is 2w and the difference is 4xw, so r = 1 / (4w) leaves x. The identity has trace
        // 3, giving s = 2, w = 1 and a zero vector part.
        q.x = r * (m[1][2] - m[2][1]);
        q.y = r * (m[2][0] - m[0][2]);
        q.z = r * (m[0][1] - m[1][0]);
        return;
    }

    // The largest diagonal element; ties keep the lower index.
    int k = m[1][1] > m[0][0] ? 1 : 0;
    if (m[2][2] > m[k][k]) k = 2;
    // The other two axes in cyclic order, which fixes the sign of w below: k = 1 gives j = 2 and l
    // = 0.
    int j = (k + 1) % 3, l = (k + 2) % 3;

    // s is twice the size of the largest vector component. A half turn about y has diagonal (-1,
    // 1, -1), so k = 1, s = 2 and the result is (0, 1, 0) with w = 0.
    float s = bSqrt(m[k][k] - (m[j][j] + m[l][l]) + 1.0f);
    // A zero root gives r = 0, so the remaining components become 0 instead of dividing by zero.
    float r = s != 0.0f ? 0.5f / s : 0.0f;
    float c[3];
    c[k] = s * 0.5f;
    c[j] = r * (m[k][j] + m[j][k]);
    c[l] = r * (m[k][l] + m[l][k]);
    q.w = r * (m[j][l] - m[l][j]);
    q.x = c[0];
    q.y = c[1];
    q.z = c[2];
}

// p = w v + u x v; out = w p + (u.v) u - p x u.
void VU0_v3quatrotate(const UMath::Vector4& q, const UMath::Vector3& v, UMath::Vector3& out)
{
    UMath::Vector3 p = {q.w * v.x + (q.y * v.z - q.z * v.y), q.w * v.y + (q.z * v.x - q.x * v.z),
                        q.w * v.z + (q.x * v.y - q.y * v.x)};
    // Taken from the original v, before out is written, since out may be v.
    float d = q.x * v.x + q.y * v.y + q.z * v.z;
    UMath::Vector3 r = {q.w * p.x + d * q.x - (p.y * q.z - p.z * q.y), q.w * p.y + d * q.y - (p.z * q.x - p.x * q.z),
                        q.w * p.z + d * q.z - (p.x * q.y - p.y * q.x)};
    out = r;
}

void VU0_v3quatrotate_xlate(const UMath::Vector4& q, const UMath::Vector3& v, const UMath::Vector3& t,
                            UMath::Vector3& out)
{
    // t is saved first because out may be t, and the rotation overwrites out before the shift is
    // added.
    UMath::Vector3 shift = t;
    VU0_v3quatrotate(q, v, out);
    VU0_v3add(out, shift, out);
}
