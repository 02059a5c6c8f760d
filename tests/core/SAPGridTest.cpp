// Tests of the sweep-and-prune grid: insertion order, sweeping and pair reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/sap/SAPGrid.h"

namespace {

struct Body {
    int id;
};

typedef SAP::Grid<Body> BodyGrid;
typedef BodyGrid::Node BodyNode;

std::vector<std::pair<int, int>> gPairs;

void OnOverlap(Body& a, Body& b, float param)
{
    EXPECT_EQ(param, 0.25f);
    gPairs.push_back({a.id, b.id});
}

std::vector<std::pair<int, int>> Prune(bool useX)
{
    gPairs.clear();
    BodyGrid::Prune(useX, OnOverlap, 0.25f);
    return gPairs;
}

// Every node in order, with the list's own links consistent.
void ExpectSorted(BodyNode* root, size_t count)
{
    size_t n = 0;
    BodyNode* prev = nullptr;
    for (BodyNode* node = root; node != nullptr; node = node->mTail) {
        EXPECT_TRUE(node->IsValid());
        EXPECT_EQ(node->mHead, prev);
        EXPECT_EQ(node->mSort, node->mPosition);
        prev = node;
        ++n;
    }
    EXPECT_EQ(n, count);
}

}  // namespace

TEST(SAPGrid, ReportsOverlapsOnceAndTouchingCounts)
{
    struct { float r; bool reported; } cases[] = {{2.0f, true}, {1.5f, true}, {1.0f, false}};
    for (auto& c : cases) {
        Body a{1}, b{2};
        BodyGrid ga(a, UMath::Vector3{0.0f, 0.0f, 0.0f}, c.r);
        BodyGrid gb(b, UMath::Vector3{3.0f, 0.0f, 0.0f}, c.r);
        for (bool useX : {true, false}) {
            auto pairs = Prune(useX);
            if (c.reported) {
                ASSERT_EQ(pairs.size(), 1u) << c.r << " " << useX;
                EXPECT_TRUE((pairs[0] == std::pair<int, int>{1, 2}) || (pairs[0] == std::pair<int, int>{2, 1}));
            } else {
                EXPECT_TRUE(pairs.empty()) << c.r << " " << useX;
            }
        }
        // Along x, the entry whose lower end comes first is the first owner.
        if (c.reported) {
            EXPECT_EQ(Prune(true)[0], (std::pair<int, int>{1, 2}));
        }
    }
    EXPECT_EQ(BodyGrid::mRootX, nullptr);
    EXPECT_EQ(BodyGrid::mRootZ, nullptr);
}

TEST(SAPGrid, InsertionPutsNewNodesBeforeEqualOnes)
{
    Body a{1}, b{2};
    BodyGrid ga(a, UMath::Vector3{0.0f, 0.0f, 0.0f}, 1.0f);
    BodyGrid gb(b, UMath::Vector3{2.0f, 0.0f, 0.0f}, 1.0f);  // its lower end equals a's upper end
    EXPECT_EQ(BodyGrid::mRootX, &ga.mX.mMin);
    EXPECT_EQ(ga.mX.mMin.mTail, &gb.mX.mMin);
    EXPECT_EQ(gb.mX.mMin.mTail, &ga.mX.mMax);
    // On z the two intervals are equal: b's ends go before a's.
    EXPECT_EQ(BodyGrid::mRootZ, &gb.mZ.mMin);
    ExpectSorted(BodyGrid::mRootX, 4);
    ExpectSorted(BodyGrid::mRootZ, 4);
}

