// Tests of the renderer's 4x4 matrix routines.
#include "render/eMath.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/MathFixtures.h"


static float At(const bMatrix4& m, int i, int j) { return reinterpret_cast<const float*>(&m)[i * 4 + j]; }

TEST(eMath, MulMatrixIsTheRowMajorProduct)
{
    const bMatrix4 a = Rows({1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16});
    const bMatrix4 b = Rows({2, 0, 1, 0}, {0, 1, 0, 3}, {1, 1, 1, 1}, {0, 2, 0, 1});
    bMatrix4 out;
    eMulMatrix(&out, &a, &b);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float want = 0;
            for (int k = 0; k < 4; ++k) want += At(a, i, k) * At(b, k, j);
            EXPECT_EQ(At(out, i, j), want) << i << "," << j;
        }
    }
    bMatrix4 alias = b;
    eMulMatrix(&alias, &a, &alias);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(At(alias, i / 4, i % 4), At(out, i / 4, i % 4));
}

TEST(eMath, MulVectorUsesRowVectors)
{
    const bMatrix4 m = Rows({1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {10, 20, 30, 1});
    bVector4 v(1, 1, 1, 1);
    eMulVector(&v, &m, &v);
    EXPECT_EQ(v.x, 11.0f);
    EXPECT_EQ(v.y, 22.0f);
    EXPECT_EQ(v.z, 33.0f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(eMath, InvertNeedsPivoting)
{
    // A zero in the first pivot position: elimination must swap rows.
    const bMatrix4 m = Rows({0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 2}, {0, 0, 4, 0});
    bMatrix4 inv, product;
    EXPECT_TRUE(eInvertMatrix(&inv, &m));
    eMulMatrix(&product, &inv, &m);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(At(product, i, j), i == j ? 1.0f : 0.0f);
}

static bVector4 Times(const bMatrix4& m, float x, float y, float z, float w)
{
    bVector4 v(x, y, z, w);
    eMulVector(&v, &m, &v);
    return v;
}

TEST(eMath, LookAtPutsTheEyeAtTheOriginLookingDownZWithYDown)
{
    bMatrix4 m;
    eCreateLookAtMatrix(&m, bVector3(1, 2, 3), bVector3(1, 12, 3), bVector3(0, 0, 1));
    const bVector4 eye = Times(m, 1, 2, 3, 1);
    const bVector4 look = Times(m, 1, 12, 3, 1);
    const bVector4 above = Times(m, 1, 2, 4, 1);
    const bVector4 right = Times(m, 2, 2, 3, 1);
    EXPECT_NEAR(eye.x, 0, 1e-5f);
    EXPECT_NEAR(eye.y, 0, 1e-5f);
    EXPECT_NEAR(eye.z, 0, 1e-5f);
    EXPECT_NEAR(look.z, 10, 1e-5f);
    EXPECT_NEAR(above.y, -1, 1e-5f);  // up in the world is -y in the view
    EXPECT_NEAR(right.x, 1, 1e-5f);   // looking along +y with z up, +x is to the right
}

TEST(eMath, AxisRotationsAgreeWithTheAxisRotationMatrix)
{
    const bMatrix4 start = Rows({1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 10, 0}, {1, 1, 1, 1});
    const unsigned short angle = 0x1234;
    struct Case {
        void (*rotate)(bMatrix4*, const bMatrix4*, unsigned short);
        bVector3 axis;
    };
    for (const Case& c : {Case{eRotateX, bVector3(1, 0, 0)}, Case{eRotateY, bVector3(0, 1, 0)},
                          Case{eRotateZ, bVector3(0, 0, 1)}}) {
        bMatrix4 viaAxis, r, viaRotate;
        eCreateAxisRotationMatrix(&r, c.axis, angle);
        eMulMatrix(&viaAxis, &start, &r);
        c.rotate(&viaRotate, &start, angle);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(At(viaRotate, i / 4, i % 4), At(viaAxis, i / 4, i % 4), 1e-4f) << i;
    }
    // A quarter turn about z takes x to y.
    bMatrix4 r;
    eCreateAxisRotationMatrix(&r, bVector3(0, 0, 1), 0x4000);
    const bVector4 v = Times(r, 1, 0, 0, 0);
    EXPECT_NEAR(v.x, 0, 1e-5f);
    EXPECT_NEAR(v.y, 1, 1e-5f);
}

TEST(eMath, InvertTransformationUndoesARigidMatrix)
{
    bMatrix4 m, inv, product;
    eCreateLookAtMatrix(&m, bVector3(5, -3, 2), bVector3(0, 4, 1), bVector3(0, 0, 1));
    eInvertTransformationMatrix(&inv, &m);
    eMulMatrix(&product, &m, &inv);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(At(product, i / 4, i % 4), i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
    eInvertTransformationMatrix(&m, &m);  // in place
    EXPECT_EQ(std::memcmp(&m, &inv, sizeof(bMatrix4)), 0);
}
