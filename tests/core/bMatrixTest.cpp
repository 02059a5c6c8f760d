// Tests of the base library's matrix, quaternion, byte-order and axis-conversion operations.
#include "core/math/bMatrix.h"

#include <gtest/gtest.h>

#include "support/MathFixtures.h"

#include <cmath>
#include <cstring>

#include "core/math/bCoordSys.h"
#include "core/math/bEndian.h"
#include "render/eMath.h"

static float At(const bMatrix4& m, int i, int j) { return reinterpret_cast<const float*>(&m)[i * 4 + j]; }


static void ExpectMatrixNear(const bMatrix4& a, const bMatrix4& b, float tol)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(At(a, i, j), At(b, i, j), tol) << i << "," << j;
}

static const bMatrix4 kTranslate = Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1});
static const bMatrix4 kRotateZ = Rows({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});  // x to y

TEST(bMatrix, MulMatrixAppliesTheSecondFirst)
{
    bMatrix4 out;
    bMulMatrix(&out, &kTranslate, &kRotateZ);  // = rotate, then translate
    const bVector4 p(1, 0, 0, 1);
    bVector4 q;
    bMulMatrix(&q, &out, &p);
    EXPECT_EQ(q.x, 10.0f);
    EXPECT_EQ(q.y, 1.0f);
    EXPECT_EQ(q.w, 1.0f);

    bMatrix4 e;
    eMulMatrix(&e, &kRotateZ, &kTranslate);
    EXPECT_EQ(std::memcmp(&e, &out, sizeof(e)), 0);
    // The output may be an input.
    bMatrix4 a = kTranslate;
    bMulMatrix(&a, &a, &kRotateZ);
    EXPECT_EQ(std::memcmp(&a, &out, sizeof(a)), 0);
}

TEST(bMatrix, InverseUndoesTheMatrix)
{
    const bMatrix4 m = Rows({2, 0.5f, 0, 0}, {0, 1, 3, 0}, {1, 0, 1, 0}, {4, -2, 7, 1});
    bMatrix4 inv, product;
    EXPECT_TRUE(bInvertMatrix(&inv, &m));
    eMulMatrix(&product, &m, &inv);
    ExpectMatrixNear(product, Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), 1e-5f);
}

TEST(bMatrix, SingularInverseGivesTheIdentity)
{
    const bMatrix4 m = Rows({1, 2, 3, 0}, {2, 4, 6, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    bMatrix4 inv = kTranslate;
    EXPECT_FALSE(bInvertMatrix(&inv, &m));
    ExpectMatrixNear(inv, Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), 0.0f);
}

TEST(bMatrix, TransposeInPlaceAndCopyWithTranslation)
{
    bMatrix4 m = Rows({0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15});
    bTransposeMatrix(&m, &m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(At(m, i, j), static_cast<float>(j * 4 + i));
    const bVector3 t(7, 8, 9);
    bCopy(&m, &kRotateZ, &t);
    EXPECT_EQ(m.v0.y, 1.0f);
    EXPECT_EQ(m.v3.z, 9.0f);
    EXPECT_EQ(m.v3.w, 1.0f);
}

TEST(bMatrix, BezierBasisEvaluatesTheCurve)
{
    const bMatrix4 g = Rows({0, 0, 0, 0}, {1, 2, 0, 0}, {3, 2, 0, 0}, {4, 0, 0, 0});
    bMatrix4 c;
    bezier_basis(&c, &g);
    const float ts[] = {0.0f, 0.5f, 1.0f};
    const float xs[] = {0.0f, (0 + 3 * 1 + 3 * 3 + 4) / 8.0f, 4.0f};
    const float ys[] = {0.0f, (3 * 2 + 3 * 2) / 8.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float t = ts[i];
        const bVector4 basis(t * t * t, t * t, t, 1);
        bVector4 p;
        bMulMatrix(&p, &c, &basis);
        EXPECT_FLOAT_EQ(p.x, xs[i]);
        EXPECT_FLOAT_EQ(p.y, ys[i]);
    }
}

TEST(bMatrix, QuaternionConversionsOnEveryBranch)
{
    // Half turn about y: no positive trace, the m11 branch.
    const bMatrix4 halfY = Rows({-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1});
    bQuaternion q;
    bMatrixToQuaternion(&q, &halfY);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 1.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 0.0f);

    const bQuaternion cases[] = {
        {0.1f, 0.2f, 0.3f, 0.927362f},  // positive trace
        {0.9f, 0.3f, 0.1f, 0.3f},       // x largest
        {0.3f, 0.1f, 0.9f, 0.3f},       // z largest
        {0.0f, 0.0f, 1.0f, 0.0f},       // half turn about z
    };
    for (bQuaternion c : cases) {
        const float n = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z + c.w * c.w);
        c = bQuaternion(c.x / n, c.y / n, c.z / n, c.w / n);
        bMatrix4 m;
        c.GetMatrix(&m);
        EXPECT_EQ(m.v3.w, 1.0f);
        EXPECT_EQ(m.v0.w, 0.0f);
        bMatrixToQuaternion(&q, &m);
        const float sign = q.w * c.w + q.x * c.x + q.y * c.y + q.z * c.z < 0.0f ? -1.0f : 1.0f;
        EXPECT_NEAR(q.x * sign, c.x, 1e-5f);
        EXPECT_NEAR(q.y * sign, c.y, 1e-5f);
        EXPECT_NEAR(q.z * sign, c.z, 1e-5f);
        EXPECT_NEAR(q.w * sign, c.w, 1e-5f);
    }
    bMatrix4 id;
    bIdentityQuaternion.GetMatrix(&id);
    ExpectMatrixNear(id, Rows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}), 0.0f);
}

