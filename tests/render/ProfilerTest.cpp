// The renderer's profiler: tokens booked to sections, lost tokens, the
// wrapping sequence, the categories and their budgets, the section limit.
#include "render/Profiler.h"

#include <gtest/gtest.h>

#include <string>

#include "host/os/OSTime.h"
#include "support/FrameSyncScope.h"
#include "support/ThrowingAsserts.h"

namespace {

using Rendering::Profiler;

// Feeds the renderer's profiler hand-made draw sync tokens on a virtual clock, so that the times
// booked are known exactly. A token books the time since the one before it to its section, and
// sections add up into categories. Booked times stay hidden until the next newFrame, which
// publishes them only if no token was lost. A timing test therefore finds its sections, calls
// newFrame, sends tokens in sequence and calls newFrame again before reading.
constexpr OSTime kTicksPerMs = OS_TIMER_CLOCK / 1000;

class ProfilerTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the profiler already exists when the clock turns
    // virtual.
    ProfilerTest() { OSHostUseVirtualClock(true, OSSecondsToTicks(5)); }
    ~ProfilerTest() override { OSHostUseVirtualClock(false); }

    // The processor reaches the section's token after `ms` milliseconds.
    static void Reach(Profiler::Section* s, u8 sequence, OSTime ms)
    {
        OSHostAdvanceClock(ms * kTicksPerMs);
        // The high byte is the section's id and the low byte the sequence number: id 2 with
        // sequence 5 is 0x0205. The clock moves first, so that the callback sees the time already
        // spent.
        Profiler::drawSyncCb(u16((s->id << 8) | sequence));
    }

    FrameSyncScope mSync;  // makes the profiler
    // Must stay declared after mSync, which makes the instance this refers to.
    Profiler& p = *Profiler::instance();
};

TEST_F(ProfilerTest, TheCategoriesCarryTheirNamesAndBudgets)
{
    const struct {
        const char* name;
        float budget;
    } expected[] = {{"Total", 16}, {"World", 5.5f}, {"Cars", 2.5f}, {"Shadow", 0.6f},
                    {"FX", 2},     {"FE", 0.8f},    {"PostFX", 3.2f}, {"Debug", 0.5f}};
    for (int k = 0; k < Profiler::eCategory_Count; ++k) {
        EXPECT_STREQ(p.category(Profiler::eCategory(k)).name, expected[k].name);
        EXPECT_FLOAT_EQ(p.category(Profiler::eCategory(k)).budget, expected[k].budget);
    }
    // A new profiler already has one section, Total, at index 0.
    ASSERT_EQ(p.sectionCount(), 1u);
    EXPECT_STREQ(p.section(0)->name, "Total");
}

TEST_F(ProfilerTest, AFrameIsPublishedAtTheNextFrameOnlyWhenNoTokenWasLost)
{
    Profiler::Section* world = p.findSection("World", Profiler::eCategory_World);
    Profiler::Section* road = p.findSection("Road", Profiler::eCategory_World);
    Profiler::Section* fe = p.findSection("FEng", Profiler::eCategory_FE);
    EXPECT_EQ(p.findSection("World", Profiler::eCategory_World), world) << "found again, not made twice";
    p.newFrame();
    Reach(world, 0, 3);
    Reach(road, 1, 2);
    Reach(fe, 2, 1);
    EXPECT_FLOAT_EQ(p.getCategoryTime(Profiler::eCategory_World), 0.0f) << "not before the next frame";
    p.newFrame();
    // World is the sum of its two sections, 3 ms and 2 ms.
    EXPECT_NEAR(p.getCategoryTime(Profiler::eCategory_World), 5.0f, 1e-3f);
    EXPECT_NEAR(p.getCategoryTime(Profiler::eCategory_FE), 1.0f, 1e-3f);

    // Sequence 4 where 3 was due: a token went missing, the old copy stays.
    Reach(world, 3, 7);
    // The sequence runs on across frames: 3 followed the last frame's 2, so 4 was due here and 5
    // shows a gap.
    Reach(road, 5, 7);
    p.newFrame();
    EXPECT_NEAR(p.getCategoryTime(Profiler::eCategory_World), 5.0f, 1e-3f);
    EXPECT_TRUE(road->valid) << "every section starts the frame valid";
}

TEST_F(ProfilerTest, TheTokenAfterSequence255IsSequence0AndIsAccepted)
{
    Profiler::Section* world = p.findSection("World", Profiler::eCategory_World);
    p.newFrame();
    // The finished sections send their tokens: the sequence wraps at 256.
    for (int i = 0; i < 256; ++i) p.finishSection("World", Profiler::eCategory_World);
    // The sender's count is eight bits wide, so 256 sends bring it back to 0.
    EXPECT_EQ(p.mIncrementalId, 0);
    // These take no time, so the 4 ms of the token after them is all that World shows.
    for (int i = 0; i < 256; ++i) Reach(world, u8(i), 0);
    Reach(world, 0, 4);  // the 257th
    EXPECT_TRUE(world->valid);
    p.newFrame();
    EXPECT_NEAR(p.getCategoryTime(Profiler::eCategory_World), 4.0f, 1e-3f);
}

TEST_F(ProfilerTest, ATokenOfNoSectionBooksNothingAndThe65thSectionFails)
{
    // Id 200 belongs to no section. The token is ignored and does not count as a lost one, so
    // Total stays valid.
    Profiler::drawSyncCb(u16(200 << 8));
    EXPECT_TRUE(p.section(0)->valid);
    // Starts from the current count because Total already fills a slot.
    for (unsigned int i = p.sectionCount(); i < Profiler::msMaxSections; ++i)
        p.findSection(("S" + std::to_string(i)).c_str(), Profiler::eCategory_Debug);
    // The failed assertion is caught as text and recognised by its condition.
    EXPECT_NE(FailureOf([&] { p.findSection("one too many", Profiler::eCategory_Debug); }).find("size < msMaxSections"),
              std::string::npos);
}

TEST_F(ProfilerTest, TheOverlaysTotalIsTheSumOfTheOtherCategoriesNotTheTotalSection)
{
    Profiler::Section* total = p.section(0);
    Profiler::Section* world = p.findSection("World", Profiler::eCategory_World);
    Profiler::Section* fx = p.findSection("Particles", Profiler::eCategory_FX);
    p.newFrame();
    Reach(total, 0, 9);
    Reach(world, 1, 4);
    Reach(fx, 2, 6);
    p.newFrame();
    p.ouputOnScreen();
    // One step of the smoothing from 0 keeps a tenth.
    EXPECT_NEAR(p.smoothedTime(Profiler::eCategory_Total), 1.0f, 1e-3f);
    EXPECT_NEAR(p.smoothedTime(Profiler::eCategory_World), 0.4f, 1e-3f);
}

TEST(MetricsTest, SubtractingTakesEveryCounterAndLeavesTheTime)
{
    Rendering::Metrics a, b;
    a.time = 5.0f;
    // One counter from each of the three groups, so that a group left out of the subtraction shows
    // up.
    a.perf.p0 = 10, a.pix.copyClks = 7, a.vcache.stall = 3;
    b.time = 1.0f;
    b.perf.p0 = 4, b.pix.copyClks = 2, b.vcache.stall = 1;
    a -= b;
    EXPECT_EQ(a.time, 5.0f);
    EXPECT_EQ(a.perf.p0, 6u);
    EXPECT_EQ(a.pix.copyClks, 5u);
    EXPECT_EQ(a.vcache.stall, 2u);
}

}  // namespace
