// The runtime's transform and quaternion toolkit. Quaternions are (x, y, z,
// w); matrices act on row vectors (a point p maps to p x m), rows 0 to 2
// holding the scaled rotation and row 3 the translation.
#pragma once

namespace QxGL4 {

struct Transform {
    float m[4][4];

    void BuildSQT(float sx, float sy, float sz, float qx, float qy, float qz, float qw, float tx, float ty,
                  float tz);
    // The rotation of the upper-left block and the whole of row 3.
    void ExtractQuatTrans(float* quaternion, float* translation) const;
};

}  // namespace QxGL4

namespace QxGL4Anim {

void QxGL4m3toquat(const float matrix3[3][3], float* quaternion);
// out = a x b.
void MultMatrix(const QxGL4::Transform& a, const QxGL4::Transform& b, QxGL4::Transform& out);
// The base library's product of a and b (b applied first, then a); out may be a or b.
void MtxMult(QxGL4::Transform& out, const QxGL4::Transform& a, const QxGL4::Transform& b);
extern void (*MatrixMultiply)(QxGL4::Transform& out, const QxGL4::Transform& a, const QxGL4::Transform& b);

// Rotation a followed by rotation b.
void QuatMult(const float* a, const float* b, float* out);
// p rotated by the unit quaternion q; out[3] = 1.
void QuatTransformPoint(const float* q, const float* p, float* out);
// Normalised linear blend along the shorter arc.
void FastQuatBlendF4(float t, const float* a, const float* b, float* out);
void LinearBlendF3(float t, const float* a, const float* b, float* out);
// Radians; rotation about x, then y, then z.
void EulToQuat(const float* angles, float* q);

}  // namespace QxGL4Anim
