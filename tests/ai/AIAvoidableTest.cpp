// The avoidables' class-wide list, neighbour lists and the avoidance
// update, and the base steering's arc-sine table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIAvoidable.h"
#include "ai/AIMath.h"
#include "ai/AvoidableManager.h"
#include "core/Korb.hpp"
#include "support/SimHost.h"
#include "support/ThrowingAsserts.h"

namespace {

// Its update callback always declines, so an avoidance update never pairs an Obstacle; tests link
// these by calling OnOverLap themselves.
struct Obstacle : AIAvoidable {
    Obstacle() : AIAvoidable(nullptr, true) {}
    bool OnUpdateAvoidable(UMath::Vector3&, float&) override { return false; }
};

// Counts instead of stopping at the first match, so that a test can catch a neighbour listed
// twice. Only addresses are compared; a is never looked into.
int TimesListed(const AIAvoidable::List& list, const AIAvoidable* a)
{
    int n = 0;
    for (const AIAvoidable* x : list) n += x == a ? 1 : 0;
    return n;
}

bool Listed(const AIAvoidable::List& list, const AIAvoidable* a) { return TimesListed(list, a) > 0; }

// An avoidable that stands where the test puts it, with the sweep it is given.
struct Spot : AIAvoidable {
    // The sweep r is half the side of a square centred on the position: two spots overlap on an
    // axis when their distance along it is at most the sum of their sweeps.
    Spot(float x, float z, float r) : AIAvoidable(nullptr, false), pos{x, 0.0f, z}, sweep(r) {}
    bool OnUpdateAvoidable(UMath::Vector3& p, float& r) override
    {
        p = pos;
        r = sweep;
        // False takes the spot out of the next update, even though p and r have been filled in.
        return takesPart;
    }
    UMath::Vector3 pos;
    float sweep;
    bool takesPart = true;
};

TEST(AvoidanceUpdate, SquaresOverlappingOnBothAxesAreNeighboursOncePerUpdate)
{
    struct Case {
        const char* what;
        // Spot a sits at the origin with sweep 2. In the first row the distances 3 and 2 are both
        // within 2 + 2 = 4, so the pair are neighbours; in the third, x is 1 but z is 10, so they
        // are not.
        float bx, bz, br;
        bool neighbours;
    } cases[] = {
        {"overlap on both axes", 3.0f, 2.0f, 2.0f, true},
        {"one square inside the other", 0.5f, 0.5f, 0.5f, true},
        {"overlap on x only", 1.0f, 10.0f, 2.0f, false},
        {"overlap on z only", 10.0f, 1.0f, 2.0f, false},
        {"apart on both axes", 10.0f, 10.0f, 2.0f, false},
    };
    for (const Case& c : cases) {
        Spot a(0.0f, 0.0f, 2.0f), b(c.bx, c.bz, c.br);
        // Twice: the lists are built afresh each update, never added to.
        for (int update = 0; update < 2; ++update) {
            AIAvoidable::UpdateAllAvoidables(0.25f);
            EXPECT_EQ(TimesListed(a.GetAvoidableNeighbors(), &b), c.neighbours ? 1 : 0) << c.what;
            EXPECT_EQ(TimesListed(b.GetAvoidableNeighbors(), &a), c.neighbours ? 1 : 0) << c.what;
        }
    }
}

TEST(AvoidanceUpdate, AnAvoidableThatStopsTakingPartLeavesTheGridAndEveryList)
{
    Spot a(0.0f, 0.0f, 2.0f), b(1.0f, 1.0f, 2.0f), c(-1.0f, 1.0f, 2.0f);
    AIAvoidable::UpdateAllAvoidables(0.25f);
    ASSERT_TRUE(b.HasGridNode());
    ASSERT_TRUE(Listed(a.GetAvoidableNeighbors(), &b));
    // The flag is read only when an update asks the spot for its position, so the lists change
    // after the next update and not here.
    b.takesPart = false;
    AIAvoidable::UpdateAllAvoidables(0.25f);
    EXPECT_FALSE(b.HasGridNode());
    EXPECT_TRUE(b.GetAvoidableNeighbors().empty());
    EXPECT_FALSE(Listed(a.GetAvoidableNeighbors(), &b));
    EXPECT_FALSE(Listed(c.GetAvoidableNeighbors(), &b));
    EXPECT_TRUE(Listed(a.GetAvoidableNeighbors(), &c)) << "the others still see each other";
    b.takesPart = true;
    AIAvoidable::UpdateAllAvoidables(0.25f);
    EXPECT_TRUE(b.HasGridNode());
    EXPECT_TRUE(Listed(a.GetAvoidableNeighbors(), &b)) << "and it comes back when it takes part again";
}

// Avoidables moving about over several updates: the sorted lists are only
// re-sorted, never rebuilt, so every update must still find exactly the
// pairs a test of every pair finds.
TEST(AvoidanceUpdate, MovingAvoidablesFindTheSamePairsAsTestingEveryPair)
{
    std::vector<std::unique_ptr<Spot>> spots;
    // A fixed seed gives the same number sequence on every run, so a failure can be repeated. The
    // unsigned arithmetic may wrap freely.
    unsigned int seed = 12345u;
    auto next = [&seed](float range) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly; divided by 2^24 they
        // give a fraction from 0 to just under 1.
        return range * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 30; ++i) spots.push_back(std::make_unique<Spot>(next(100.0f), next(100.0f), 1.0f + next(6.0f)));
    for (int update = 0; update < 12; ++update) {
        for (auto& s : spots) {
            // Each axis shifts by -8 to 8 per update, enough to change the sorted order. Spots
            // sitting out move as well, so they come back somewhere else.
            s->pos.x += next(16.0f) - 8.0f;
            s->pos.z += next(16.0f) - 8.0f;
            // About one spot in ten sits out each update, which mixes leaving and rejoining with
            // the movement.
            s->takesPart = next(1.0f) > 0.1f;
        }
        AIAvoidable::UpdateAllAvoidables(0.25f);
        for (auto& a : spots)
            for (auto& b : spots) {
                if (a == b) continue;
                // The reference answer, worked out without the grid. Squares that just touch count
                // as overlapping, hence <= and not <.
                const bool overlap = a->takesPart && b->takesPart &&
                                     std::fabs(a->pos.x - b->pos.x) <= a->sweep + b->sweep &&
                                     std::fabs(a->pos.z - b->pos.z) <= a->sweep + b->sweep;
                ASSERT_EQ(TimesListed(a->GetAvoidableNeighbors(), b.get()), overlap ? 1 : 0) << "update " << update;
            }
    }
}