TEST(bEndian, SwapsReverseBytesInPlace)
{
    unsigned char b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    bEndianSwap16(b);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b[1], 1);
    bEndianSwap32(b);
    EXPECT_EQ(b[0], 4);
    EXPECT_EQ(b[3], 2);
    unsigned char c[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    bEndianSwap64(c);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c[i], 8 - i);

    bVector3 v(1.0f, 2.0f, 3.0f);
    v.pad = 1.0f;
    bPlatEndianSwap(&v);
    unsigned x;
    std::memcpy(&x, &v.x, 4);
    EXPECT_EQ(x, 0x0000803Fu);
    EXPECT_EQ(v.pad, 1.0f);
    bPlatEndianSwap(&v);
    EXPECT_EQ(v.z, 3.0f);

    bMatrix4 m = kTranslate;
    bPlatEndianSwap(&m);
    bPlatEndianSwap(&m);
    EXPECT_EQ(std::memcmp(&m, &kTranslate, sizeof(m)), 0);
}

TEST(bCoordSys, SimToRenderAndBack)
{
    const bVector3 sim(1, 2, 3);
    bVector3 render, back;
    CoordSys::SimToRender(render, sim);
    EXPECT_EQ(render.x, 3.0f);
    EXPECT_EQ(render.y, -1.0f);
    EXPECT_EQ(render.z, 2.0f);
    CoordSys::RenderToSim(back, render);
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.y, 2.0f);
    EXPECT_EQ(back.z, 3.0f);

    const bVector4 s4(1, 2, 3, 4);
    bVector4 r4;
    bConvertFromVesk(r4, s4);
    bConvertToVesk(r4, r4);
    EXPECT_EQ(std::memcmp(&r4, &s4, sizeof(r4)), 0);
}

TEST(bCoordSys, MatrixConversionsInPlaceAndRoundTrip)
{
    const bMatrix4 m = Rows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    bMatrix4 r = m;
    bConvertFromVesk(r, r);
    EXPECT_EQ(r.v0.x, 11.0f);   // FromVesk(row 2)
    EXPECT_EQ(r.v1.x, -3.0f);   // (-m0.z, m0.x, -m0.y, m0.w)
    EXPECT_EQ(r.v1.z, -2.0f);
    bConvertToVesk(r, r);
    EXPECT_EQ(std::memcmp(&r, &m, sizeof(r)), 0);

    // A converted transform moves converted points: From(p . M) = From(p) . From(M).
    const bMatrix4 t = Rows({0, 0, -1, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {5, 6, 7, 1});
    bMatrix4 tr;
    bConvertFromVesk(tr, t);
    const bVector4 p(1, 2, 3, 1);
    bVector4 moved, movedR, pr, want;
    bMulMatrix(&moved, &t, &p);
    bConvertFromVesk(want, moved);
    bConvertFromVesk(pr, p);
    bMulMatrix(&movedR, &tr, &pr);
    EXPECT_EQ(movedR.x, want.x);
    EXPECT_EQ(movedR.y, want.y);
    EXPECT_EQ(movedR.z, want.z);
    EXPECT_EQ(movedR.w, want.w);
}

namespace {
// A simulation-side record shape: three or four floats, rows v0..v3.
struct Vec3 { float x, y, z; };
struct Vec4 { float x, y, z, w; };
struct Mat4 { Vec4 v0, v1, v2, v3; };
}  // namespace

TEST(bCoordSys, ConversionUtilMatchesToVesk)
{
    const bMatrix4 m = Rows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    bMatrix4 want;
    bConvertToVesk(want, m);
    Mat4 out;
    ConversionUtil::RightToLeftMatrix4(m, out);
    EXPECT_EQ(std::memcmp(&out, &want, sizeof(out)), 0);
    Mat4 same;
    std::memcpy(&same, &m, sizeof(same));
    ConversionUtil::RightToLeftMatrix4(same, same);
    EXPECT_EQ(std::memcmp(&same, &want, sizeof(same)), 0);

    Vec3 v = ConversionUtil::Make3<Vec3>(1, 2, 3);
    ConversionUtil::RightToLeftVector3(v, v);
    EXPECT_EQ(v.x, -2.0f);
    EXPECT_EQ(v.y, 3.0f);
    EXPECT_EQ(v.z, 1.0f);
    ConversionUtil::Scale3(v, 2.0f);
    EXPECT_EQ(v.x, -4.0f);
    Vec4 w = ConversionUtil::Make4<Vec4>(1, 2, 3, 4);
    bVector4 b4;
    ConversionUtil::Copy4(b4, w);
    EXPECT_EQ(b4.w, 4.0f);
}
