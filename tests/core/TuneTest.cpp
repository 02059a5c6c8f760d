// Tests of lookup tables, graphs, running averages and the PID error bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "core/Korb.hpp"
#include "core/memory/XAllocator.h"
#include "core/tune/AverageWindow.h"
#include "core/tune/Graph.h"
#include "core/tune/PidError.h"
#include "core/tune/Table.h"

namespace {

struct TuneAssert : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TuneAsserts : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOld = bAssertFailFunction;
        bAssertFailFunction = [](const char* text) { throw TuneAssert(text); };
    }
    void TearDown() override { bAssertFailFunction = mOld; }
    bAssertFailFunctionType mOld = nullptr;
};

// Blocks a category holds now, heap and small-block together.
int LiveBlocks(xcore::MemCategoryID category)
{
    const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(category);
    return int(info.mMemStats[0].mNumAllocs - info.mMemStats[0].mNumFrees) +
           int(info.mMemStatsSmallBlock.mNumAllocs - info.mMemStatsSmallBlock.mNumFrees);
}

const float kSeven[7] = {10.0f, 20.0f, 40.0f, 80.0f, 160.0f, 320.0f, 640.0f};

}  // namespace

TEST(Table, EvenlySpacedLookup)
{
    Table t(kSeven, 7, 0.0f, 1.0f);
    EXPECT_EQ(t.IndexMultiplier, 6.0f);
    struct { float x, value; } cases[] = {
        {0.5f, kSeven[3]}, {-0.1f, kSeven[0]}, {2.0f, kSeven[6]}, {1.0f, kSeven[6]}, {0.0f, kSeven[0]},
        {-0.05f, kSeven[0]},  // pos between -1 and 0 truncates to 0 but is still before the start
    };
    for (auto& c : cases) EXPECT_EQ(t.GetValue(c.x), c.value) << c.x;
    EXPECT_FLOAT_EQ(t.GetValue(1.0f / 6.0f * 0.5f), 15.0f);

    tTable<float> tt(kSeven, 7, 0.0f, 1.0f);
    for (float x : {-0.05f, 0.5f, 0.3f, 0.99f, 7.0f}) {
        float out = -1.0f;
        tt.GetValue(&out, x);
        EXPECT_EQ(out, t.GetValue(x)) << x;
    }

    // A new count recomputes the multiplier; a count of 0 keeps the old one.
    t.SetData(kSeven, 4);
    EXPECT_EQ(t.IndexMultiplier, 3.0f);
    EXPECT_EQ(t.GetValue(1.0f), kSeven[3]);
    t.SetData(kSeven + 1, 0);
    EXPECT_EQ(t.NumEntries, 4);
    EXPECT_EQ(t.GetValue(0.0f), kSeven[1]);
}

TEST(Graph, LinearBetweenPoints)
{
    const bVector2 steps[] = {{0, 0}, {1, 10}, {1, 20}, {2, 30}};
    Graph g(steps, 4);
    EXPECT_EQ(g.GetValue(1.0f), 20.0f);  // the segment starting at (1, 20)
    EXPECT_EQ(g.GetValue(0.5f), 5.0f);
    EXPECT_EQ(g.GetValue(1.5f), 25.0f);
    EXPECT_EQ(g.GetValue(-3.0f), 0.0f);
    EXPECT_EQ(g.GetValue(9.0f), 30.0f);

    const bVector2 vertical[] = {{0, 0}, {0, 10}};
    EXPECT_EQ(Graph(vertical, 2).GetValue(0.0f), 0.0f);
    const bVector2 narrow[] = {{0, 0}, {5e-7f, 10}};
    EXPECT_EQ(Graph(narrow, 2).GetValue(2e-7f), 5.0f);  // too narrow to divide: the midpoint
    EXPECT_EQ(g.GetValue(std::nanf("")), 0.0f);  // in no segment: the first y
    EXPECT_EQ(Graph(steps, 1).GetValue(5.0f), 0.0f);

    const GraphEntry<float> entries[] = {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 20.0f}, {2.0f, 30.0f}};
    tGraph<float> tg(entries, 4);
    float out = -1.0f;
    tg.GetValue(&out, 1.0f);
    EXPECT_EQ(out, 20.0f);
    tg.GetValue(&out, 0.25f);
    EXPECT_EQ(out, 2.5f);
    out = -1.0f;
    tg.GetValue(&out, std::nanf(""));
    EXPECT_EQ(out, -1.0f);  // in no segment: not written
    tGraph<float>(entries, 0).GetValue(&out, 0.5f);
    EXPECT_EQ(out, -1.0f);  // no entries: not written
    tGraph<float>(entries + 1, 1).GetValue(&out, 0.5f);
    EXPECT_EQ(out, 10.0f);
}

