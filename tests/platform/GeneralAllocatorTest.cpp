// Tests of the general allocator: chunk sizes, fence sides, alignment, cores,
// validation, the failure function and a randomised allocate/free run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/os/OSThread.h"
#include "platform/memory/GeneralAllocator.h"

using Qx::Allocator::GeneralAllocator;

namespace {

constexpr int kHigh = GeneralAllocator::kAllocationFlagHigh;
constexpr int kManagerFlags = GeneralAllocator::kAllocationFlagBestFit;

// Chunk sizes are multiples of 8, so the low three bits of mnSize are free to hold flags. The mask
// drops those and the top bit, leaving the plain byte count.
size_t ChunkSizeOf(const GeneralAllocator::Chunk* c) { return c->mnSize & 0x7FFFFFF8; }
// A block's data starts 8 bytes into its chunk, so this steps back from the pointer the heap
// handed out to the chunk's header.
const GeneralAllocator::Chunk* ChunkOf(const void* p) { return (const GeneralAllocator::Chunk*)((const char*)p - 8); }

// A heap over one page-aligned core, set up as the memory manager sets its heaps.
class GeneralAllocatorHeap : public ::testing::Test {
protected:
    static constexpr size_t kCoreSize = 256 * 1024;
    void SetUp() override
    {
        mCore = (char*)std::aligned_alloc(4096, kCoreSize);
        mHeap = new GeneralAllocator(mCore, kCoreSize, false, false);
        // With system allocation off the heap can't grow past this one core. The tests that fill
        // the heap or expect a null result depend on that.
        mHeap->SetOption(GeneralAllocator::kOptionEnableSystemAlloc, 0);
    }
    void TearDown() override
    {
        // The heap goes first, while the core it was built over is still there; the fixture owns
        // the core and frees it itself.
        delete mHeap;
        std::free(mCore);
    }
    // Flags come before alignment here, the other way round from MallocAligned, and best fit is
    // added to each request.
    void* Alloc(size_t n, int flags = 0, size_t align = 0) { return mHeap->MallocAligned(n, align, 0, flags | kManagerFlags); }
    // The top chunk of an untouched core: 32 bytes are taken at the front and 16 by the fenceposts
    // at the end, so 262144 - 48 = 262096.
    size_t InitialTopSize() const { return kCoreSize - 32 - 16; }

