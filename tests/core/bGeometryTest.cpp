// Tests of the base library's geometric tests and colour conversions.
#include "core/math/bGeometry.h"

#include <gtest/gtest.h>

#include <cfloat>

#include "core/math/bColour.h"

TEST(bGeometry, BoundingBoxes)
{
    bVector3 min, max;
    bInitializeBoundingBox(&min, &max);
    EXPECT_EQ(min.x, FLT_MAX);
    EXPECT_EQ(max.z, -FLT_MAX);
    const bVector3 p(1, 2, 3), q(-1, 5, 0);
    bExpandBoundingBox(&min, &max, &p, 0.5f);
    EXPECT_EQ(min.x, 0.5f);
    EXPECT_EQ(max.z, 3.5f);
    bInitializeBoundingBox(&min, &max, &p);
    bExpandBoundingBox(&min, &max, &q, &q);
    EXPECT_EQ(min.x, -1.0f);
    EXPECT_EQ(max.x, 1.0f);
    EXPECT_EQ(max.y, 5.0f);
    EXPECT_EQ(min.z, 0.0f);

    // A point on the surface is inside; the margin grows the box.
    const bVector3 surface(1, 3, 0), outside(1, 5.5f, 0);
    EXPECT_TRUE(bBoundingBoxIsInside(&min, &max, &surface, 0.0f));
    EXPECT_FALSE(bBoundingBoxIsInside(&min, &max, &outside, 0.0f));
    EXPECT_TRUE(bBoundingBoxIsInside(&min, &max, &outside, 0.5f));
    const bVector2 min2(0, 0), max2(1, 1), edge(1, 0.5f), out2(1.1f, 0.5f);
    EXPECT_TRUE(bBoundingBoxIsInside(&min2, &max2, &edge, 0.0f));
    EXPECT_FALSE(bBoundingBoxIsInside(&min2, &max2, &out2, 0.0f));
}

TEST(bGeometry, BoxesSharingOnlyAnEdgeDoNotOverlap)
{
    const bVector2 aMin(0, 0), aMax(1, 1);
    const bVector2 rightMin(1, 0), rightMax(2, 1);
    const bVector2 overlapMin(0.5f, 0.5f), overlapMax(2, 2);
    const bVector2 aboveMin(0, 1), aboveMax(1, 2);
    EXPECT_FALSE(bBoundingBoxOverlapping(&aMin, &aMax, &rightMin, &rightMax));
    EXPECT_FALSE(bBoundingBoxOverlapping(&aMin, &aMax, &aboveMin, &aboveMax));
    EXPECT_TRUE(bBoundingBoxOverlapping(&aMin, &aMax, &overlapMin, &overlapMax));
    EXPECT_TRUE(bBoundingBoxOverlapping(&overlapMin, &overlapMax, &aMin, &aMax));
}