TEST(Average, SlotMeans)
{
    Average a(3);
    EXPECT_EQ(a.pData, a.SmallDataBuffer);
    EXPECT_EQ(a.GetLastRecordedValue(), 0.0f);
    float means[] = {3.0f, 4.5f, 6.0f, 9.0f};
    float samples[] = {3.0f, 6.0f, 9.0f, 12.0f};
    for (int i = 0; i < 4; ++i) {
        a.Record(samples[i]);
        EXPECT_EQ(a.fAverage, means[i]) << i;
    }
    EXPECT_EQ(a.GetLastRecordedValue(), 12.0f);
    EXPECT_EQ(a.nCurrentSlot, 1);

    Average f(4);
    f.Flush(2.0f);
    f.Record(5.0f);
    EXPECT_EQ(f.fAverage, 2.75f);

    // After Reset(v) the slots hold v but count as empty.
    f.Reset(1.0f);
    f.Record(5.0f);
    EXPECT_EQ(f.nSamples, 1);
    EXPECT_EQ(f.fAverage, 3.0f + 5.0f);
    f.Recalculate();
    EXPECT_EQ(f.fTotal, 1.0f + 1.0f + 5.0f + 1.0f);

    // More than five slots live on the heap; re-initialising to fewer moves
    // back to the buffer and keeps the next write inside the slots.
    Average big(40);
    EXPECT_NE(big.pData, big.SmallDataBuffer);
    for (int i = 0; i < 30; ++i) big.Record(1.0f);
    big.Init(2);
    EXPECT_EQ(big.pData, big.SmallDataBuffer);
    EXPECT_LT(big.nCurrentSlot, 2);
    EXPECT_LE(big.nSamples, 2);
    big.Record(4.0f);
}

TEST_F(TuneAsserts, SlotCountsAreChecked)
{
    EXPECT_THROW(Average(256), TuneAssert);
    Average a(255);
    EXPECT_EQ(a.nSlots, 255);
    EXPECT_THROW(a.Init(300), TuneAssert);
    AverageWindow empty(0.0f, 10.0f);
    EXPECT_EQ(empty.nSlots, 0);
    EXPECT_THROW(empty.Record(1.0f, 1.0f), TuneAssert);
}

// Slot storage is charged to its memory category while the average lives.
TEST(AverageStorage, ChargedToItsCategory)
{
    const int debug = LiveBlocks(kMemCategory_Debug);
    const int system = LiveBlocks(kMemCategory_System);
    {
        Average small(5);  // fits the inline buffer
        EXPECT_EQ(LiveBlocks(kMemCategory_Debug), debug);
        Average big(6);
        EXPECT_EQ(LiveBlocks(kMemCategory_Debug), debug + 1);
        AverageWindow window(1.0f, 10.0f);  // slots and time stamps
        EXPECT_EQ(LiveBlocks(kMemCategory_Debug), debug + 3);
        tAverage<bVector3> vectors(4);
        EXPECT_EQ(LiveBlocks(kMemCategory_System), system + 1);
        tAverage<bVector3> none(0);  // nothing to hold, nothing asked for
        EXPECT_EQ(LiveBlocks(kMemCategory_System), system + 1);
    }
    EXPECT_EQ(LiveBlocks(kMemCategory_Debug), debug);
    EXPECT_EQ(LiveBlocks(kMemCategory_System), system);
}

