// Tests of the oriented-box tests, the collision map and the kernel's geometry helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "sim/OBB.h"
#include "sim/SimCollisionMap.h"
#include "sim/SimCollisionUtil.h"

namespace {

OBB Box(UMath::Vector3 position, UMath::Vector3 half = {1, 1, 1}, const UMath::Matrix4& m = UMath::Matrix4::kIdentity)
{
    OBB box;
    box.Reset(m, position, half);
    return box;
}

OBB Sphere(UMath::Vector3 position, float radius)
{
    OBB s = Box(position, {radius, radius, radius});
    s.shape = OBB::SPHERE;
    return s;
}

// A turn of 45 degrees about the up axis.
UMath::Matrix4 Yaw45()
{
    const float c = std::sqrt(0.5f);
    UMath::Matrix4 m = UMath::Matrix4::kIdentity;
    m.v0 = {c, 0, -c, 0};
    m.v2 = {c, 0, c, 0};
    return m;
}

TEST(OBB, ResetTakesRowsAsAxesAndScalesExtents)
{
    OBB box = Box({1, 2, 3}, {0.5f, 1.0f, 2.0f}, Yaw45());
    EXPECT_EQ(box.shape, OBB::BOX);
    EXPECT_FLOAT_EQ(box.extent[0].x, 0.5f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(box.extent[2].z, 2.0f * std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(box.extent[1].y, 1.0f);
    EXPECT_EQ(box.position.y, 2.0f);
    EXPECT_EQ(box.penetration_depth, 0.0f);
}

// Unit boxes along each axis: touching overlaps, a hair apart does not;
// a box turned 45 degrees reaches sqrt(2) along x.
TEST(OBB, SeparatingAxisOverlapTable)
{
    struct Case {
        UMath::Vector3 offset;
        bool turned;
        bool overlap;
    } cases[] = {
        {{2.0f, 0, 0}, false, true},   {{2.01f, 0, 0}, false, false}, {{0, 2.0f, 0}, false, true},
        {{0, -2.01f, 0}, false, false}, {{0, 0, -2.0f}, false, true}, {{0, 0, 2.01f}, false, false},
        {{1.9f, 1.9f, 1.9f}, false, true}, {{2.3f, 0, 0}, true, true}, {{2.5f, 0, 0}, true, false},
    };
    for (const Case& c : cases) {
        OBB a = Box({0, 0, 0});
        OBB b = Box(c.offset, {1, 1, 1}, c.turned ? Yaw45() : UMath::Matrix4::kIdentity);
        EXPECT_EQ(a.CheckOBBOverlap(b), c.overlap) << c.offset.x << "," << c.offset.y << "," << c.offset.z;
        EXPECT_EQ(b.CheckOBBOverlap(a), c.overlap);
    }
}

TEST(OBB, IntersectionWritesContactIntoThisShape)
{
    // Box B pushed 0.5 into A from +x: normal towards A, depth 0.5.
    OBB a = Box({0, 0, 0});
    ASSERT_TRUE(a.CheckOBBOverlapAndFindIntersection(Box({1.5f, 0, 0})));
    EXPECT_FLOAT_EQ(a.collision_normal.x, -1.0f);
    EXPECT_FLOAT_EQ(a.penetration_depth, 0.5f);
    EXPECT_FLOAT_EQ(a.collision_point.x, 0.5f);
    EXPECT_FALSE(a.CheckOBBOverlapAndFindIntersection(Box({2.5f, 0, 0})));

    // Spheres go through the intersection path even from the plain test.
    OBB s = Sphere({0, 0, 0}, 1.0f);
    EXPECT_TRUE(s.CheckOBBOverlap(Sphere({1.5f, 0, 0}, 1.0f)));
    EXPECT_FLOAT_EQ(s.collision_normal.x, -1.0f);
    EXPECT_FLOAT_EQ(s.penetration_depth, 0.5f);
    EXPECT_FALSE(s.CheckOBBOverlap(Sphere({2.5f, 0, 0}, 1.0f)));

    // Box against a sphere sitting 0.25 into its top face: normal towards the box.
    OBB box = Box({0, 0, 0});
    ASSERT_TRUE(box.CheckOBBOverlap(Sphere({0, 1.75f, 0}, 1.0f)));
    EXPECT_FLOAT_EQ(box.collision_normal.y, -1.0f);
    EXPECT_FLOAT_EQ(box.penetration_depth, 0.25f);
    EXPECT_FALSE(box.CheckOBBOverlap(Sphere({0, 2.5f, 0}, 1.0f)));

    OBB odd = Box({0, 0, 0});
    odd.shape = 7;
    EXPECT_FALSE(odd.CheckOBBOverlap(Box({0, 0, 0})));
}

TEST(SimCollisionMap, AnyBitInAnyWordCounts)
{
    SimCollisionMap map;
    EXPECT_FALSE(map.CollisionWithAny());
    map.fBitMap[2] = 1ull << 63;  // the last simple rigid body
    EXPECT_TRUE(map.CollisionWithAny());
    map.Clear();
    EXPECT_FALSE(map.CollisionWithAny());
}

TEST(SimCollisionUtil, InterprolateIndexSplitsWholeAndFraction)
{
    struct Case {
        unsigned int n;
        float x, min, max;
        unsigned int index;
        float fraction;
    } cases[] = {
        {10, 2.5f, 0, 10, 2, 0.5f},
        {4, 1000, 1000, 5000, 0, 0.0f},
        {4, 5000, 1000, 5000, 4, 0.0f},
        {3, 7, 4, 10, 1, 0.5f},
        {10, -1, 0, 10, 0, -1.0f},  // below the range: segment 0, the caller clamps
        {10, 5, 3, 3, 0, 0.0f},     // an empty range divides by nothing
    };
    for (const Case& c : cases) {
        float f = 99.0f;
        EXPECT_EQ(UTIL_InterprolateIndex(c.n, c.x, c.min, c.max, f), c.index) << c.x;
        EXPECT_FLOAT_EQ(f, c.fraction) << c.x;
    }
}

TEST(SimCollisionUtil, GenerateMatrixBuildsRightUpForwardRows)
{
    UMath::Matrix4 m;
    Util_GenerateMatrix(m, {0, 0, 5}, nullptr);
    EXPECT_EQ(std::memcmp(&m, &UMath::Matrix4::kIdentity, sizeof(m)), 0);

    Util_GenerateMatrix(m, {2, 0, 0}, nullptr);  // facing +x: right is -z
    EXPECT_FLOAT_EQ(m.v0.z, -1.0f);
    EXPECT_FLOAT_EQ(m.v1.y, 1.0f);
    EXPECT_FLOAT_EQ(m.v2.x, 1.0f);

    const UMath::Vector3 up = {0, 0, 1};  // facing +y with +z as up: right is -x
    Util_GenerateMatrix(m, {0, 3, 0}, &up);
    EXPECT_FLOAT_EQ(m.v0.x, -1.0f);
    EXPECT_FLOAT_EQ(m.v1.z, 1.0f);
    EXPECT_FLOAT_EQ(m.v2.y, 1.0f);
    EXPECT_EQ(m.v3.w, 1.0f);
}

TEST(SimCollisionUtil, CarTensorIsScaledSolidBox)
{
    UMath::Vector3 t;
    Util_GenerateCarTensor(t, 1200.0f, 1.0f, 0.5f, 2.0f, {1.0f, 2.0f, 0.5f});
    // Full sides 2, 1, 4: 100 (1 + 16, 4 + 16, 4 + 1).
    EXPECT_NEAR(t.x, 1700.0f, 0.01f);
    EXPECT_NEAR(t.y, 2.0f * 2000.0f, 0.01f);
    EXPECT_NEAR(t.z, 0.5f * 500.0f, 0.01f);
}

}  // namespace
