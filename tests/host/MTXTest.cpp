// The matrix library: projection depth conventions, the light projection
// and the general inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "host/gx/MTX.h"

namespace {

// Clip-space z / w of the eye-space point (0, 0, z).
f32 ClipDepth(const Mtx44 m, f32 z) { return (m[2][2] * z + m[2][3]) / (m[3][2] * z + m[3][3]); }

}  // namespace

TEST(MTX, ProjectionsPutNearAtMinusOneAndFarAtZero) {
    Mtx44 ortho, persp, frustum;
    C_MTXOrtho(ortho, 10, -10, -20, 20, 2, 50);
    C_MTXPerspective(persp, 60, 4.0f / 3, 2, 50);
    C_MTXFrustum(frustum, 1, -1, -1.5f, 1.5f, 2, 50);
    for (const auto* m : {&ortho, &persp, &frustum}) {
        EXPECT_NEAR(ClipDepth(*m, -2), -1.0f, 1e-5f);
        EXPECT_NEAR(ClipDepth(*m, -50), 0.0f, 1e-5f);
        // Halfway in eye space lies strictly between.
        const f32 mid = ClipDepth(*m, -26);
        EXPECT_GT(mid, -1.0f);
        EXPECT_LT(mid, 0.0f);
    }
    // The perspective's frustum and its field-of-view form agree.
    const f32 t = 2 * std::tan(30.0f * 3.14159265f / 180);
    C_MTXFrustum(frustum, t, -t, -t * 4 / 3, t * 4 / 3, 2, 50);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(frustum[r][c], persp[r][c], 1e-5f) << r << "," << c;
}

TEST(MTX, FrontEndDepthsLieInsideTheFullScreenProjectionFartherAsTheyGrow) {
    // The full-screen projection: near 0, far -100000; UI elements sit at z = 5000 * draw order.
    Mtx44 m;
    C_MTXOrtho(m, 0, 480, 0, 640, 0, -100000);
    f32 previous = -2;
    for (int d = 0; d <= 20; ++d) {
        const f32 z = ClipDepth(m, 5000.0f * d);
        EXPECT_GE(z, -1.0f) << d;
        EXPECT_LE(z, 0.0f) << d;
        EXPECT_GT(z, previous) << d;
        previous = z;
    }
    // Screen corners: (0, 0) is the top left, (640, 480) the bottom right.
    EXPECT_FLOAT_EQ(m[0][0] * 0 + m[0][3], -1.0f);
    EXPECT_FLOAT_EQ(m[1][1] * 0 + m[1][3], 1.0f);
    EXPECT_FLOAT_EQ(m[0][0] * 640 + m[0][3], 1.0f);
    EXPECT_FLOAT_EQ(m[1][1] * 480 + m[1][3], -1.0f);
}

TEST(MTX, LightPerspectiveMapsTheViewAxisToTheTextureCentre) {
    Mtx m;
    C_MTXLightPerspective(m, 45, 1, -0.5f, -0.5f, 0.5f, 0.5f);
    for (f32 d : {1.0f, 7.5f, 300.0f}) {
        Vec p = {0, 0, -d}, q;
        PSMTXMultVec(m, &p, &q);
        EXPECT_NEAR(q.x / q.z, 0.5f, 1e-6f);
        EXPECT_NEAR(q.y / q.z, 0.5f, 1e-6f);
    }
    // The top edge of the 45-degree view lands on t = 0 (scale -0.5 flips it).
    Vec top = {0, std::tan(22.5f * 3.14159265f / 180), -1}, q;
    PSMTXMultVec(m, &top, &q);
    EXPECT_NEAR(q.y / q.z, 0.0f, 1e-6f);
    // The orthographic form: the rectangle's corners land on translate +- scale.
    C_MTXLightOrtho(m, 10, -10, -20, 20, 0.5f, -0.5f, 0.5f, 0.5f);
    Vec corner = {20, 10, -3};
    PSMTXMultVec(m, &corner, &q);
    EXPECT_NEAR(q.x, 1.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_EQ(q.z, 1.0f);
}

TEST(MTX, GeneralInverseOfARigidMatrixIsItsRigidInverse) {
    // Rotation about an oblique axis followed by a translation.
    const f32 a = 0.7f, c = std::cos(a), s = std::sin(a);
    Mtx44 rot = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Mtx44 tilt = {{1, 0, 0, 0}, {0, c, -s, 0}, {0, s, c, 0}, {0, 0, 0, 1}};
    Mtx44 m;
    PSMTX44Concat(rot, tilt, m);
    m[0][3] = 3, m[1][3] = -4, m[2][3] = 12;
    // Rigid inverse: transpose of the rotation, translation -R^T t.
    Mtx44 rigid;
    PSMTX44Identity(rigid);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) rigid[r][k] = m[k][r];
    for (int r = 0; r < 3; ++r) rigid[r][3] = -(rigid[r][0] * m[0][3] + rigid[r][1] * m[1][3] + rigid[r][2] * m[2][3]);
    Mtx44 inv;
    ASSERT_EQ(C_MTX44Inverse(m, inv), 1u);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(inv[r][k], rigid[r][k], 1e-5f) << r << "," << k;
    // In place, and a singular matrix is reported and leaves the output alone.
    Mtx44 copy;
    PSMTX44Copy(m, copy);
    ASSERT_EQ(C_MTX44Inverse(copy, copy), 1u);
    EXPECT_NEAR(copy[2][3], rigid[2][3], 1e-5f);
    Mtx44 singular = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(C_MTX44Inverse(singular, copy), 0u);
    EXPECT_NEAR(copy[2][3], rigid[2][3], 1e-5f);
}

TEST(MTX, AffineHelpersComposeAsColumnVectorMatrices) {
    Mtx t, s, ts, applied;
    PSMTXTrans(t, 1, 2, 3);
    PSMTXScale(s, 2, 3, 4);
    PSMTXConcat(t, s, ts);  // scale first, then translate
    Vec p = {1, 1, 1}, q;
    PSMTXMultVec(ts, &p, &q);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 5);
    EXPECT_EQ(q.z, 7);
    PSMTXScaleApply(t, applied, 2, 3, 4);  // translate first, then scale
    PSMTXMultVec(applied, &p, &q);
    EXPECT_EQ(q.x, 4);
    EXPECT_EQ(q.y, 9);
    EXPECT_EQ(q.z, 16);
    PSMTXTransApply(s, applied, 1, 2, 3);
    PSMTXMultVec(applied, &p, &q);
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.y, 5);
    EXPECT_EQ(q.z, 7);
    PSMTXConcat(ts, ts, ts);  // output aliasing an input
    PSMTXMultVec(ts, &p, &q);
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, 17);
    EXPECT_EQ(q.z, 31);
}

TEST(MTX, NormaliseAndReflect) {
    Vec v = {3, 0, 4}, n;
    PSVECNormalize(&v, &n);
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    Vec zero = {0, 0, 0};
    PSVECNormalize(&zero, &n);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
    // A ray falling at 45 degrees onto the floor leaves at 45 degrees.
    Vec in = {1, -1, 0}, up = {0, 5, 0}, out;
    C_VECReflect(&in, &up, &out);
    EXPECT_NEAR(out.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(out.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(out.z, 0, 1e-6f);
}