    char* mCore = nullptr;
    GeneralAllocator* mHeap = nullptr;
};

TEST(GeneralAllocatorSizes, ChunkSizesAndBinIndices)
{
    // A chunk is the data plus 4 bytes, rounded up to a multiple of 8 and at least 16. So 12 bytes
    // still fit a 16-byte chunk, while 13 + 4 = 17 needs 24.
    struct { size_t data, chunk; } sizes[] = {{0, 16}, {4, 16}, {12, 16}, {13, 24}, {64, 72}, {80, 88}, {1000, 1008}};
    for (auto& s : sizes) EXPECT_EQ(GeneralAllocator::GetChunkSizeFromDataSize(s.data), s.chunk) << s.data;
    // The rows sit on the edges where the bin spacing changes. Up to 504 a bin is the size divided
    // by 8; from 512 the bins are 64 bytes wide, so 2048 lands at 64 + 1536 / 64 = 88. The largest
    // sizes share bin 126.
    struct { size_t chunk; int bin; } bins[] = {{16, 2},       {504, 63},      {512, 64},      {2048, 88},
                                                {2112, 95},    {10240, 111},   {40960, 120},   {131072, 123},
                                                {262144, 125}, {524288, 126},  {4194304, 126}};
    for (auto& b : bins) EXPECT_EQ(GeneralAllocator::GetBinIndexFromChunkSize(b.chunk), b.bin) << b.chunk;
}

TEST_F(GeneralAllocatorHeap, BlockAndUsableSizes)
{
    void* zero = Alloc(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(mHeap->GetBlockSize(zero), 16u);
    // Usable size is the chunk less 4, not less the 8 before the data: a block in use also owns
    // the first word of the chunk behind it, which holds a prior size only while the block is
    // free.
    EXPECT_EQ(mHeap->GetUsableSize(zero), 12u);
    for (size_t n : {1u, 12u, 13u, 100u, 511u, 4000u}) {
        void* p = Alloc(n);
        ASSERT_NE(p, nullptr);
        EXPECT_GE(mHeap->GetBlockSize(p), n + 4) << n;
        EXPECT_EQ(mHeap->GetUsableSize(p), mHeap->GetBlockSize(p) - 4) << n;
        EXPECT_EQ((uintptr_t)p % 8, 0u);
    }
    // The result for "no block here" is the largest size_t, not 0, so a caller must test for it
    // before using the size.
    EXPECT_EQ(mHeap->GetUsableSize(nullptr), (size_t)-1);
}

TEST_F(GeneralAllocatorHeap, LowAndHighRequestsGrowFromOppositeEnds)
{
    void* low = Alloc(1000);
    void* high = Alloc(1000, kHigh);
    const char* fence = (const char*)mHeap->GetHighFence();
    EXPECT_LT((char*)low, fence);
    EXPECT_GE((char*)high + mHeap->GetBlockSize(high), fence);
    // The high block ends at the core's fenceposts.
    EXPECT_EQ((char*)high - 8 + mHeap->GetBlockSize(high), mCore + kCoreSize - 16);
    // Low blocks are cut from the bottom of the top chunk. The 1008-byte chunk starts at mCore +
    // 32, so the top chunk now starts at mCore + 1040.
    EXPECT_EQ((const char*)mHeap->GetTopChunk(), (char*)low - 8 + mHeap->GetBlockSize(low));
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
}

// Fills the heap so that the top chunk is nearly used up, leaving a freeable
// large block on each side that does not touch the top chunk.
struct SidedLayout {
    void* low = nullptr;
    void* high = nullptr;
    std::vector<void*> filler;
};

// The heap must have system allocation off, since the filler loop ends only when a request fails.
static SidedLayout BuildSidedLayout(GeneralAllocator& heap)
{
    SidedLayout l;
    l.low = heap.MallocAligned(8000, 0, 0, kManagerFlags);
    // This small block stays allocated and separates l.low from the top chunk; without it, freeing
    // l.low would merge the two. The 200-byte high block does the same for l.high.
    heap.MallocAligned(200, 0, 0, kManagerFlags);
    l.high = heap.MallocAligned(8000, 0, 0, kManagerFlags | kHigh);
    heap.MallocAligned(200, 0, 0, kManagerFlags | kHigh);
    while (void* p = heap.MallocAligned(500, 0, 0, kManagerFlags)) l.filler.push_back(p);
    return l;
}

TEST_F(GeneralAllocatorHeap, HighRequestRetriesLowAndLowRetriesHigh)
{
    SidedLayout l = BuildSidedLayout(*mHeap);
    ASSERT_FALSE(l.filler.empty());
    mHeap->Free(l.low);
    // Only low free space: a high request is served low.
    void* p = Alloc(4000, kHigh);
    EXPECT_EQ(p, l.low);
    // The freed piece has to rejoin the rest of the 8008-byte chunk it was cut from, or the
    // 8000-byte request below could not return the same address. That request also fills the low
    // side again for the second half of the test.
    mHeap->Free(p);
    void* back = Alloc(8000);
    EXPECT_EQ(back, l.low);

    mHeap->Free(l.high);
    // Only high free space: a low request is served high.
    void* q = Alloc(4000);
    EXPECT_EQ(q, l.high);
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
}

TEST_F(GeneralAllocatorHeap, FreeNextToTopMergesAndMovesFence)
{
    void* a = Alloc(1000);
    void* b = Alloc(3000);
    const GeneralAllocator::Chunk* topBefore = mHeap->GetTopChunk();
    const char* fenceBefore = (const char*)mHeap->GetHighFence();
    mHeap->Free(b);
    const GeneralAllocator::Chunk* top = mHeap->GetTopChunk();
    EXPECT_EQ(top, ChunkOf(b));
    // The 3000-byte block occupied 3000 + 4 rounded up to 3008 bytes, and the top chunk grows by
    // exactly that.
    EXPECT_EQ(ChunkSizeOf(top), ChunkSizeOf(topBefore) + 3008);
    const char* fence = (const char*)mHeap->GetHighFence();
    EXPECT_LT(fence, fenceBefore);
    // The fence lies halfway through the top chunk. Halving mnSize moves its flags into the two
    // lowest bits, which the mask clears. Here the top chunk is 262096 - 1008 = 261088 bytes, so
    // the fence is 130544 bytes past its start.
    EXPECT_EQ(fence, (const char*)top + ((top->mnSize >> 1) & ~3u));
    mHeap->Free(a);
    EXPECT_EQ(ChunkSizeOf(mHeap->GetTopChunk()), InitialTopSize());
}

TEST_F(GeneralAllocatorHeap, AlignedRequestCutsLeadAndTail)
{
    // The first block of a fresh core starts 8 bytes past a 32-byte boundary.
    void* p = Alloc(100, 0, 32);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((uintptr_t)p % 32, 0u);
    EXPECT_EQ(mHeap->GetBlockSize(p), GeneralAllocator::GetChunkSizeFromDataSize(100));
    // The lead before it is a free 24-byte chunk, served to the next 24-byte request.
    const char* lead = mCore + 32;
    EXPECT_EQ(mHeap->GetUsableSize(lead + 8), (size_t)-1);
    // 13 bytes need a 24-byte chunk, so the lead fits exactly.
    EXPECT_EQ(Alloc(13), lead + 8);
    // The tail after it went back into the top chunk.
    EXPECT_EQ((const char*)mHeap->GetTopChunk(), (char*)p - 8 + mHeap->GetBlockSize(p));
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));

