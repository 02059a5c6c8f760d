// Tests of the back end's start values.
#include "render/BackEndGlobals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "render/eMath.h"

// Checks the constants, light tables and matrices of the back end as they stand at program start,
// then calls eMathInit and checks the shared identity and zero matrices it fills.
TEST(BackEndGlobals, StartValues)
{
    // These bits are an exponent field of 1 with no fraction, 2 to the power -126, the smallest
    // normal float. The scale down is its inverse.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(kFloatScaleUp), 0x00800000u);
    EXPECT_FLOAT_EQ(kFloatScaleDown * kFloatScaleUp, 1.0f);

    const float diffuse[3] = {255.0f, 192.0f, 96.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(eLdiff[i].x, diffuse[i]);
        EXPECT_EQ(eLdiff[i].z, diffuse[i]);
        EXPECT_EQ(eLdiff[i].w, 0.0f);
    }
    EXPECT_EQ(eLamb.y, 128.0f);
    EXPECT_EQ(WorldLightDir[1].z, 1.0f);
    EXPECT_EQ(WorldLightPos[0].z, -1.0f);

    EXPECT_EQ(matSpecDetail[0][2], 0.125f);
    EXPECT_EQ(matSpecDetail[1][1], 0.125f);
    EXPECT_EQ(matSpecDetail[0][0], 0.0f);
    EXPECT_EQ(matSpecView[0][2], -0.125f);
    EXPECT_EQ(matSpecView[1][1], -0.125f);

    EXPECT_FLOAT_EQ(ROTATIONAL_AXIS[5].x, 0.0102103f);
    EXPECT_FLOAT_EQ(ROTATIONAL_AXIS[5].y, -0.00776249f);
    EXPECT_FLOAT_EQ(ROTATIONAL_AXIS[5].z, -0.999918f);
    for (const bVector3& a : ROTATIONAL_AXIS) EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z, 1.0f, 1e-4f);

    // The maths start-up fills the shared matrices.
    eMathInit();
    for (int i = 0; i < 16; ++i) {
        // The matrix is read as 16 floats in a row, so the diagonal is at 0, 5, 10 and 15.
        EXPECT_EQ((&eMathIdentityMatrix.v0.x)[i], i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_EQ((&eMathZeroMatrix.v0.x)[i], 0.0f);
    }
}
