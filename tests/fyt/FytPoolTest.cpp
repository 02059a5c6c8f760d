// The size-class pools, the collected pool's walk, the high-water records and
// the render thread's free queue.
#include <set>

#include "core/thread/Mutex.h"
#include "fyt/FytTestRuntime.h"

namespace {

// Checks the runtime's memory accounting by its visible effects: byte counters, list heads, the
// walk over collected values and the reports made on overflow. The global pools already hold the
// runtime's own blocks, so counts and sets are compared with a snapshot taken at the start of the
// test and not with fixed totals. The overflow test builds its own small pool instead, where the
// exact capacity is known.
class FytPoolTest : public FytRuntimeTest {};

TEST_F(FytPoolTest, PlainPoolServesSizeClassesAndListsOutsideBlocks)
{
    RUZUR_PoolManager& pool = *gpNonGCPoolManager;
    const uint32_t inPools = pool.GetBytesAllocatedInRuzur();
    void* five = pool.Allocate(5);
    EXPECT_EQ(pool.GetBytesAllocatedInRuzur(), inPools + 8);  // 5 bytes take an 8-byte block
    // The caller passes the size back, and the result tells where the block lived: true for a
    // pool, false for the outside list, as with the large block below.
    EXPECT_TRUE(pool.Deallocate(five, 5));
    EXPECT_EQ(pool.Allocate(6), five);  // the same size class gets the block back
    pool.Deallocate(five, 6);

    const uint32_t outside = pool.GetBytesAllocatedOutsideRuzur();
    void* big = pool.Allocate(257);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(pool.GetFirstOutsideAllocation(), big);
    // 257 bytes are counted rounded up to a multiple of four, which is 260.
    EXPECT_EQ(pool.GetBytesAllocatedOutsideRuzur(), outside + 260);
    EXPECT_FALSE(pool.Deallocate(big, 257));
    EXPECT_NE(pool.GetFirstOutsideAllocation(), big);
    EXPECT_EQ(pool.GetBytesAllocatedOutsideRuzur(), outside);
}

TEST_F(FytPoolTest, FullPoolTakesAnOverflowPool)
{
    RUZUR_PoolManager small(64, 256, 4, 256, 0, false, 0, true);
    _RUZUR_MemPool* first = small.GetFirstPool();
    void* a = small.Allocate(40);
    void* b = small.Allocate(40);  // the 49 usable bytes of the first pool are spent
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(first->PtrIsInThisPool(a));
    // The overflow pool becomes the head of the list with the full one behind it, so the first
    // pool must be noted before allocating.
    EXPECT_NE(small.GetFirstPool(), first);
    EXPECT_EQ(small.GetFirstPool()->GetNextPool(), first);
    EXPECT_TRUE(small.GetFirstPool()->PtrIsInThisPool(b));
}

TEST_F(FytPoolTest, WalkVisitsExactlyTheLiveValues)
{
    // Clears out values that are waiting to be freed, so that the snapshot holds just the live
    // ones.
    Drain();
    std::set<FytValue*> before;
    for (FytValue* v = gpGCPoolManager->GetFirstFytValue(); v; v = gpGCPoolManager->GetNextFytValue(v)) before.insert(v);

    // Objects, arrays and functions of different sizes; every other one freed.
    std::vector<FytValue*> made;
    for (int i = 0; i < 30; ++i) {
        FytValue* v = i % 3 == 0 ? static_cast<FytValue*>(MakeObject())
                    : i % 3 == 1 ? static_cast<FytValue*>(MakeArray({Int(i)}))
                                 : static_cast<FytValue*>(new FytNativeFunction(nullptr));
        // A function made with plain new gets its reference here, so the Release calls below fit
        // all three kinds.
        if (i % 3 == 2) v->AddRef();
        made.push_back(v);
    }
    std::set<FytValue*> live = before;
    for (size_t i = 0; i < made.size(); ++i) {
        // Odd indexes are freed. Each kind has ten values and loses five, which leaves holes among
        // blocks of different sizes for the walk to step over.
        if (i % 2) made[i]->Release();
        else live.insert(made[i]);
    }
    Drain();
    std::set<FytValue*> walked;
    for (FytValue* v = gpGCPoolManager->GetFirstFytValue(); v; v = gpGCPoolManager->GetNextFytValue(v)) {
        // The insert fails if the walk returns the same value twice.
        EXPECT_TRUE(walked.insert(v).second);
        EXPECT_TRUE(v->IsAllocatedBlock());
    }
    // Comparing whole sets catches both a live value that was skipped and a freed one that was
    // still visited.
    EXPECT_EQ(walked, live);
    for (size_t i = 0; i < made.size(); i += 2) made[i]->Release();
}

TEST_F(FytPoolTest, MetricsNamesAndDefaultCallback)
{
    const struct {
        int type;
        const char* name;
    } names[] = {{3, "ACTIONPOOL"}, {15, "INTERVAL_PARAMS"}, {0, "BUTTONSET"}, {16, nullptr}, {-1, nullptr}};
    for (const auto& n : names) {
        const char* got = FytHighwaterMemoryMetrics::GetTypeAsString(static_cast<FytHighwaterMemoryMetrics::Type>(n.type));
        if (n.name) EXPECT_STREQ(got, n.name);
        else EXPECT_EQ(got, nullptr) << n.type;
    }

    FytHighwaterMemoryMetrics* m = FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_LOOKUPARRAY);
    // A copy and not a pointer, because the report below writes into the same record.
    const FytHighwaterMemoryMetrics before = *m;
    EXPECT_EQ(before.mInitialMaxCount, 128);
    EXPECT_EQ(before.mEstimatedBytesPerItem, 12);
    FytReportOverflow(m, nullptr, nullptr);
    // The high-water mark jumps to the largest signed 32-bit number, while the initial count stays
    // as it was.
    EXPECT_EQ(m->mHighwaterMaxCount, 0x7FFFFFFF);
    EXPECT_EQ(m->mInitialMaxCount, before.mInitialMaxCount);
    EXPECT_EQ(m->mDefaultPolicy, 1);
    EXPECT_EQ(m->mHelpfulHint, before.mHelpfulHint);
}