TEST(AvoidanceUpdate, APositionOrSweepTheGridCannotHoldFailsAndStaysOutOfTheGrid)
{
    // Each row breaks one limit and names the condition that must be reported. A NaN would fail
    // the range comparisons too, so the first two rows also require the NaN check to come first.
    struct Case {
        float x, z, sweep;
        const char* text;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 2.0f, "!UMath::IsNaN(pos)"},
        {0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), "!UMath::IsNaN(sweep)"},
        {2.0e6f, 0.0f, 2.0f, "UMath::Abs(pos.x)<1.f/UMath::Epsilon"},
        {0.0f, -2.0e6f, 2.0f, "UMath::Abs(pos.z)<1.f/UMath::Epsilon"},
        {0.0f, 0.0f, 2.0e6f, "sweep<1.f/UMath::Epsilon"},
        {0.0f, 0.0f, 0.0f, "sweep>UMath::Epsilon"},
    };
    for (const Case& c : cases) {
        // Lives for one pass only, so the next row's failure cannot come from this spot.
        Spot bad(c.x, c.z, c.sweep);
        const std::string failure = FailureOf([] { AIAvoidable::UpdateAllAvoidables(0.25f); });
        EXPECT_NE(failure.find(c.text), std::string::npos) << c.text << ": " << failure;
        EXPECT_NE(failure.find("AvoidableManager"), std::string::npos) << failure;
        EXPECT_FALSE(bad.HasGridNode()) << c.text;
    }
}

