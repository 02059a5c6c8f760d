// The collision world's geometry: point in triangle with its edges, plane
// heights, segment-plane and segment-segment crossings with their end
// tolerances, the segment-space frame, circles, nearest points and boxes.
#include <gtest/gtest.h>

#include "world/WWorldMath.h"

namespace {

using V3 = UMath::Vector3;
using V4 = UMath::Vector4;

// Counter-clockwise seen from above (x right, z down the page) is one
// winding; the reversed array is the other.
const V4 kTri[3] = {{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 0, 10, 0}};
const V4 kTriReversed[3] = {kTri[0], kTri[2], kTri[1]};

TEST(WWorldMath, PointInTriangleIncludesEdgesAndVertices)
{
    const struct {
        V3 p;
        bool inside;
    } cases[] = {
        {{2, 5, 2}, true},    // inside, any height
        {{5, 0, 0}, true},    // on an edge
        {{5, 0, 5}, true},    // on the slanted edge
        {{10, 0, 0}, true},   // on a vertex
        {{6, 0, 6}, false},   // beyond the slanted edge
        {{-0.01f, 0, 2}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.z);
        EXPECT_EQ(InTri(c.p, kTri), c.inside);
        EXPECT_EQ(InTri(c.p, kTriReversed), c.inside);
        // Exactly one winding suits each one-sided test (both on the edges).
        EXPECT_EQ(InTriL(c.p, kTri) || InTriL(c.p, kTriReversed), c.inside);
        EXPECT_EQ(InTriR(c.p, kTri) || InTriR(c.p, kTriReversed), c.inside);
    }
    EXPECT_NE(InTriL({2, 0, 2}, kTri), InTriL({2, 0, 2}, kTriReversed));
    EXPECT_EQ(InTriL({2, 0, 2}, kTri), InTriR({2, 0, 2}, kTriReversed));
}

TEST(WWorldMath, PlaneHeight)
{
    // A vertical plane gives its reference point's height.
    EXPECT_FLOAT_EQ(WWorldMath::GetPlaneY({1, 0, 0}, {0, 3, 0}, {5, 0, 5}), 3.0f);
    // y = 1 + x / 2: normal (-0.5, 1, 0) up to scale.
    EXPECT_FLOAT_EQ(WWorldMath::GetPlaneY({-0.5f, 1, 0}, {0, 1, 0}, {4, 0, 7}), 3.0f);
}

TEST(WWorldMath, SegmentPlaneCrossingIncludesBothEnds)
{
    const V3 up = {0, 1, 0}, origin = {0, 0, 0};
    V3 out;
    float t = -1.0f;
    EXPECT_TRUE(WWorldMath::IntersectSegPlane({1, 0, 2}, {1, 5, 2}, origin, up, out, t));
    EXPECT_FLOAT_EQ(t, 0.0f);
    EXPECT_TRUE(WWorldMath::IntersectSegPlane({1, 5, 2}, {1, 0, 2}, origin, up, out, t));
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
    // Short of the plane: false, yet the crossing is written.
    EXPECT_FALSE(WWorldMath::IntersectSegPlane({0, 4, 0}, {0, 2, 0}, origin, up, out, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    // Parallel: false, out and t untouched.
    out = {7, 7, 7};
    t = 9.0f;
    EXPECT_FALSE(WWorldMath::IntersectSegPlane({0, 1, 0}, {5, 1, 0}, origin, up, out, t));
    EXPECT_FLOAT_EQ(out.x, 7.0f);
    EXPECT_FLOAT_EQ(t, 9.0f);
}

TEST(WWorldMath, SegmentSpaceFrame)
{
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    // Vertical: y runs from b up to a; the cross products start from x.
    ASSERT_TRUE(WWorldMath::MakeSegSpaceMatrix({1, 5, 2}, {1, 1, 2}, m));
    EXPECT_FLOAT_EQ(m.v1.y, 1.0f);
    EXPECT_FLOAT_EQ(m.v2.z, 1.0f);  // x cross y, then row 0 = y cross z
    EXPECT_FLOAT_EQ(m.v0.x, 1.0f);
    EXPECT_FLOAT_EQ(m.v3.y, 5.0f);
    EXPECT_FLOAT_EQ(m.v3.w, 1.0f);
    // Horizontal along x: the cross products start from y.
    ASSERT_TRUE(WWorldMath::MakeSegSpaceMatrix({4, 0, 0}, {0, 0, 0}, m));
    EXPECT_FLOAT_EQ(m.v1.x, 1.0f);
    EXPECT_FLOAT_EQ(m.v2.z, -1.0f);  // y cross x, then row 0 = x cross -z
    EXPECT_FLOAT_EQ(m.v0.y, 1.0f);
    // Points closer than 0.0001 in every coordinate: false, m untouched.
    m.v3 = {9, 9, 9, 9};
    EXPECT_FALSE(WWorldMath::MakeSegSpaceMatrix({1, 1, 1}, {1.00005f, 1, 0.99995f}, m));
    EXPECT_FLOAT_EQ(m.v3.x, 9.0f);
    EXPECT_TRUE(WWorldMath::MakeSegSpaceMatrix({1, 1, 1}, {1.0002f, 1, 1}, m));
}

TEST(WWorldMath, SegmentCrossingAllowsSlackOnlyAtTheStarts)
{
    const V4 cross[2] = {{5, 0, -5, 0}, {5, 0, 5, 0}};  // x = 5, z from -5 to 5
    const struct {
        float a0x, a1x;
        bool hit;
    } cases[] = {
        {0.0f, 10.0f, true},         // crossing in the middle
        {5.0f, 15.0f, true},         // starting on the other segment
        {5.000005f, 15.0f, true},    // starting just past it: within 0.0001 numerator units
        {5.001f, 15.0f, false},      // starting too far past it
        {-5.0f, 5.0f, true},         // ending on it
        {-5.0f, 4.999f, false},      // ending just short: no slack at the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a0x);
        const V4 a[2] = {{c.a0x, 2, 0, 0}, {c.a1x, 4, 0, 0}};
        V4 out = {0, 0, 0, 0};
        EXPECT_EQ(WWorldMath::SegmentIntersect(a, cross, &out), c.hit);
        if (c.hit) {
            EXPECT_NEAR(out.x, 5.0f, 0.001f);
            EXPECT_FLOAT_EQ(out.w, 1.0f);
        }
    }
    const V4 a[2] = {{0, 2, 0, 0}, {10, 4, 0, 0}};
    V4 out;
    ASSERT_TRUE(WWorldMath::SegmentIntersect(a, cross, &out));
    EXPECT_FLOAT_EQ(out.y, 3.0f);  // A's height at the crossing
    EXPECT_TRUE(WWorldMath::SegmentIntersect(a, cross, nullptr));
    const V4 parallel[2] = {{0, 0, 1, 0}, {10, 0, 1, 0}};
    EXPECT_FALSE(WWorldMath::SegmentIntersect(a, parallel, &out));
}

TEST(WWorldMath, SegmentAgainstCircle)
{
    float t1 = -1.0f, t2 = -1.0f;
    // Both ends inside: true with both parameters 0.
    EXPECT_TRUE(WWorldMath::IntersectCircle(0, 0, 1, 0, 0, 0, 5, t1, t2));
    EXPECT_FLOAT_EQ(t1, 0.0f);
    EXPECT_FLOAT_EQ(t2, 0.0f);
    // Through the circle from outside: the entry root.
    EXPECT_TRUE(WWorldMath::IntersectCircle(-10, 0, 10, 0, 0, 0, 5, t1, t2));
    EXPECT_FLOAT_EQ(t1, 0.25f);
    EXPECT_FLOAT_EQ(t2, 0.75f);
    // Starting inside: the exit root.
    EXPECT_TRUE(WWorldMath::IntersectCircle(0, 0, 10, 0, 0, 0, 5, t1, t2));
    EXPECT_FLOAT_EQ(t2, 0.5f);
    // On the line but short of the circle: both roots beyond 1.
    EXPECT_FALSE(WWorldMath::IntersectCircle(-20, 0, -10, 0, 0, 0, 5, t1, t2));
    // Passing by: no roots, parameters untouched.
    t1 = t2 = 7.0f;
    EXPECT_FALSE(WWorldMath::IntersectCircle(-10, 6, 10, 6, 0, 0, 5, t1, t2));
    EXPECT_FLOAT_EQ(t1, 7.0f);
    EXPECT_TRUE(InCircle(3, 3.9f, 0, 0, 5));
    EXPECT_FALSE(InCircle(3, 4, 0, 0, 5));  // on the circle is not inside
}

TEST(WWorldMath, NearestPoints)
{
    float inv = 0.0f;
    V3 d, out;
    NearPtLinePerSeg({0, 0, 0}, {0, 10, 0}, inv, d);
    EXPECT_FLOAT_EQ(inv, 0.01f);
    NearPtLine({3, 4, 0}, {0, 0, 0}, inv, d, out);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
    NearPtLine({3, -4, 0}, {0, 0, 0}, inv, d, out);  // clamped to the start
    EXPECT_FLOAT_EQ(out.y, 0.0f);

    NearPtLinePerSegXZ({0, 5, 0}, {0, 9, 0}, inv, d);  // no horizontal length
    EXPECT_FLOAT_EQ(inv, 0.0f);
    NearPtLinePerSegXZ({0, 5, 0}, {10, 9, 0}, inv, d);
    EXPECT_FLOAT_EQ(d.y, 0.0f);
    out = {0, 42, 0};
    NearPtLineXZ({20, 0, 3}, {0, 5, 0}, inv, d, out);  // clamped to the end; y not written
    EXPECT_FLOAT_EQ(out.x, 10.0f);
    EXPECT_FLOAT_EQ(out.z, 0.0f);
    EXPECT_FLOAT_EQ(out.y, 42.0f);

    // The infinite line is not clamped.
    WWorldMath::NearestPointLine2D3({20, 7, 3}, {0, 5, 0}, {10, 9, 0}, out);
    EXPECT_FLOAT_EQ(out.x, 20.0f);
    EXPECT_FLOAT_EQ(out.y, 0.0f);
    EXPECT_FLOAT_EQ(XZDistSq({1, 5, 1}, {4, -5, 5}), 25.0f);
    EXPECT_FLOAT_EQ(DistanceSquared_XZ({1, 5, 1}, {4, -5, 5}), 25.0f);
}

TEST(WWorldMath, HorizontalBoxes)
{
    const AABB a({0, 0, 0}, 1.0f);
    EXPECT_TRUE(a.Overlap(AABB({2, 50, 0}, 1.0f)));  // touching
    EXPECT_FALSE(a.Overlap(AABB({2.01f, 0, 0}, 1.0f)));
    const AABB t({0, 0, 0}, {3, 9, -2}, {1, -9, 4});
    EXPECT_FLOAT_EQ(t.mMin.x, 0.0f);
    EXPECT_FLOAT_EQ(t.mMin.y, -2.0f);
    EXPECT_FLOAT_EQ(t.mMax.x, 3.0f);
    EXPECT_FLOAT_EQ(t.mMax.y, 4.0f);
    EXPECT_TRUE(t.Overlap(AABB({0, 0, 5}, 1.0f)));
    EXPECT_FALSE(t.Overlap(AABB({0, 0, 5.5f}, 1.0f)));
}

}  // namespace
