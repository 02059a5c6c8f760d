// The broad phase: pairs overlapping on both axes reported once, moved ends
// re-sorted, crowding counts, the pool of 64 and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "physics/RBGrid.h"

namespace {

// Stand-in bodies: the grid only hands their pointers back.
char gBodies[RBGrid::kMaxEntries + 1];
RigidBody* Body(int i) { return reinterpret_cast<RigidBody*>(&gBodies[i]); }
int Id(RigidBody* b) { return static_cast<int>(reinterpret_cast<char*>(b) - gBodies); }

using Pairs = std::set<std::pair<int, int>>;

class RBGridTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (RBGrid* e : mEntries) RBGrid::Remove(e);
    }
    RBGrid* Add(int i, float x, float z, float half)
    {
        RBGrid* e = RBGrid::Add(static_cast<unsigned int>(i), Body(i), UMath::Vector3{x, 0.0f, z}, half);
        if (e != nullptr) mEntries.push_back(e);
        return e;
    }
    static Pairs Collect(RBGrid::Axis axis)
    {
        Pairs pairs;
        RBGrid::Prune(axis, [&](RigidBody* a, RigidBody* b) {
            // minmax of two temporaries gives references to them: copy the values.
            const std::pair<int, int> p = std::minmax(Id(a), Id(b));
            EXPECT_TRUE(pairs.insert(p).second) << "pair reported twice";
        });
        return pairs;
    }
    std::vector<RBGrid*> mEntries;
};

TEST_F(RBGridTest, PairsOverlapOnBothAxesWhicheverAxisIsWalked)
{
    Add(0, 0.0f, 0.0f, 1.0f);
    Add(1, 1.5f, 1.5f, 1.0f);    // overlaps 0 on both
    Add(2, 1.5f, 10.0f, 1.0f);   // overlaps on x only
    Add(3, 10.0f, 0.5f, 1.0f);   // overlaps on z only
    Add(4, 2.5f, 1.0f, 0.0f);    // a point exactly on 1's x edge: closed intervals
    Add(5, -1.0f, -1.0f, 0.0f);  // a point on 0's corner
    const Pairs expected{{0, 1}, {0, 5}, {1, 4}};
    EXPECT_EQ(Collect(RBGrid::kAxisX), expected);
    EXPECT_EQ(Collect(RBGrid::kAxisZ), expected);
}

TEST_F(RBGridTest, MovedEntriesAreResortedAndCounted)
{
    RBGrid* a = Add(0, 0.0f, 0.0f, 1.0f);
    RBGrid* b = Add(1, 20.0f, 20.0f, 1.0f);
    RBGrid* c = Add(2, -20.0f, 20.0f, 1.0f);
    EXPECT_TRUE(Collect(RBGrid::kAxisX).empty());

    int x = 0, z = 0;
    b->Set(UMath::Vector3{0.5f, 0.0f, 0.5f}, 1.0f, x, z);  // onto a
    c->Set(UMath::Vector3{30.0f, 0.0f, 0.0f}, 1.0f, x, z);  // far on x, level with a on z
    RBGrid::Sweep(RBGrid::kAxisZ);
    RBGrid::Sweep(RBGrid::kAxisX);
    EXPECT_EQ(Collect(RBGrid::kAxisX), (Pairs{{0, 1}}));
    EXPECT_EQ(Collect(RBGrid::kAxisZ), (Pairs{{0, 1}}));
    for (RBGrid::Axis axis : {RBGrid::kAxisX, RBGrid::kAxisZ}) {
        EXPECT_LE(a->Min(axis), a->Max(axis));
    }

    // Counted after sorting: a's x interval holds b's ends, c's z interval
    // holds a's and b's ends, c's x interval holds nothing.
    x = z = 0;
    a->Set(UMath::Vector3{0.0f, 0.0f, 0.0f}, 1.0f, x, z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(z, 1);
    x = z = 0;
    c->Set(UMath::Vector3{30.0f, 0.0f, 0.0f}, 1.0f, x, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(z, 1);
}

TEST_F(RBGridTest, PoolRefusesSlotsBeyond64AndTakenSlotsAndRemovalFreesThem)
{
    EXPECT_EQ(Add(RBGrid::kMaxEntries, 0.0f, 0.0f, 1.0f), nullptr);
    RBGrid* first = Add(7, 0.0f, 0.0f, 1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetBody(), Body(7));
    EXPECT_EQ(RBGrid::Add(7, Body(8), UMath::Vector3{0.0f, 0.0f, 0.0f}, 1.0f), nullptr);
    Add(8, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(Collect(RBGrid::kAxisX), (Pairs{{7, 8}}));

    RBGrid::Remove(first);
    mEntries.erase(mEntries.begin());
    RBGrid::Remove(nullptr);
    EXPECT_TRUE(Collect(RBGrid::kAxisX).empty());
    EXPECT_NE(Add(7, 0.0f, 0.0f, 1.0f), nullptr);
    EXPECT_EQ(Collect(RBGrid::kAxisZ), (Pairs{{7, 8}}));
}

}  // namespace
