// The avoidables' class-wide list and neighbour lists, and the base
// steering's arc-sine table.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"

namespace {

struct Obstacle : AIAvoidable {
    Obstacle() : AIAvoidable(nullptr, true) {}
    bool OnUpdateAvoidable(UMath::Vector3&, float&) override { return false; }
};

bool Listed(const AIAvoidable::List& list, const AIAvoidable* a)
{
    for (const AIAvoidable* x : list)
        if (x == a) return true;
    return false;
}

TEST(AIAvoidables, ADeadAvoidableLeavesEveryList)
{
    const int before = AIAvoidable::mAll.size();
    Obstacle a;
    auto* b = new Obstacle;
    EXPECT_EQ(AIAvoidable::mAll.size(), before + 2);
    AIAvoidable::OnOverLap(&a, b, 0.0f);
    EXPECT_TRUE(Listed(a.GetAvoidableNeighbors(), b));
    EXPECT_TRUE(Listed(b->GetAvoidableNeighbors(), &a));
    EXPECT_TRUE(a.IsSimpleAvoidable());
    delete b;
    EXPECT_TRUE(a.GetAvoidableNeighbors().empty()) << "no pointer to a dead neighbour";
    EXPECT_EQ(AIAvoidable::mAll.size(), before + 1);
    EXPECT_FALSE(Listed(AIAvoidable::mAll, b));
}

TEST(AIMathFunctions, ArcSineTableSpringAndRotation)
{
    InitASinLut();
    struct Case {
        int i;
        float want;
    } cases[] = {{128, 0.0f}, {255, std::asin(1.0f) / 0.785f}, {0, -std::asin(1.0f) / 0.785f},
                 {1, -std::asin(1.0f) / 0.785f}, {192, std::asin(64.0f / 127.0f) / 0.785f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(asin_lut[c.i], c.want) << c.i;

    AI::Math::FloatSpring s(5.6f, 3.0f);
    s.Integrate(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(s.mV, 0.56f);
    EXPECT_FLOAT_EQ(s.mX, 0.056f);

    UMath::Vector3 v{1.0f, 2.0f, 0.0f};
    AI::Math::RotateInXZ(0.25f, v, v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);

    UMath::Vector3 hit;
    EXPECT_TRUE(AI::Math::SegmentSphereIntersect({0, 0, -10}, {0, 0, 10}, {0, 0, 0}, 2.0f, hit));
    EXPECT_NEAR(hit.z, -2.0f, 1e-5f);
    EXPECT_FALSE(AI::Math::SegmentSphereIntersect({5, 0, -10}, {5, 0, 10}, {0, 0, 0}, 2.0f, hit));
    EXPECT_TRUE(AI::Math::SegmentSphereIntersect({0.5f, 0, 0}, {0.5f, 0, 0.01f}, {0, 0, 0}, 2.0f, hit))
        << "a very short segment is a point inside";
}

}  // namespace
