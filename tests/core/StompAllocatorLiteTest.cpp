// Tests of the stomp-detecting heap: guard words, zero-filled frees, sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/Korb.hpp"
#include "core/memory/StompAllocatorLite.h"

namespace {

constexpr u32 kHeapSize = 64 * 1024;

class StompHeap : public ::testing::Test {
protected:
    void SetUp() override
    {
        // aligned_alloc wants a size that is a multiple of the alignment; 64 KiB is sixteen times
        // 4096.
        mMemory = std::aligned_alloc(4096, kHeapSize);
        mHeap = new xcore::StompAllocatorLite("Stomp", mMemory, kHeapSize);
    }
    void TearDown() override
    {
        // The heap goes first, since it manages the memory freed on the next line.
        delete mHeap;
        std::free(mMemory);
    }
    unsigned char* Alloc(u32 size, u32 align = 16, u32 flags = 0)
    {
        // The offset is fixed at 0, the value the heap asserts; the last death test passes 4
        // directly.
        return (unsigned char*)mHeap->MallocAligned(size, align, 0, flags, xcore::kMemCategoryID_Default);
    }
    void* mMemory = nullptr;
    xcore::StompAllocatorLite* mHeap = nullptr;
};

void PrintAssertion(void*, const char*, const char* expression, const char*, s32)
{
    std::fprintf(stderr, "%s\n", expression);
}

TEST_F(StompHeap, BlocksCarryGuardsAndSizes)
{
    EXPECT_STREQ(mHeap->GetName(), "Stomp xcore::StompAllocatorLite");
    // 1 byte at alignment 16 asks the general allocator for 16 + 12 bytes: a 32-byte chunk.
    unsigned char* p = Alloc(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % 16, 0u);
    EXPECT_EQ(mHeap->GetBlockSize(p, false), 32u);
    // Of the 32 bytes, 12 are bookkeeping and guards, which leaves 20.
    EXPECT_EQ(mHeap->GetBlockSize(p, true), 20u);
    EXPECT_EQ(mHeap->GetSizeAlloced(), 32u);
    EXPECT_EQ(*(u32*)(p - 4), xcore::kStompAllocatorLiteCheckValueHead);
    // The tail guard follows the size rounded up to the alignment, not the requested size: 1
    // becomes 16 here, and 100 at alignment 64 becomes 128 below.
    EXPECT_EQ(*(u32*)(p + 16), xcore::kStompAllocatorLiteCheckValueTail);
    EXPECT_TRUE(mHeap->Validate(p));
    // Validate answers false for an address inside a block and for null, without asserting.
    EXPECT_FALSE(mHeap->Validate(p + 16));
    EXPECT_FALSE(mHeap->Validate(nullptr));

    unsigned char* q = Alloc(100, 64, MEM_PERM);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ((uintptr_t)q % 64, 0u);
    EXPECT_EQ(*(u32*)(q + 128), xcore::kStompAllocatorLiteCheckValueTail);
    EXPECT_TRUE(mHeap->ValidateHeap());
}

TEST_F(StompHeap, FreedBlockReadsAsZeros)
{
    unsigned char* p = Alloc(200);
    Alloc(16);  // keeps p from merging into the top chunk
    // A non-zero fill, so the zeros read afterwards can only come from Free.
    for (int i = 0; i < 200; i++) p[i] = 0x5A;
    mHeap->Free(p);
    for (int i = 0; i < 200; i++) ASSERT_EQ(p[i], 0) << i;
    // Only the 16-byte neighbour is left: 16 + 12 = 28, rounded up to 32.
    EXPECT_EQ(mHeap->GetSizeAlloced(), 32u);
    EXPECT_TRUE(mHeap->ValidateHeap());
}

using StompHeapDeathTest = StompHeap;

TEST_F(StompHeapDeathTest, OverrunAndUnderrunAreReported)
{
    unsigned char* p = Alloc(16);
    // The child process damages its own copy of the heap, so p stays intact here for the next
    // cases and the final Free.
    EXPECT_DEATH(
        {
            xcore::xAssertCallback = PrintAssertion;
            p[16] = 0;  // one byte past the end
            mHeap->Free(p);
        },
        "GetTail\\(head\\)->checkValue == kStompAllocatorLiteCheckValueTail");
    // The byte before the block is the last one of the head check value, which GetBlockSize
    // verifies before it answers.
    EXPECT_DEATH(
        {
            xcore::xAssertCallback = PrintAssertion;
            p[-1] = 0;  // into the 8 bytes before the block
            mHeap->GetBlockSize(p, true);
        },
        "head->checkvalue == kStompAllocatorLiteCheckValueHead");
    EXPECT_DEATH(
        {
            xcore::xAssertCallback = PrintAssertion;
            mHeap->MallocAligned(16, 16, 4, 0, xcore::kMemCategoryID_Default);
        },
        "alignOffset == 0");
    mHeap->Free(p);
}

}  // namespace
