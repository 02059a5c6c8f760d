// Tests of the flat, pointer-style vector and rotation functions.
#include <gtest/gtest.h>

#include "core/umath/UMath.h"
#include "core/umath/UQxLibs.h"

// Checks vector and matrix functions that take their operands and results by pointer. An output
// may be one of the inputs, the array forms take an element count first, and angles are in turns,
// so 0.25 is a quarter turn.
TEST(UQxLibs, RsqrtIsASquareRoot)
{
    // A reciprocal square root would give 0.5 here.
    EXPECT_EQ(rsqrt(4.0f), 2.0f);
    // The true root is 1e-6, but an input this small gives exactly 0.
    EXPECT_EQ(rsqrt(1e-12f), 0.0f);
    UMath::Vector3 v = {3.0f, 0.0f, 4.0f};
    EXPECT_EQ(v3length(&v), 5.0f);
}

TEST(UQxLibs, VectorFunctions)
{
    UMath::Vector3 zero = {0.0f, 0.0f, 0.0f}, out = {7.0f, 7.0f, 7.0f};
    // The output starts at 7, so the zeros must have been written by the call.
    v3unit(&zero, &out);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
    UMath::Vector3 v = {3.0f, 0.0f, 4.0f};
    v3unit(&v, &out);
    EXPECT_FLOAT_EQ(out.x, 0.6f);
    EXPECT_FLOAT_EQ(out.z, 0.8f);

    UMath::Vector3 a = {1.0f, 2.0f, 3.0f}, b = {4.0f, 5.0f, 6.0f};
    EXPECT_EQ(v3dotprod(&a, &b), 32.0f);
    // The y component is 3*4 - 1*6 = 6. Had x been stored first, its new value -3 would have
    // turned that into 30.
    v3crossprod(&a, &b, &a);  // into its own input
    EXPECT_EQ(a.x, -3.0f);
    EXPECT_EQ(a.y, 6.0f);
    EXPECT_EQ(a.z, -3.0f);

    UMath::Vector3 xs[2] = {{1, 2, 3}, {4, 5, 6}}, ys[2] = {{1, 1, 1}, {2, 2, 2}};
    UMath::Vector3 sums[2] = {{9, 9, 9}, {9, 9, 9}};
    // A count of zero leaves the 9s in place, and the negative count below likewise leaves the
    // earlier sums.
    v3add(0, xs, ys, sums);
    EXPECT_EQ(sums[0].x, 9.0f);
    v3add(2, xs, ys, sums);
    EXPECT_EQ(sums[1].z, 8.0f);
    v3sub(-1, xs, ys, sums);
    EXPECT_EQ(sums[1].z, 8.0f);
    v3sub(2, xs, ys, sums);
    EXPECT_EQ(sums[0].y, 1.0f);
}

TEST(UQxLibs, RotationsInTurns)
{
    float angle = 0.25f, s, c;
    rsincos(&angle, &s, &c);
    EXPECT_EQ(s, 1.0f);
    EXPECT_NEAR(c, 0.0f, 1e-7f);

    const UMath::Matrix4& I = UMath::Matrix4::kIdentity;
    UMath::Matrix4 m;
    // Starting from the identity, the result is the rotation itself. Its first row is (cos, sin,
    // 0, 0), so the x axis turns onto y.
    MATRIX4_multzrot(&I, &m, 0.25f);
    const float expected[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    const UMath::Vector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(rows[r]->x, expected[r][0], 1e-7f) << r;
        EXPECT_NEAR(rows[r]->y, expected[r][1], 1e-7f) << r;
        EXPECT_NEAR(rows[r]->z, expected[r][2], 1e-7f) << r;
        EXPECT_NEAR(rows[r]->w, expected[r][3], 1e-7f) << r;
    }

    // About x and y, and in place: each agrees with the VU0 y rotation where they meet.
    UMath::Matrix4 x = I;
    MATRIX4_multxrot(&x, &x, 0.25f);
    EXPECT_NEAR(x.v1.z, 1.0f, 1e-7f);
    EXPECT_NEAR(x.v2.y, -1.0f, 1e-7f);
    UMath::Matrix4 y = I, vy;
    MATRIX4_multyrot(&y, &y, 0.1f);
    VU0_MATRIX4setyrot(vy, 0.1f);
    // Compared exactly, so both functions must arrive at the same sine and cosine for 0.1 turns.
    EXPECT_EQ(y.v0.x, vy.v0.x);
    EXPECT_EQ(y.v0.z, vy.v0.z);
    EXPECT_EQ(y.v2.x, vy.v2.x);
}
