// Tests of the small-object allocator: size classes, page order, page reuse,
// exhaustion, statistics and the page stomp check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/Korb.hpp"
#include "core/memory/SmallBlock.h"

using Qx::Allocator::DynamicSmallOjbectAllocator;

namespace {

constexpr u32 kArenaSize = 0x280000;
constexpr u32 kPageSize = DynamicSmallOjbectAllocator::kPageSize;

class SmallBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        mArena = (char*)std::aligned_alloc(kPageSize, kArenaSize);
        mAllocator = new DynamicSmallOjbectAllocator();
        mAllocator->Init(mArena, kArenaSize);
    }
    void TearDown() override
    {
        for (void* p : mLive) mAllocator->Free(p);
        delete mAllocator;
        std::free(mArena);
    }
    void* Alloc(u32 size, u32 align = 16)
    {
        void* p = mAllocator->Alloc(size, align);
        if (p) mLive.push_back(p);
        return p;
    }
    void Free(void* p)
    {
        for (size_t i = 0; i < mLive.size(); i++) {
            if (mLive[i] == p) {
                mLive.erase(mLive.begin() + i);
                break;
            }
        }
        EXPECT_TRUE(mAllocator->Free(p));
    }
    DynamicSmallOjbectAllocator::Page* PageOf(void* p)
    {
        return (DynamicSmallOjbectAllocator::Page*)((uintptr_t)p & ~(uintptr_t)(kPageSize - 1));
    }

    char* mArena = nullptr;
    DynamicSmallOjbectAllocator* mAllocator = nullptr;
    std::vector<void*> mLive;
};

TEST_F(SmallBlock, RequestsGetTheirSizeClass)
{
    struct { u32 request, block; } cases[] = {{1, 32},     {32, 32},     {33, 48},     {144, 144},   {145, 192},
                                              {500, 512},  {1025, 1216}, {1217, 1920}, {2048, 2048}};
    for (auto& c : cases) {
        void* p = Alloc(c.request);
        ASSERT_NE(p, nullptr) << c.request;
        EXPECT_EQ(mAllocator->GetBlockSize(p), c.block) << c.request;
        EXPECT_EQ((uintptr_t)p % 16, 0u);
        EXPECT_TRUE(mAllocator->Contains(p));
    }
    // Refused: too large, empty, over-aligned.
    EXPECT_EQ(Alloc(2049), nullptr);
    EXPECT_EQ(Alloc(0), nullptr);
    EXPECT_EQ(Alloc(16, 32), nullptr);
    EXPECT_EQ(mAllocator->GetBlockSize(&mLive), 0u);
    EXPECT_FALSE(mAllocator->Free(&mLive));
}

TEST_F(SmallBlock, IndexTableCoversEveryRoundedSize)
{
    for (u32 k = 1; k <= 128; k++) {
        const int bucket = DynamicSmallOjbectAllocator::kBucketBlockIndexTable[k];
        EXPECT_GE((u32)DynamicSmallOjbectAllocator::kBucketBlockSize[bucket], k * 16) << k;
        if (bucket > 0) {
            EXPECT_LT((u32)DynamicSmallOjbectAllocator::kBucketBlockSize[bucket - 1], k * 16) << k;
        }
    }
}

TEST_F(SmallBlock, FullPageMovesToTailAndLastFreeReturnsPage)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 511; i++) blocks.push_back(Alloc(32));
    DynamicSmallOjbectAllocator::Page* first = PageOf(blocks[0]);
    EXPECT_EQ(PageOf(blocks[510]), first);
    EXPECT_EQ(first->NumBlocks, 511);
    EXPECT_EQ(first->FreeBlock, nullptr);
    EXPECT_EQ(mAllocator->GetNumBlocksFree(0), 0u);

    // The 512th block starts a new page at the head; the full one is the tail.
    void* b512 = Alloc(32);
    DynamicSmallOjbectAllocator::Page* second = PageOf(b512);
    EXPECT_NE(second, first);
    EXPECT_EQ(mAllocator->mPageTable[0].mHead, second);
    EXPECT_EQ(mAllocator->mPageTable[0].mTail, first);
    EXPECT_EQ(mAllocator->GetNumBlocks(0), 2u * 511);
    EXPECT_EQ(mAllocator->GetNumBlocksFree(0), 510u);

    // A block freed in the full page brings it back to the head.
    Free(blocks[5]);
    EXPECT_EQ(mAllocator->mPageTable[0].mHead, first);
    EXPECT_EQ(Alloc(32), blocks[5]);

    // Freeing the last block of a page gives the page back; another bucket reuses it.
    EXPECT_EQ(mAllocator->mAllocator.GetNumAlloc(), 2u);
    Free(b512);
    EXPECT_EQ(mAllocator->mAllocator.GetNumAlloc(), 1u);
    EXPECT_EQ(mAllocator->GetNumBlocks(0), 511u);
    void* other = Alloc(1000);
    EXPECT_EQ(PageOf(other), second);
}

