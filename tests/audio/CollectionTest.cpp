// The core's node pool, the overlap-safe copy and the float conversions.
#include "audio/core/Collection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio/core/MemCpyOptimized.h"
#include "AudioTestSupport.h"

using namespace qv::audio::core;

namespace {

using Collections = AudioSystem;

// Items the collection holds, enabled then disabled, by walking its lists.
std::vector<Collection::ItemHandle*> Walk(const ListDStack& list)
{
    std::vector<Collection::ItemHandle*> items;
    // An empty list has a null head and gives an empty vector. The order of the list is kept,
    // which the check for the front item relies on.
    for (ListDNode* n = list.phead; n; n = n->pnext) items.push_back(Collection::NodeOf(n)->pHandle);
    return items;
}

TEST_F(Collections, DefragmentFreesTheOldBlockOnlyWhenItsItemsFitElsewhere)
{
    Collection c;
    std::vector<Collection::ItemHandle> handles(5);
    ASSERT_EQ(c.AddCapacity(3), 0);
    EXPECT_EQ(c.Defragment(), 0);  // one block
    // Three items fill the first block. The fourth brings a second block of 3 + 1 = 4 nodes, so
    // the capacity is 7.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(c.AddItem(&handles[i]), 0);  // the fourth grows by 3 + 1 nodes
    EXPECT_EQ(c.mCapacity, 7u);
    EXPECT_EQ(c.mNodeBlocks.entries, 2u);
    ASSERT_EQ(c.AddItem(&handles[4]), 0);
    EXPECT_EQ(c.Defragment(), 0);  // 2 free nodes cannot take the first block's 3 items
    // One of the first block's items is disabled before the move, to show that it is relinked into
    // the disabled list and not the used one.
    c.DisableItem(&handles[0]);
    // Returning this node leaves 3 free, just enough for the first block's 3 items. Dropping that
    // block takes the capacity from 7 to 4, with all 4 nodes taken.
    c.RemoveNode(c.RemoveItemDeferred(&handles[4]));
    EXPECT_EQ(handles[4].pNode, nullptr);
    EXPECT_EQ(c.Defragment(), 1);
    EXPECT_EQ(c.mNodeBlocks.entries, 1u);
    EXPECT_EQ(c.mCapacity, 4u);
    EXPECT_EQ(c.mSize, 4u);
    EXPECT_TRUE(c.mFree.IsEmpty());
    EXPECT_EQ(Walk(c.mDisabled), std::vector<Collection::ItemHandle*>{&handles[0]});  // still disabled
    EXPECT_EQ(Walk(c.mUsed).size(), 3u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(handles[i].pNode->pHandle, &handles[i]) << i;  // relinked
    c.EnableItem(&handles[0]);
    EXPECT_EQ(Walk(c.mUsed).front(), &handles[0]);
    EXPECT_TRUE(c.mDisabled.IsEmpty());
}

TEST_F(Collections, AFailedGrowthChangesNothing)
{
    Collection c;
    Collection::ItemHandle h;
    // count is the index of the next allocation, so this refuses the very next one.
    allocator.failAt = allocator.count;
    EXPECT_EQ(c.AddItem(&h), 1);
    EXPECT_EQ(c.mSize, 0u);
    EXPECT_EQ(c.mCapacity, 0u);
    EXPECT_EQ(h.pNode, nullptr);
}

TEST(MemCpyOptimized, OverlappingCopiesEitherWayEqualAMove)
{
    struct Case {
        uint32_t bytes, from, to;
    } cases[] = {
        {0, 0, 5},     {7, 0, 3},     {7, 3, 0},     {21, 0, 4},    {21, 8, 0},   {60, 4, 12},  {60, 12, 4},
        {100, 1, 5},   {127, 0, 8},   {128, 0, 8},   {128, 8, 0},   {300, 0, 16}, {300, 40, 8}, {300, 3, 11},
        {301, 11, 3},  {500, 0, 1},   {500, 1, 0},   {64, 0, 64},   {256, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes from " << c.from << " to " << c.to);
        alignas(8) uint8_t a[1024], b[1024];
        // The pattern repeats only after 256 bytes, so a copy that is off by a few bytes shows.
        for (int i = 0; i < 1024; ++i) a[i] = b[i] = static_cast<uint8_t>(i * 7 + 3);
        MemCpyOptimized(a + c.to, a + c.from, c.bytes);
        std::memmove(b + c.to, b + c.from, c.bytes);
        // Compares the whole array, which also catches bytes written outside the target range.
        ASSERT_EQ(std::memcmp(a, b, sizeof(a)), 0);
    }
}

TEST(FToI, RoundsTiesToEvenTruncatesTowardZero)
{
    // The last value lies exactly between two integers, as a float can still hold the half at this
    // size, and it goes to the even 1000000.
    struct Case {
        float v;
        int32_t round, trunc;
    } cases[] = {{2.5f, 2, 2}, {3.5f, 4, 3}, {-2.5f, -2, -2}, {-2.7f, -3, -2}, {0.49f, 0, 0}, {1e6f + 0.5f, 1000000, 1000000}};
    for (const Case& c : cases) {
        EXPECT_EQ(FToI::Round(c.v), c.round) << c.v;
        EXPECT_EQ(FToI::Trunc(c.v), c.trunc) << c.v;
    }
}

}  // namespace
