// Tests of the renderer's 4x4 matrix routines.
#include "render/eMath.h"

#include <gtest/gtest.h>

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
