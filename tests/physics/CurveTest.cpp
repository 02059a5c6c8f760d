// Tests of tuning-curve evaluation.
#include <gtest/gtest.h>

#include "physics/Curve.h"

namespace {

Curve Make(float* x, float* y, float* y2, unsigned int n, float xMin = 0, float xMax = 100, float yMin = 10,
           float yMax = 20)
{
    return Curve{xMin, xMax, yMin, yMax, 1.0f, {x, n}, {y, n}, {y2, n}, false};
}

TEST(Curve, LinearKnotsInterpolateStraightAndEndsHold)
{
    float x[] = {0.0f, 0.5f, 1.0f};
    float y[] = {0.0f, 0.5f, 1.0f};
    float y2[] = {0, 0, 0};
    const Curve c = Make(x, y, y2, 3);
    struct Case {
        float in, out;
    } cases[] = {{0, 10}, {25, 12.5f}, {50, 15}, {80, 18}, {100, 20}, {150, 20}, {-5, 10}};
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c.GetValue(k.in), k.out) << k.in;
}

TEST(Curve, EndsGiveEndKnotValuesNotExtrapolation)
{
    float x[] = {0.0f, 1.0f};
    float y[] = {0.2f, 0.6f};
    float y2[] = {0, 0};
    const Curve c = Make(x, y, y2, 2);
    EXPECT_FLOAT_EQ(c.GetValue(1000), 16.0f);
    EXPECT_FLOAT_EQ(c.GetValue(-1000), 12.0f);
}

TEST(Curve, SplineTermBendsBetweenKnots)
{
    float x[] = {0.0f, 1.0f};
    float y[] = {0.0f, 0.0f};
    float y2[] = {-6.0f, -6.0f};
    // Midway a = b = 0.5: (a^3 - a) y2 twice, times 1/6: 0.375 * 2 * 6 / 6 = 0.75.
    EXPECT_FLOAT_EQ(splint(0.5f, 0, 1, 0, 1, x, y, y2, 2), 0.75f);
}

TEST(Curve, DegenerateInputs)
{
    float x[] = {0.0f, 0.5f, 0.5f, 1.0f};
    float y[] = {0.0f, 0.3f, 0.7f, 1.0f};
    float y2[] = {0, 0, 0, 0};
    EXPECT_FLOAT_EQ(Make(x, y, y2, 4, 5, 5).GetValue(5), 15.0f);  // empty input range: the middle
    EXPECT_FLOAT_EQ(splint(0.5f, 0, 1, 10, 20, x, y, y2, 3), 0.0f);  // knots at one position: 0
    EXPECT_FLOAT_EQ(Make(x, y, y2, 0).GetValue(50), 15.0f);       // no knots: the middle

    // Value arrays shorter than the knot positions limit the knots read.
    Curve shortY = Make(x, y, y2, 4);
    shortY.Y.mLength = 2;
    shortY.Y2.mLength = 2;
    EXPECT_FLOAT_EQ(shortY.GetValue(1000), 10.0f + 0.3f * 10.0f);
}

}  // namespace