    for (size_t align : {16u, 64u, 48u, 4096u}) {
        // With an offset of 8 it is the address 8 bytes into the block that must be aligned, not
        // the block's start.
        void* q = mHeap->MallocAligned(200, align, 8, kManagerFlags | kHigh);
        ASSERT_NE(q, nullptr);
        // An alignment that is not a power of two is raised to the next one, so 48 behaves as 64.
        size_t pow2 = align == 48 ? 64 : align;
        EXPECT_EQ(((uintptr_t)q + 8) % pow2, 0u) << align;
    }
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
}

TEST(GeneralAllocatorCore, SmallCoreRefusedAndPartialPageLost)
{
    char* core = (char*)std::aligned_alloc(4096, 3 * 4096);
    {
        // The inner scope destroys the heap before the memory of its cores is freed.
        GeneralAllocator heap;
        heap.SetOption(GeneralAllocator::kOptionEnableSystemAlloc, 0);
        EXPECT_FALSE(heap.AddCore(core, 63));
        EXPECT_EQ(heap.GetLargestFreeBlock(), 0u);
        EXPECT_EQ(heap.MallocAligned(16, 0), nullptr);
        EXPECT_TRUE(heap.AddCore(core, 4096 + 1000));
        // Only whole pages count: the extra 1000 bytes are dropped and the top chunk is 4096 - 48
        // = 4048 bytes.
        EXPECT_EQ(heap.GetLargestFreeBlock(), 4096u - 32 - 16);
        // A second core switches the fence off for good.
        EXPECT_NE(heap.GetHighFence(), nullptr);
        EXPECT_TRUE(heap.AddCore(core + 8192, 4096));
        EXPECT_TRUE(heap.IsHighFenceDisabled());
        EXPECT_EQ(heap.GetHighFence(), nullptr);
        EXPECT_TRUE(heap.ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    }
    std::free(core);
}

TEST_F(GeneralAllocatorHeap, ValidateAddressFindsBlockStarts)
{
    char* p = (char*)Alloc(100);
    char* big = (char*)Alloc(2000);
    // Keeps big away from the top chunk, so that freeing it below leaves a free chunk of its own.
    Alloc(100);
    EXPECT_EQ(mHeap->ValidateAddress(p, GeneralAllocator::kAddressTypeSpecific), p);
    EXPECT_EQ(mHeap->ValidateAddress(p + 4, GeneralAllocator::kAddressTypeSpecific), nullptr);
    EXPECT_EQ(mHeap->ValidateAddress(p + 4, GeneralAllocator::kAddressTypeAllocated), p);
    // The owned check only asks whether the address lies in the heap's memory, and returns it
    // unchanged instead of the block's start.
    EXPECT_EQ(mHeap->ValidateAddress(p + 4, GeneralAllocator::kAddressTypeOwned), p + 4);
    int outside = 0;
    EXPECT_EQ(mHeap->ValidateAddress(&outside, GeneralAllocator::kAddressTypeOwned), nullptr);
    mHeap->Free(big);
    EXPECT_EQ(mHeap->ValidateAddress(big, GeneralAllocator::kAddressTypeSpecific), nullptr);
}

TEST_F(GeneralAllocatorHeap, ValidationCountsDamage)
{
    char* a = (char*)Alloc(1000);
    char* b = (char*)Alloc(1000);
    // Keeps b off the top chunk, and b in turn keeps a off it, so a stays a separate free chunk
    // with a footer to damage.
    Alloc(100);
    mHeap->Free(a);
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    // Break the free chunk's footer (the prior-size word of the next chunk).
    GeneralAllocator::Chunk* next = (GeneralAllocator::Chunk*)(b - 8);
    const size_t saved = next->mnPriorSize;
    // The footer should repeat the free chunk's size of 1008; any other value makes the two
    // disagree.
    next->mnPriorSize = 8;
    EXPECT_FALSE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    next->mnPriorSize = saved;
    EXPECT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
}

// Passed as the failure function's context. toFree and retry tell it what to do; the other fields
// record what it saw, with a lock count of -1 meaning it never ran.
struct FailureRecord {
    GeneralAllocator* allocator = nullptr;
    size_t requested = 0, allocatorRequested = 0;
    int calls = 0;
    s32 lockCountSeen = -1;
    void* toFree = nullptr;
    bool retry = false;
};

static bool RecordFailure(GeneralAllocator* a, size_t n, size_t n64, void* ctx)
{
    FailureRecord* r = (FailureRecord*)ctx;
    r->allocator = a;
    r->requested = n;
    r->allocatorRequested = n64;
    r->calls++;
    OSMutex* m = a->GetMutex();
    // The count is read only when a thread owns the mutex; no owner is recorded as 0.
    r->lockCountSeen = m->thread == nullptr ? 0 : m->count;
    if (r->toFree) {
        a->Free(r->toFree);
        // Cleared so that a second failure in the same request does not free the block twice.
        r->toFree = nullptr;
    }
    return r->retry;
}

TEST_F(GeneralAllocatorHeap, FailureFunctionRunsWithMutexReleased)
{
    FailureRecord rec;
    mHeap->SetMallocFailureFunction(RecordFailure, &rec);
    // Hold the heap's mutex twice, as a caller inside a locked section would.
    OSLockMutex(mHeap->GetMutex());
    // A request as large as the core can't fit, because the core's own overhead leaves at most
    // 262096 bytes.
    EXPECT_EQ(Alloc(kCoreSize), nullptr);
    EXPECT_EQ(rec.calls, 1);
    EXPECT_EQ(rec.allocator, mHeap);
    EXPECT_EQ(rec.requested, kCoreSize);
    EXPECT_EQ(rec.allocatorRequested, kCoreSize + 64);
    EXPECT_EQ(rec.lockCountSeen, 0);
    // Both lock levels were given up for the callback, and the caller's one must be back when the
    // request returns.
    EXPECT_EQ(mHeap->GetMutex()->count, 1);
    OSUnlockMutex(mHeap->GetMutex());

    // A failure function that frees memory and asks for a retry gets the block served.
    void* big = Alloc(200000);
    ASSERT_NE(big, nullptr);
    // The heap keeps the address of rec, so resetting it in place leaves the registration valid.
    // 200000 and 150000 bytes don't fit the core together, so the next request succeeds only after
    // big is freed.
    rec = FailureRecord();
    rec.toFree = big;
    rec.retry = true;
    EXPECT_NE(Alloc(150000), nullptr);
    EXPECT_EQ(rec.calls, 1);

    // Retries stop after the configured number of failures.
    rec = FailureRecord();
    rec.retry = true;
    mHeap->SetOption(GeneralAllocator::kOptionMaxMallocFailureCount, 3);
    // Nothing is freed this time, so each retry fails again until the limit of 3 ends the request.
    EXPECT_EQ(Alloc(kCoreSize), nullptr);
    EXPECT_EQ(rec.calls, 3);
}

TEST_F(GeneralAllocatorHeap, RandomisedAllocFreeKeepsHeapValid)
{
    struct Block { unsigned char* p; size_t n; unsigned char tag; };
    std::vector<Block> live;
    int failed = 0;
    u32 seed = 12345;
    // A fixed seed makes each run repeat the same steps. The low 8 bits are dropped because they
    // repeat quickly in a generator of this kind.
    auto next = [&seed]() { seed = seed * 1664525u + 1013904223u; return seed >> 8; };
    const size_t aligns[] = {0, 0, 0, 16, 32, 64, 128};
    for (int step = 0; step < 4000; step++) {
        // Slightly more allocations than frees, 55 in 100, so the heap slowly fills up.
        if (live.empty() || next() % 100 < 55) {
            const u32 kind = next() % 10;
            // Six requests in ten are below 80 bytes, three below 1200 and one below 20000, which
            // mixes small and large chunks. Zero is a possible size.
            size_t n = kind < 6 ? next() % 80 : kind < 9 ? next() % 1200 : next() % 20000;
            const int flags = (next() & 1) ? kHigh : 0;
            const size_t align = aligns[next() % 7];
            unsigned char* p = (unsigned char*)Alloc(n, flags, align);
            if (!p) {
                failed++;
                continue;
            }
            if (align) {
                ASSERT_EQ((uintptr_t)p % align, 0u);
            }
            ASSERT_GE(mHeap->GetBlockSize(p), n + 4);
            const unsigned char tag = (unsigned char)step;
            // Filling the whole requested size lets the check before the free notice any other
            // block or header written over this one.
            std::memset(p, tag, n);
            live.push_back({p, n, tag});
        } else {
            const size_t i = next() % live.size();
            Block b = live[i];
            for (size_t k = 0; k < b.n; k++) ASSERT_EQ(b.p[k], b.tag) << "block overwritten at step " << step;
            ASSERT_EQ(mHeap->ValidateAddress(b.p, GeneralAllocator::kAddressTypeSpecific), b.p);
            mHeap->Free(b.p);
            // The last entry takes the freed one's place, as the order of live blocks doesn't
            // matter.
            live[i] = live.back();
            live.pop_back();
        }
        if (step % 10 == 0) {
            ASSERT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull)) << step;
        }
    }
    ASSERT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    // The run reached a full heap and went on serving requests after it.
    EXPECT_GT(failed, 0);
    EXPECT_LT(failed, 400);
    for (Block& b : live) mHeap->Free(b.p);
    ASSERT_TRUE(mHeap->ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    // Everything freed and consolidated: the core is one top chunk again.
    EXPECT_EQ(mHeap->GetLargestFreeBlock(true), InitialTopSize());
    EXPECT_EQ(ChunkSizeOf(mHeap->GetTopChunk()), InitialTopSize());
}

TEST(GeneralAllocatorGrowth, GrowsFromRuntimeAndTrimsIdleCores)
{
    GeneralAllocator heap;
    void* small = heap.MallocAligned(100, 0);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(heap.ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    // Larger than the first core: a second core is taken and the fence goes.
    void* big = heap.MallocAligned(9 * 1024 * 1024, 0);
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(heap.IsHighFenceDisabled());
    EXPECT_GE(heap.GetLargestFreeBlock(), 1024u * 1024);
    heap.Free(big);
    // The idle second core went back to the runtime library.
    EXPECT_LT(heap.GetLargestFreeBlock(), 8u * 1024 * 1024);
    EXPECT_TRUE(heap.ValidateHeap(GeneralAllocator::kHeapValidationLevelFull));
    heap.Free(small);
    // The first core must still serve requests after the second was given back.
    EXPECT_NE(heap.MallocAligned(1000, 0), nullptr);
}

TEST(GeneralAllocatorCallStack, CapturesFrames)
{
    void* frames[8] = {};
    const int n = Qx::Allocator::GetCallStack(frames, 8);
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 8);
    EXPECT_NE(frames[0], nullptr);
}

}  // namespace