TEST(AvoidanceUpdate, TheManagerIsMadeByNameAndUpdatesOnItsOwnTaskOnly)
{
    SimHost::SetExists(true);
    {
        // The inner scope destroys the manager and the spots before the host is switched off
        // again.
        Spot a(0.0f, 0.0f, 2.0f), b(1.0f, 0.0f, 2.0f);
        Sim::IActivity* made = Sim::IActivity::CreateInstance(UCrc32("AvoidableManager"), Sim::Param());
        EXPECT_NE(dynamic_cast<AvoidableManager*>(made), nullptr);
        if (made != nullptr) made->Release();
        AvoidableManager manager{Sim::Param()};
        // The null task is not the manager's own. The spots are 1 m apart with sweeps of 2, so an
        // update would have listed them; a's empty list shows that none ran.
        EXPECT_FALSE(manager.OnTask(nullptr, 0.25f));
        EXPECT_TRUE(a.GetAvoidableNeighbors().empty()) << "another task runs no update";
    }
    SimHost::SetExists(false);
}

TEST(AIAvoidables, ADeadAvoidableLeavesEveryList)
{
    // Sizes are compared with this starting count, so the test does not depend on the list being
    // empty beforehand.
    const int before = AIAvoidable::mAll.size();
    Obstacle a;
    auto* b = new Obstacle;
    EXPECT_EQ(AIAvoidable::mAll.size(), before + 2);
    // One call must link both ways, since each avoidable keeps its own list.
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
    // Index i stands for the sine (i - 128) / 127, and the entry is its arc sine divided by 0.785.
    // Index 192 gives 64 / 127, about 0.504, and so about 0.673. Index 0 would give -128 / 127,
    // outside the arc sine's domain, so it must hold the same value as index 1.
    struct Case {
        int i;
        float want;
    } cases[] = {{128, 0.0f}, {255, std::asin(1.0f) / 0.785f}, {0, -std::asin(1.0f) / 0.785f},
                 {1, -std::asin(1.0f) / 0.785f}, {192, std::asin(64.0f / 127.0f) / 0.785f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(asin_lut[c.i], c.want) << c.i;

    // From rest at 0 towards 1 with a step of 0.1, the speed becomes 5.6 * 1 * 0.1 = 0.56 and the
    // position 0.56 * 0.1 = 0.056. The position therefore uses the new speed; the old one would
    // leave it at 0.
    AI::Math::FloatSpring s(5.6f, 3.0f);
    s.Integrate(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(s.mV, 0.56f);
    EXPECT_FLOAT_EQ(s.mX, 0.056f);

    UMath::Vector3 v{1.0f, 2.0f, 0.0f};
    // Angles are in turns, so 0.25 takes +x to +z. Input and output are the same vector here, so
    // the result must not depend on a component already overwritten.
    AI::Math::RotateInXZ(0.25f, v, v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);

    UMath::Vector3 hit;
    // The segment crosses the sphere at z -2 and z 2; the hit is the crossing nearer its start.
    EXPECT_TRUE(AI::Math::SegmentSphereIntersect({0, 0, -10}, {0, 0, 10}, {0, 0, 0}, 2.0f, hit));
    EXPECT_NEAR(hit.z, -2.0f, 1e-5f);
    EXPECT_FALSE(AI::Math::SegmentSphereIntersect({5, 0, -10}, {5, 0, 10}, {0, 0, 0}, 2.0f, hit));
    EXPECT_TRUE(AI::Math::SegmentSphereIntersect({0.5f, 0, 0}, {0.5f, 0, 0.01f}, {0, 0, 0}, 2.0f, hit))
        << "a very short segment is a point inside";
}

}  // namespace