// The free function is a plain function pointer without a context argument, so what it receives is
// kept in a global.
std::vector<void*> gFreedTextures;
void FreeTexture(void* t) { gFreedTextures.push_back(t); }

TEST_F(FytPoolTest, FullFreeQueueReportsAndKeepsTheTexture)
{
    FytOverflowRecorder recorder;
    FytHighwaterMemoryMetrics::sOverflowCallback = &recorder;
    Qx::Thread::Mutex lock;
    FytSafeQueueFixed queue;
    queue.Initialize(4, &lock, FytHighwaterMemoryMetricsImpl::GetMetrics(FytHighwaterMemoryMetrics::TYPE_FREETEXTURES));
    static int textures[6];
    // The queue was set up for four entries, so the fifth, textures[4], is the first to overflow.
    // The sixth is kept as well but causes no second report.
    for (int& t : textures) queue.Enqueue(&t);

    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0].type, FytHighwaterMemoryMetrics::TYPE_FREETEXTURES);
    EXPECT_EQ(recorder.reports[0].item, &textures[4]);
    EXPECT_EQ(queue.GetCount(), 6u);

    queue.DequeueAndFreeAll(nullptr);  // no function: the entries stay
    EXPECT_EQ(queue.GetCount(), 6u);
    gFreedTextures.clear();
    queue.DequeueAndFreeAll(FreeTexture);
    ASSERT_EQ(gFreedTextures.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gFreedTextures[i], &textures[i]);  // in order of arrival
    EXPECT_EQ(queue.GetCount(), 0u);
    queue.Uninitialize();
}

}  // namespace
