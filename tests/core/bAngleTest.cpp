// Tests of the base library's 16-bit angle functions.
#include "core/math/bAngle.h"

#include <gtest/gtest.h>

#include <cmath>

static const double kTurn = 65536.0 / (2.0 * M_PI);

// Distance between two angles, modulo one turn.
static int AngleDiff(unsigned short a, unsigned short b)
{
    return std::abs(static_cast<short>(static_cast<unsigned short>(a - b)));
}

TEST(bAngle, SineAndCosineAtTheQuarters)
{
    EXPECT_NEAR(bSin(0x4000), 1.0f, 1e-5f);
    EXPECT_NEAR(bSin(0xC000), -1.0f, 1e-5f);
    EXPECT_NEAR(bCos(0), 1.0f, 1e-5f);
    EXPECT_NEAR(bSin(0x8000), 0.0f, 1e-6f);  // folds to x = 0 with sign -1
    EXPECT_NEAR(bSin(0), 0.0f, 1e-7f);
    EXPECT_NEAR(bSin(1.5707964f), 1.0f, 1e-5f);
    EXPECT_NEAR(bSin(-1.5707964f), -1.0f, 1e-5f);
    // An angle sum wraps modulo one turn.
    const unsigned short a = 0xF000;
    EXPECT_EQ(bCos(a + 0x4000), bSin(0x7000));
}

TEST(bAngle, SineAndCosineFollowTheLibraryOverAFullTurn)
{
    for (int a = 0; a < 65536; a += 7) {
        const unsigned short angle = static_cast<unsigned short>(a);
        const double rad = a / kTurn;
        float s, c;
        bSinCos(&s, &c, angle);
        ASSERT_NEAR(bSin(angle), std::sin(rad), 1e-5) << a;
        ASSERT_EQ(s, bSin(angle)) << a;
        ASSERT_NEAR(c, std::cos(rad), 1e-5) << a;
        ASSERT_NEAR(bCos(angle), std::cos(rad), 1e-5) << a;
    }
}

TEST(bAngle, DegreesToAngle)
{
    struct Case { float deg; unsigned short ang; } cases[] = {
        {90.0f, 0x4000}, {-90.0f, 0xC000}, {45.0f, 0x2000}, {360.0f, 0}, {180.0f, 0x8000}, {1.0f, 182},
    };
    for (const Case& c : cases) EXPECT_EQ(bDegToAng(c.deg), c.ang) << c.deg;
}

TEST(bAngle, ArcTangentOfAPoint)
{
    struct Case { float x, y; unsigned short ang; } cases[] = {
        {1, 0, 0}, {0, 1, 0x4000}, {-1, 0, 0x8000}, {0, -1, 0xC000}, {0, 0, 0},
        {2, 2, 0x2000}, {-2, 2, 0x6000}, {-2, -2, 0xA000}, {2, -2, 0xE000},
    };
    for (const Case& c : cases) EXPECT_EQ(bATan(c.x, c.y), c.ang) << c.x << ", " << c.y;
    for (int i = 0; i < 720; ++i) {
        const double rad = i * M_PI / 360.0 + 0.001;
        const float x = static_cast<float>(3.0 * std::cos(rad)), y = static_cast<float>(3.0 * std::sin(rad));
        const unsigned short want = static_cast<unsigned short>(std::lround(std::atan2(y, x) * kTurn));
        ASSERT_LE(AngleDiff(bATan(x, y), want), 2) << i;
    }
    // Ratios a hair below one stay inside the table.
    EXPECT_LE(AngleDiff(bATan(1.0f, 0.99999994f), 0x2000), 1);
}

TEST(bAngle, ArcSine)
{
    EXPECT_EQ(bASin(1.0f), 0x4000);
    EXPECT_EQ(bASin(-1.0f), 0xC000);
    EXPECT_EQ(bASin(2.0f), 0x4000);
    EXPECT_EQ(bASin(0.0f), 0);
    EXPECT_EQ(bASinTable[0].angle, 0);
    EXPECT_FLOAT_EQ(bASinTable[0].slope, 0.1592f);
    EXPECT_FLOAT_EQ(bASinTable[207].slope, 57.6203f);
    // Across every segment, including the short ones next to 1.
    for (int i = 0; i < 65536; i += 3) {
        const float x = static_cast<float>(i) / 65536.0f;
        const unsigned short want = static_cast<unsigned short>(std::floor(std::asin(x) * kTurn));
        ASSERT_LE(AngleDiff(bASin(x), want), 1) << x;
        ASSERT_LE(AngleDiff(bASin(-x), static_cast<unsigned short>(-want)), 1) << -x;
    }
}

TEST(bAngle, FixedPointArcTangent)
{
    EXPECT_EQ(bFixATanTableLow[32], 8191);
    EXPECT_EQ(bFixATan(0x10000), 8191);
    EXPECT_EQ(bFixATan(-0x10000), static_cast<unsigned short>(-8191));
    EXPECT_EQ(bFixATan(300 << 16), 0x3FFF);
    EXPECT_EQ(bFixATan(0), 0);
    for (double t = 0.0; t < 32.0; t = t * 1.05 + 0.01) {
        const unsigned short want = static_cast<unsigned short>(std::atan(t) * kTurn);
        ASSERT_LE(AngleDiff(bFixATan(static_cast<int>(t * 65536.0)), want), 3) << t;
    }
}

TEST(bAngle, FixedPointAngleOfAPoint)
{
    struct Case { int x, y; unsigned short ang; } cases[] = {
        {0, 0, 0x4000}, {1, 0, 0}, {-1, 0, 0x8000}, {0, 5, 0x4000}, {0, -5, 0xC000},
    };
    for (const Case& c : cases) EXPECT_EQ(bFixATan(c.x, c.y), c.ang) << c.x << ", " << c.y;
    for (int i = 0; i < 360; ++i) {
        const double rad = i * M_PI / 180.0 + 0.003;
        const int x = static_cast<int>(std::lround(10000.0 * std::cos(rad)));
        const int y = static_cast<int>(std::lround(10000.0 * std::sin(rad)));
        if (std::abs(y) >= 30 * std::abs(x)) continue;  // tangents from 32 on are only roughly interpolated
        const unsigned short want = static_cast<unsigned short>(std::lround(std::atan2(y, x) * kTurn));
        ASSERT_LE(AngleDiff(bFixATan(x, y), want), 3) << i;
    }
}