TEST(SAPGrid, SweepResortsAfterMoves)
{
    std::vector<Body> bodies(8);
    std::vector<std::unique_ptr<BodyGrid>> grids;
    for (int i = 0; i < 8; ++i) {
        bodies[i].id = i;
        grids.push_back(std::make_unique<BodyGrid>(bodies[i], UMath::Vector3{10.0f * i, 0.0f, -5.0f * i}, 1.0f));
    }
    EXPECT_EQ(BodyNode::Sweep(BodyGrid::mRootX), 16);  // already sorted: one step a node

    // Move entry 0 past all the others on x, and entry 7 to the front on z.
    grids[0]->SetPosition(UMath::Vector3{100.0f, 0.0f, 0.0f}, 1.0f);
    grids[7]->SetPosition(UMath::Vector3{70.0f, 0.0f, 50.0f}, 1.0f);
    EXPECT_GT(BodyNode::Sweep(BodyGrid::mRootZ), 16);
    EXPECT_GT(BodyNode::Sweep(BodyGrid::mRootX), 16);
    ExpectSorted(BodyGrid::mRootX, 16);
    ExpectSorted(BodyGrid::mRootZ, 16);
    EXPECT_EQ(BodyGrid::mRootX, &grids[1]->mX.mMin);
    EXPECT_EQ(BodyGrid::mRootZ, &grids[6]->mZ.mMin);

    // Entry 3 moves onto entry 5: one pair along either axis, once swept.
    grids[3]->SetPosition(UMath::Vector3{50.5f, 0.0f, -25.5f}, 1.0f);
    BodyNode::Sweep(BodyGrid::mRootZ);
    BodyNode::Sweep(BodyGrid::mRootX);
    for (bool useX : {true, false}) {
        auto pairs = Prune(useX);
        ASSERT_EQ(pairs.size(), 1u);
        EXPECT_EQ(std::min(pairs[0].first, pairs[0].second), 3);
        EXPECT_EQ(std::max(pairs[0].first, pairs[0].second), 5);
    }

    // Destroying the front entry moves the front to the next node left.
    EXPECT_EQ(BodyGrid::mRootX->mTail, &grids[1]->mX.mMax);
    BodyNode* next = BodyGrid::mRootX->mTail->mTail;
    grids[1].reset();
    EXPECT_EQ(BodyGrid::mRootX, next);
    ExpectSorted(BodyGrid::mRootX, 14);

    grids.clear();
    EXPECT_EQ(BodyNode::Sweep(BodyGrid::mRootX), 0);
}

TEST(SAPGrid, RandomMovesKeepEveryListSorted)
{
    std::vector<Body> bodies(20);
    std::vector<std::unique_ptr<BodyGrid>> grids;
    unsigned int seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) % 2000) * 0.05f;
    };
    for (int i = 0; i < 20; ++i) {
        bodies[i].id = i;
        grids.push_back(std::make_unique<BodyGrid>(bodies[i], UMath::Vector3{next(), 0.0f, next()}, 2.0f));
    }
    for (int frame = 0; frame < 20; ++frame) {
        for (auto& g : grids) g->SetPosition(UMath::Vector3{next(), 0.0f, next()}, 1.0f + next() * 0.05f);
        BodyNode::Sweep(BodyGrid::mRootZ);
        BodyNode::Sweep(BodyGrid::mRootX);
        ExpectSorted(BodyGrid::mRootX, 40);
        ExpectSorted(BodyGrid::mRootZ, 40);

        // The prune along either axis finds exactly the brute-force pairs.
        std::vector<std::pair<int, int>> expected;
        for (int i = 0; i < 20; ++i) {
            for (int j = i + 1; j < 20; ++j) {
                const BodyGrid& a = *grids[i];
                const BodyGrid& b = *grids[j];
                bool x = a.mX.mMin.mPosition <= b.mX.mMax.mPosition && b.mX.mMin.mPosition <= a.mX.mMax.mPosition;
                bool z = a.mZ.mMin.mPosition <= b.mZ.mMax.mPosition && b.mZ.mMin.mPosition <= a.mZ.mMax.mPosition;
                if (x && z) expected.push_back({i, j});
            }
        }
        for (bool useX : {true, false}) {
            auto pairs = Prune(useX);
            for (auto& p : pairs) {
                if (p.first > p.second) std::swap(p.first, p.second);
            }
            std::sort(pairs.begin(), pairs.end());
            EXPECT_EQ(pairs, expected) << "frame " << frame << " useX " << useX;
        }
    }
}