TEST_F(SmallBlock, ArenaExhaustionReturnsNothing)
{
    // 160 pages of seven 2048-byte blocks use the whole arena.
    for (int i = 0; i < 160 * 7; i++) ASSERT_NE(Alloc(2048), nullptr) << i;
    EXPECT_EQ(mAllocator->GetNumPages(), 160u);
    EXPECT_EQ(Alloc(2048), nullptr);
    EXPECT_EQ(Alloc(32), nullptr);
    Free(mLive[0]);
    EXPECT_EQ(Alloc(32), nullptr);  // the page still holds six blocks
    EXPECT_NE(Alloc(2000), nullptr);
}

TEST_F(SmallBlock, StatisticsFollowAllocationsAndFrees)
{
    EXPECT_EQ(mAllocator->GetMemoryUsage(), 0u);
    void* a = Alloc(100);  // 112-byte class
    void* b = Alloc(2000); // 2048-byte class
    Alloc(1);              // 32-byte class
    EXPECT_EQ(mAllocator->GetNumAllocs(), 3u);
    EXPECT_EQ(mAllocator->GetMemoryUsage(), 3u);
    EXPECT_EQ(mAllocator->GetMemoryUsed(), 112u + 2048 + 32);
    EXPECT_EQ(mAllocator->GetMemoryHighWater(), 112u + 2048 + 32);
    Free(b);
    Free(a);
    EXPECT_EQ(mAllocator->GetNumAllocs(), 1u);
    EXPECT_EQ(mAllocator->GetMemoryUsed(), 32u);
    EXPECT_EQ(mAllocator->GetMemoryHighWater(), 112u + 2048 + 32);
    EXPECT_EQ(mAllocator->GetHighWaterPages(), 3u);
}

TEST_F(SmallBlock, ValidationFindsLinksOutsideTheArena)
{
    Qx::Allocator::gEnableValidation = true;
    void* a = Alloc(64);
    Alloc(64);
    Free(a);
    EXPECT_TRUE(mAllocator->ValidateBlock(2));
    // Overwrite the freed block's link, as a write after free would.
    int outside = 0;
    void* saved = *(void**)a;
    *(void**)a = &outside;
    EXPECT_FALSE(mAllocator->ValidateBlock(2));
    *(void**)a = saved;
    Qx::Allocator::gEnableValidation = false;
}

using SmallBlockDeathTest = SmallBlock;

void PrintAssertion(const char* text) { std::fputs(text, stderr); }

TEST_F(SmallBlockDeathTest, StompedFreePageAsserts)
{
    // The first free page is the arena's first page; wipe its check value.
    ((u32*)mArena)[1] = 0;
    EXPECT_DEATH(
        {
            bAssertFailFunction = PrintAssertion;
            mAllocator->Alloc(32, 16);
        },
        "Page memory stomp detected");
}

TEST_F(SmallBlockDeathTest, FreeListLoopAssertsWithValidation)
{
    void* a = Alloc(64);
    void* b = Alloc(64);
    Alloc(64);
    Free(a);
    Free(b);
    void* saved = *(void**)a;
    *(void**)a = b;  // b -> a -> b
    EXPECT_DEATH(
        {
            bAssertFailFunction = PrintAssertion;
            mAllocator->ValidateBlock(2);
        },
        "You just created a loop in the free list");
    *(void**)a = saved;
}

}  // namespace