TEST(AverageWindow, KeepsSamplesWithinTheWindow)
{
    AverageWindow w(1.0f, 10.0f);
    EXPECT_EQ(w.nSlots, 10);
    EXPECT_EQ(w.AllocSize, 40u);

    // Three early samples, then a gap: only those within 1 s of the newest stay.
    w.Record(2.0f, 0.1f);
    w.Record(4.0f, 0.2f);
    w.Record(6.0f, 0.3f);
    EXPECT_EQ(w.nSamples, 3);
    EXPECT_FLOAT_EQ(w.fAverage, 4.0f);
    w.Record(10.0f, 1.25f);
    EXPECT_EQ(w.nSamples, 2);
    EXPECT_FLOAT_EQ(w.fAverage, 8.0f);
    w.Record(20.0f, 5.0f);
    EXPECT_EQ(w.nSamples, 1);
    EXPECT_FLOAT_EQ(w.fAverage, 20.0f);

    // A steady stream: the ring keeps the newest ten.
    w.Reset(0.0f);
    for (int i = 1; i <= 15; ++i) w.Record(static_cast<float>(i), 0.1f * static_cast<float>(i));
    EXPECT_EQ(w.nSamples, 10);
    EXPECT_FLOAT_EQ(w.fAverage, 10.5f);  // 6..15
    EXPECT_EQ(w.GetLastRecordedValue(), 15.0f);

    // A negative window expires everything but still returns.
    AverageWindow odd(1.0f, 4.0f);
    odd.fTimeWindow = -1.0f;
    odd.Record(3.0f, 1.0f);
    odd.Record(3.0f, 2.0f);
    EXPECT_LE(odd.nSamples, 4);

    AverageWindowVector3 v(1.0f, 4.0f);
    v.Record(UMath::Vector3{1.0f, 2.0f, 3.0f}, 0.5f);
    v.Record(bVector3(3.0f, 4.0f, 5.0f), 0.75f);
    UMath::Vector3 mean = v.GetValue(), last = v.GetLastRecordedValue();
    EXPECT_EQ(mean.x, 2.0f);
    EXPECT_EQ(mean.z, 4.0f);
    EXPECT_EQ(last.y, 4.0f);
}

// Samples of 0 stamped 0 (recorded before the clock runs) look like empty
// slots: they are not counted, so the ring coming round to them does not count
// them twice and the samples after them average to their own mean.
TEST(AverageWindow, ZeroSamplesStampedZeroAreNotCounted)
{
    for (const float window : {1.0f / 60.0f, 0.1f}) {
        AverageWindow w(window, 60.0f);
        for (int i = 0; i < 25; ++i) w.Record(0.0f, 0.0f);
        EXPECT_EQ(w.nSamples, 0) << w.nSlots << " slots";
        w.Record(1.75f, 4.0f);
        EXPECT_EQ(w.nSamples, 1) << w.nSlots << " slots";
        EXPECT_FLOAT_EQ(w.fAverage, 1.75f) << w.nSlots << " slots";
        for (int i = 1; i <= 20; ++i) w.Record(1.75f, 4.0f + static_cast<float>(i) / 60.0f);
        EXPECT_EQ(w.nSamples, w.nSlots) << "the ring full, each slot counted once";
        EXPECT_FLOAT_EQ(w.fAverage, 1.75f) << w.nSlots << " slots";
    }
}

TEST(Average, VectorSlots)
{
    tAverage<bVector3> a(2);
    EXPECT_EQ(a.nSize, 16);
    a.Record(bVector3(2.0f, 4.0f, 6.0f));
    a.Record(bVector3(4.0f, 8.0f, 12.0f));
    EXPECT_EQ(a.Average.x, 3.0f);
    a.Record(bVector3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(a.Average.x, 5.0f);
    EXPECT_EQ(a.Average.y, 4.0f);
    a.Recalculate();
    EXPECT_EQ(a.Total.x, 10.0f);
}

TEST(PidError, TrapezoidIntegralAndDerivative)
{
    PidError pid(4, 2, 10.0f);
    EXPECT_EQ(pid.GetErrorIntegral(), 0.0f);
    pid.Record(2.0f, 0.5f, false, false);
    EXPECT_EQ(pid.aIntegral.GetLastRecordedValue(), 0.5f);    // 0.5 * (0 + 2/2)
    EXPECT_EQ(pid.aDerivative.GetLastRecordedValue(), 4.0f);  // 2 / 0.5
    pid.Record(4.0f, 0.5f, true, false);
    EXPECT_EQ(pid.fPreviousError, 2.0f);
    EXPECT_EQ(pid.aIntegral.GetLastRecordedValue(), 1.5f);    // 0.5 * (2 + 1)
    EXPECT_EQ(pid.aDerivative.GetLastRecordedValue(), 0.0f);
    // (0.5 + 1.5) * 2 samples / (10 * 1.0 s)
    EXPECT_FLOAT_EQ(pid.GetErrorIntegral(), 0.4f);

    pid.Reset(1.0f);
    EXPECT_EQ(pid.fCurrentError, 0.0f);
    EXPECT_EQ(pid.fPreviousError, 1.0f);
    EXPECT_EQ(pid.aIntegral.nSamples, 0);
    EXPECT_EQ(pid.aTimes.nSamples, 2);
    EXPECT_EQ(pid.GetErrorIntegral(), 0.0f);
}