TEST(bGeometry, DistanceToASegment)
{
    const bVector2 a(0, 0), b(4, 0);
    struct Case { bVector2 p; float d; } cases[] = {
        {{2, 3}, 3.0f}, {{2, -3}, 3.0f}, {{7, 4}, 5.0f}, {{-3, -4}, 5.0f}, {{4, 0}, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(bDistToLine(&c.p, &a, &b), c.d) << c.p.x << ", " << c.p.y;
    // A zero-length segment measures from its point.
    const bVector2 p(3, 4);
    EXPECT_FLOAT_EQ(bDistToLine(&p, &a, &a), 5.0f);

    const bVector3 a3(0, 0, 0), b3(0, 0, 4);
    struct Case3 { bVector3 p; float d; } cases3[] = {
        {{3, 0, 2}, 3.0f}, {{0, 3, 8}, 5.0f}, {{4, 0, -3}, 5.0f}, {{0, 0, 1}, 0.0f},
    };
    for (const Case3& c : cases3) EXPECT_FLOAT_EQ(DistToLineSeg(&c.p, &a3, &b3), c.d) << c.p.z;
    const bVector3 p3(0, 3, 4);
    EXPECT_FLOAT_EQ(DistToLineSeg(&p3, &a3, &a3), 5.0f);
}

TEST(bGeometry, PointInPolygonIsHalfOpen)
{
    const bVector2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const bVector2 bottom(0.5f, 0), top(0.5f, 1), centre(0.5f, 0.5f), away(2, 0.5f);
    EXPECT_TRUE(bIsPointInPoly(&bottom, square, 4));
    EXPECT_FALSE(bIsPointInPoly(&top, square, 4));
    EXPECT_TRUE(bIsPointInPoly(&centre, square, 4));
    EXPECT_FALSE(bIsPointInPoly(&away, square, 4));
    EXPECT_FALSE(bIsPointInPoly(&centre, square, 0));

    // A concave L: the notch is outside. The z of the vertices is ignored.
    const bVector3 ell[] = {{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, {1, 1, 5}, {1, 2, 5}, {0, 2, 5}};
    const bVector3 inLeg(0.5f, 1.5f, 0), notch(1.5f, 1.5f, 0);
    EXPECT_TRUE(bIsPointInPoly(&inLeg, ell, 6));
    EXPECT_FALSE(bIsPointInPoly(&notch, ell, 6));
}

TEST(bColour, HsvConversions)
{
    float r, g, b, h, s, v;
    HSV2RGB(0.0f, 1.0f, 1.0f, &r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);
    RGB2HSV(0, 0, 0, &h, &s, &v);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.0f);
    RGB2HSV(0, 0, 1, &h, &s, &v);
    EXPECT_FLOAT_EQ(h, 4.0f / 6.0f);
    EXPECT_EQ(s, 1.0f);

    // Every sector round-trips.
    const float colours[][3] = {
        {1, 0.5f, 0}, {0.5f, 1, 0}, {0, 1, 0.5f}, {0, 0.5f, 1}, {0.5f, 0, 1}, {1, 0, 0.5f}, {0.2f, 0.4f, 0.8f},
    };
    for (const auto& c : colours) {
        RGB2HSV(c[0], c[1], c[2], &h, &s, &v);
        HSV2RGB(h, s, v, &r, &g, &b);
        EXPECT_NEAR(r, c[0], 1e-6f);
        EXPECT_NEAR(g, c[1], 1e-6f);
        EXPECT_NEAR(b, c[2], 1e-6f);
    }
}

// A hue of exactly one turn is red again rather than leaving the outputs unwritten.
TEST(bColour, HueOfOneTurnWrapsToRed)
{
    float r = -1, g = -1, b = -1;
    HSV2RGB(1.0f, 1.0f, 1.0f, &r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 0.0f);

    // RGB2HSV gives exactly 1 for a red with a tiny negative hue.
    float h, s, v;
    RGB2HSV(1.0f, 0.0f, 1e-9f, &h, &s, &v);
    EXPECT_EQ(h, 1.0f);
    r = g = b = -1;
    HSV2RGB(h, s, v, &r, &g, &b);
    EXPECT_EQ(r, 1.0f);
    EXPECT_NEAR(g, 0.0f, 1e-6f);
    EXPECT_NEAR(b, 1e-9f, 1e-6f);

    // Hues just below one and outside [0, 1) are written too.
    const float hues[] = {0.99999994f, 1.5f, -0.25f, 7.0f};
    const float reds[] = {1.0f, 0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        r = g = b = -1;
        HSV2RGB(hues[i], 1.0f, 1.0f, &r, &g, &b);
        EXPECT_NEAR(r, reds[i], 1e-5f) << hues[i];
        EXPECT_GE(g, 0.0f) << hues[i];
        EXPECT_GE(b, 0.0f) << hues[i];
    }
}

TEST(bColour, HslConversions)
{
    float h, s, l, r, g, b;
    RGB2HSL(1, 1, 1, &h, &s, &l);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(l, 1.0f);
    RGB2HSL(1, 0, 0, &h, &s, &l);
    EXPECT_EQ(h, 0.0f);
    EXPECT_EQ(s, 1.0f);
    EXPECT_EQ(l, 0.5f);
    const float colours[][3] = {{0.2f, 0.4f, 0.8f}, {0.9f, 0.7f, 0.1f}, {0.3f, 0.6f, 0.3f}, {0.5f, 0.5f, 0.5f}};
    for (const auto& c : colours) {
        RGB2HSL(c[0], c[1], c[2], &h, &s, &l);
        HSL2RGB(h, s, l, &r, &g, &b);
        EXPECT_NEAR(r, c[0], 1e-6f);
        EXPECT_NEAR(g, c[1], 1e-6f);
        EXPECT_NEAR(b, c[2], 1e-6f);
    }
    EXPECT_EQ(HSL2RGB_COMPONENT(0.0f, 1.0f, 0.3f), 1.0f);
    EXPECT_EQ(HSL2RGB_COMPONENT(0.0f, 1.0f, 0.9f), 0.0f);
}
