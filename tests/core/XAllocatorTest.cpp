// Tests of the memory manager: arena carve, category table, fallbacks,
// failures, block sizes and statistics. Each test builds a manager afresh in
// its own forked process, so no test sees another's heaps. The suite carries
// the death-test name so it runs first: a forked child that starts threads
// needs a parent that has none besides its main thread.
#include "core/Korb.hpp"
#include "core/memory/MemCategoryMap.h"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocatorInternal.h"
#include "host/os/OSArena.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

using namespace xcore;

namespace {

constexpr u32 kFytSize = 0x47d000;
constexpr u32 kMainHeap2Size = 0x3162800;

void PrintXAssert(void*, const char*, const char* expression, const char*, s32)
{
    std::fprintf(stderr, "xcore assertion: %s\n", expression);
}

// Fails loudly where the game's handler would stop the console.
void StopOnAllocFailure(const char* heapName, u32 requested, u32, u32 available, void*, bool)
{
    std::fprintf(stderr, "out of memory in %s for %u (available %u)\n", heapName, requested, available);
    std::abort();
}

// Builds a manager over fresh arenas; mem2Size limits the MEM2 arena.
XAllocator& Fresh(u32 mem2Size = 0)
{
    OSHostResetArenas();
    if (mem2Size != 0) {
        OSSetMEM2ArenaHi(static_cast<char*>(OSGetMEM2ArenaLo()) + mem2Size);
    }
    xcore::xAssertCallback = PrintXAssert;
    XAllocator::HostRebuild();
    XAllocator::Get().SetAllocFailureFunction(StopOnAllocFailure, nullptr);
    return XAllocator::Get();
}

u32 Addr(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

bool InHeap(const XAllocator& x, u32 id, const void* p)
{
    const tHeapInfo* info = x.GetHeapInfo(id);
    return Addr(p) >= Addr(info->mHeapBase) && Addr(p) - Addr(info->mHeapBase) < info->mHeapSize;
}

// Takes 1 MB blocks from a category until it refuses.
void Exhaust(MemCategoryID category, u32 flags)
{
    for (u32 size = 0x100000; size >= 0x1000; size /= 2) {
        while (operator new(size, category, "filler", flags | kMB_ALLOW_FAIL) != nullptr) {
        }
    }
}

// Runs a body in a forked child; the child's expectations decide its exit.
template <typename Body>
void InChild(Body body)
{
    EXPECT_EXIT(
        {
            body();
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

TEST(XAllocatorDeathTest, CarvesTheArenas)
{
    InChild([] {
        OSHostResetArenas();
        const u32 mem2Lo = Addr(OSGetMEM2ArenaLo()), mem2Hi = Addr(OSGetMEM2ArenaHi());
        const u32 mem1Hi = Addr(OSGetMEM1ArenaHi());
        XAllocator& x = Fresh();
        ASSERT_EQ(x.GetNumHeaps(), 4u);
        EXPECT_STREQ(x.GetHeapName(0), "FytOrParticlesHeap");
        EXPECT_EQ(Addr(x.GetHeapInfo(0)->mHeapBase), mem2Lo);
        EXPECT_EQ(x.GetHeapSize(0), kFytSize);
        EXPECT_STREQ(x.GetHeapName(1), "MainHeap2");
        EXPECT_EQ(Addr(x.GetHeapInfo(1)->mHeapBase), mem2Lo + kFytSize);
        EXPECT_EQ(x.GetHeapSize(1), kMainHeap2Size);
        EXPECT_STREQ(x.GetHeapName(3), "MainHeap2Debug");
        EXPECT_EQ(Addr(x.GetHeapInfo(3)->mHeapBase), mem2Lo + kFytSize + kMainHeap2Size);
        EXPECT_EQ(Addr(x.GetHeapInfo(3)->mHeapBase) + x.GetHeapSize(3), mem2Hi);
        EXPECT_STREQ(x.GetHeapName(2), "MainHeap");
        EXPECT_EQ(Addr(x.GetHeapInfo(2)->mHeapBase) + x.GetHeapSize(2), mem1Hi);
        EXPECT_EQ(OSGetMEM1ArenaLo(), OSGetMEM1ArenaHi());
        EXPECT_EQ(x.GetHeapName(4), nullptr);
        EXPECT_EQ(x.GetHeapSize(4), 0u);

        // The small-block arena: 2.5 MB, 16 KB aligned, at the high end of MEM1.
        const tCategoryInfo& small = x.GetCategoryInfo(kMemCategory_SmallBlock);
        EXPECT_EQ(small.mMemStats[0].mNumAllocs, 1u);
        EXPECT_GE(small.mMemStats[0].mAllocSize, 0x280000u);
        void* block = operator new(40, kMemCategory_Car, "small", 0);
        const u32 heapEnd = Addr(x.GetHeapInfo(2)->mHeapBase) + x.GetHeapSize(2);
        EXPECT_GE(Addr(block), heapEnd - 0x280000u - 0x4000u);
        EXPECT_LT(Addr(block), heapEnd);
        EXPECT_EQ(x.GetSmallBlockTotalSizeReserved(), 0x280000u);
    });
}

TEST(XAllocatorDeathTest, CategoryTable)
{
    EXPECT_EQ(GetMemCategoryIndex("nope"), 0u);
    EXPECT_EQ(GetMemCategoryIndex("Audio"), 5u);
    EXPECT_EQ(GetMemCategoryIndex("QxSTL"), 11u);
    EXPECT_EQ(GetMemCategoryIndex("WorldStream"), 40u);
    EXPECT_EQ(GetMem1HeapID(), 2u);
    EXPECT_EQ(GetMem2HeapID(), 1u);
    EXPECT_EQ(kMemCategory_RenderMEM1Temp.mCatId, 31u);
    EXPECT_EQ(MemCategoryMap::memCategorySetups[31].mHeapID[0], 1u);
    InChild([] {
        XAllocator& x = Fresh();
        ASSERT_EQ(x.GetNumCategories(), 41u);
        // The heap each category lives in, by index: a block that skips the
        // small-block arena lands there while that heap has room.
        const u32 heaps[41] = {1, 1, 1, 1, 2, 1, 0, 1, 1, 1, 3, 1, 1, 2, 1, 0, 1, 1, 2, 3, 1,
                               1, 3, 1, 2, 1, 1, 0, 1, 1, 2, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1};
        for (u32 i = 0; i < 41; ++i) {
            const tCategoryInfo& info = x.GetCategoryInfo(MemCategoryID{i});
            const tCategorySetup& row = MemCategoryMap::memCategorySetups[i];
            EXPECT_STREQ(info.mName, row.mName);
            EXPECT_EQ(info.mLimit, row.mLimit);
            EXPECT_EQ(info.mMemFlagsOR, row.mMemFlagsOR);
            EXPECT_EQ(GetMemCategoryIndex(row.mName), i);
            void* block = operator new(256, MemCategoryID{i}, "where", kMB_NO_SMALL_BLOCK);
            EXPECT_TRUE(InHeap(x, heaps[i], block)) << row.mName;
            operator delete(block);
        }
        EXPECT_EQ(x.GetCategoryInfo(kMemCategory_Debug).mMemFlagsOR, 0x400u);
        EXPECT_EQ(x.GetCategoryInfo(kMemCategory_Input).mMemFlagsOR, 0x1004u);
    });
}

TEST(XAllocatorDeathTest, BlocksAreAlignedAndFreedByAddress)
{
    InChild([] {
        XAllocator& x = Fresh();
        const u32 sizes[] = {1, 15, 33, 145, 2048, 2049, 5000, 100000};
        void* blocks[8];
        for (int i = 0; i < 8; ++i) {
            blocks[i] = operator new(sizes[i], kMemCategory_Car, "block", 0);
            EXPECT_EQ(Addr(blocks[i]) % 16, 0u);
        }
        // A small block's size is its bucket's.
        Allocator* car = static_cast<Allocator*>(x.GetCoreAllocator(kMemCategory_Car));
        EXPECT_EQ(car->GetBlockSize(blocks[0]), 32u);
        EXPECT_EQ(car->GetBlockSize(blocks[2]), 48u);
        EXPECT_EQ(car->GetBlockSize(blocks[3]), 192u);
        EXPECT_GE(car->GetBlockSize(blocks[6]), 5000u);
        // Aligned to 32: past the small-block allocator, into the heap.
        void* aligned = operator new(64, kMemCategory_Car, "aligned", 0, 32, 0);
        EXPECT_EQ(Addr(aligned) % 32, 0u);
        EXPECT_TRUE(InHeap(x, 1, aligned));
        for (void* block : blocks) operator delete(block);
        operator delete(aligned);
        operator delete(nullptr);
        const tCategoryInfo& info = x.GetCategoryInfo(kMemCategory_Car);
        EXPECT_EQ(info.mMemStats[0].mAllocSize, 0u);
        EXPECT_EQ(info.mMemStatsSmallBlock.mAllocSize, 0u);
        EXPECT_EQ(info.mMemStats[0].mNumFrees + info.mMemStatsSmallBlock.mNumFrees, 9u);
    });
}

TEST(XAllocatorDeathTest, StatisticsFollowAllocationsAndFrees)
{
    InChild([] {
        XAllocator& x = Fresh();
        const tCategoryInfo& info = x.GetCategoryInfo(kMemCategory_Physics);
        const u32 heapBefore = x.GetHeapInfo(1)->mAllocSize;
        void* small = operator new(100, kMemCategory_Physics, "small", 0);
        void* large = operator new(10000, kMemCategory_Physics, "large", 0);
        const u32 largeSize = static_cast<Allocator*>(x.GetCoreAllocator(kMemCategory_Physics))->GetBlockSize(large);
        EXPECT_EQ(info.mMemStatsSmallBlock.mAllocSize, 112u);
        EXPECT_EQ(info.mMemStatsSmallBlock.mNumAllocs, 1u);
        EXPECT_EQ(info.mMemStats[0].mAllocSize, largeSize);
        EXPECT_EQ(info.mMemStats[0].mNumAllocs, 1u);
        EXPECT_EQ(x.GetHeapInfo(1)->mAllocSize, heapBefore + largeSize);
        // Freed through another category's allocator: the block's own
        // category is charged.
        x.GetCoreAllocator(kMemCategory_Audio)->Free(large, 0);
        operator delete(small);
        EXPECT_EQ(info.mMemStats[0].mAllocSize, 0u);
        EXPECT_EQ(info.mMemStats[0].mHighWaterSize, largeSize);
        EXPECT_EQ(info.mMemStats[0].mNumFrees, 1u);
        EXPECT_EQ(info.mMemStatsSmallBlock.mAllocSize, 0u);
        EXPECT_EQ(info.mMemStatsSmallBlock.mHighWaterSize, 112u);
        EXPECT_EQ(info.mMemStatsSmallBlock.mNumFrees, 1u);
        EXPECT_EQ(x.GetHeapInfo(1)->mAllocSize, heapBefore);
        EXPECT_EQ(x.GetCategoryInfo(kMemCategory_Audio).mMemStats[0].mNumFrees, 0u);
    });
}

// Threads allocating and freeing at once leave every count balanced.
TEST(XAllocatorDeathTest, ThreadsKeepTheCountsBalanced)
{
    InChild([] {
        XAllocator& x = Fresh();
        constexpr int kThreads = 4, kRounds = 500;
        auto worker = [](int seed) {
            void* blocks[8] = {};
            for (int round = 0; round < kRounds; ++round) {
                const int slot = round % 8;
                operator delete(blocks[slot]);
                const u32 size = 16 + static_cast<u32>((round * 37 + seed * 101) % 6000);
                blocks[slot] = operator new(size, kMemCategory_Car, "threaded", 0);
            }
            for (void* block : blocks) operator delete(block);
        };
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) threads.emplace_back(worker, i);
        for (std::thread& thread : threads) thread.join();
        const tCategoryInfo& info = x.GetCategoryInfo(kMemCategory_Car);
        EXPECT_EQ(info.mMemStats[0].mAllocSize + info.mMemStatsSmallBlock.mAllocSize, 0u);
        EXPECT_EQ(info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs, u32(kThreads * kRounds));
        EXPECT_EQ(info.mMemStats[0].mNumFrees + info.mMemStatsSmallBlock.mNumFrees, u32(kThreads * kRounds));
        EXPECT_EQ(x.GetHeapSizeAlloced(1), x.GetHeapInfo(1)->mAllocSize);
        EXPECT_EQ(x.GetSmallBlockAllocs(), 0u);
    });
}

TEST(XAllocatorDeathTest, ClearFlagZeroFills)
{
    InChild([] {
        Fresh();
        for (u32 size : {64u, 4096u}) {
            u8* block = static_cast<u8*>(operator new(size, kMemCategory_AI, "dirty", 0));
            std::memset(block, 0xAB, size);
            operator delete(block);
            u8* clean = static_cast<u8*>(operator new(size, kMemCategory_AI, "clean", kMB_CLEAR));
            for (u32 i = 0; i < size; ++i) ASSERT_EQ(clean[i], 0) << size;
        }
    });
}

TEST(XAllocatorDeathTest, FallbackChains)
{
    InChild([] {
        XAllocator& x = Fresh();
        // MEM2 main heap full: "Audio" falls back to MEM1.
        Exhaust(kMemCategory_Input, x.GetCategoryInfo(kMemCategory_Input).mMemFlagsOR | kMB_NO_SMALL_BLOCK);
        void* audio = operator new(0x10000, kMemCategory_Audio, "audio", 0);
        EXPECT_TRUE(InHeap(x, 2, audio));
        // "Input", "Memcard" and "SystemMEM2" never fall back to MEM1: with
        // allow-fail they get nothing, quietly.
        for (MemCategoryID category : {kMemCategory_Input, kMemCategory_Memcard, kMemCategory_SystemMEM2}) {
            EXPECT_EQ(operator new(0x10000, category, "none", kMB_ALLOW_FAIL), nullptr);
        }
        // Their small requests still go to the small-block arena.
        EXPECT_NE(operator new(64, kMemCategory_Input, "small", 0), nullptr);
        // A MEM1-bound category moves on to MEM2 once MEM1 is full.
        operator delete(audio);
    });
    InChild([] {
        XAllocator& x = Fresh();
        Exhaust(kMemCategory_Render, kMB_FORCE_MEM1 | kMB_NO_SMALL_BLOCK);
        void* render = operator new(0x10000, kMemCategory_Render, "render", 0);
        EXPECT_TRUE(InHeap(x, 1, render));
        // kMB_FORCE_MEM1 has no fallback, even with MEM2 free.
        EXPECT_EQ(operator new(0x10000, kMemCategory_Audio, "forced", kMB_FORCE_MEM1 | kMB_ALLOW_FAIL), nullptr);
    });
}

TEST(XAllocatorDeathTest, ExhaustionIsReported)
{
    // Without allow-fail, a category that may not fall back reports and
    // stops; no single heap is named, as every heap it may use was tried.
    EXPECT_DEATH(
        ([] {
            Fresh();
            Exhaust(kMemCategory_Memcard, kMB_NO_SMALL_BLOCK | kMB_NO_MEM1_FALLBACK);
            operator new(0x10000, kMemCategory_Memcard, "card", 0);
        })(),
        "out of memory in  for 65536 \\(available 0\\)");
    EXPECT_DEATH(
        ([] {
            Fresh();
            Exhaust(kMemCategory_Render, kMB_FORCE_MEM1 | kMB_NO_SMALL_BLOCK);
            operator new(0x10000, kMemCategory_Render, "forced", kMB_FORCE_MEM1);
        })(),
        "out of memory in  for 65536 \\(available 0\\)");
    // A MEM1-bound category tries MEM1, MEM2 silently, and MEM1 again with
    // its own flags: that last heap reports.
    EXPECT_DEATH(
        ([] {
            Fresh();
            Exhaust(kMemCategory_Input, kMB_NO_SMALL_BLOCK | kMB_NO_MEM1_FALLBACK);
            Exhaust(kMemCategory_Render, kMB_FORCE_MEM1 | kMB_NO_SMALL_BLOCK);
            operator new(0x10000, kMemCategory_Render, "render", 0);
        })(),
        "out of memory in MainHeap for 65536 \\(available [1-9]");
}

TEST(XAllocatorDeathTest, LowMem2SharesTheMainHeap)
{
    InChild([] {
        XAllocator& x = Fresh(kFytSize + kMainHeap2Size + 0x80000);
        EXPECT_STREQ(x.GetHeapName(3), "MainHeap2");
        for (MemCategoryID category : {kMemCategory_Debug, kMemCategory_Parlox, kMemCategory_Mosk}) {
            void* block = operator new(256, category, "debug", 0);
            EXPECT_TRUE(InHeap(x, 1, block));
            operator delete(block);
        }
    });
}

TEST(XAllocatorDeathTest, Refusals)
{
    EXPECT_DEATH(
        ([] {
            Fresh();
            operator new(0, kMemCategory_Anim, "nothing", 0);
        })(),
        "Zero byte allocation from category 2, nothing");
    EXPECT_DEATH(
        ([] {
            Fresh();
            xcore::gRefuseDefaultNew = true;
            void* volatile block = ::operator new(sizeof(int));
            ::operator delete(block);
        })(),
        "ERROR: Don't use the default new without parameters, thank you!");
    // An arena address no heap owns: MEM2 beyond a shortened arena.
    EXPECT_DEATH(
        ([] {
            Fresh(kFytSize + kMainHeap2Size + 0x80000);
            XAllocator::Get().GetDefaultCoreAllocator()->Free(static_cast<char*>(OSGetMEM2ArenaHi()) + 0x1000, 0);
        })(),
        "no heap owns");
}

TEST(XAllocatorDeathTest, HostRuntimeUsesMalloc)
{
    // Plain new serves the host runtime from malloc; delete hands it back.
    int* value = new int(7);
    EXPECT_FALSE(OSHostIsArenaAddress(value));
    delete value;
    // So do the quiet and the over-aligned forms the C++ library also uses.
    int* quiet = new (std::nothrow) int[4];
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(OSHostIsArenaAddress(quiet));
    delete[] quiet;
    struct alignas(256) Wide {
        char c;
    };
    Wide* wide = new Wide;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    EXPECT_FALSE(OSHostIsArenaAddress(wide));
    delete wide;
}
