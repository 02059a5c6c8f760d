// Tests of the middleware stopwatch on the virtual clock, and of the
// OS-global registry.
#include "host/os/OSTime.h"
#include "platform/middleware/QvSharedGlobals.h"
#include "platform/middleware/QvStopwatch.h"

#include <gtest/gtest.h>

using qv::core::timer::Stopwatch;

namespace {

// Puts the time base on the virtual clock and measures the reading
// overhead there (none), so the tests never depend on the machine.
class StopwatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OSHostUseVirtualClock(true, OSSecondsToTicks(10));
        Stopwatch::GetCoefficients();
    }
    void TearDown() override
    {
        OSHostUseVirtualClock(false);
        Stopwatch::GetCoefficients();
    }
};

}  // namespace

TEST_F(StopwatchTest, MillisecondsRoundExactHalvesDown)
{
    Stopwatch watch(Stopwatch::UnitsMilliseconds, true);
    OSHostAdvanceClock(OSMicrosecondsToTicks(1500));
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 1u);

    Stopwatch longer(Stopwatch::UnitsMilliseconds, true);
    OSHostAdvanceClock(OSMicrosecondsToTicks(1600));
    EXPECT_EQ(longer.GetElapsedTime(), 2u);  // still running
    longer.Stop();
    EXPECT_EQ(longer.GetElapsedTime(), 2u);
}

TEST_F(StopwatchTest, AccumulatesAndConvertsUnits)
{
    EXPECT_EQ(Stopwatch::mStopwatchFrequency, 60750000u);
    EXPECT_FLOAT_EQ(Stopwatch::mTimeBaseCoefficient, 12.0f);
    Stopwatch watch(Stopwatch::UnitsCycles, false);
    EXPECT_EQ(watch.GetElapsedTime(), 0u);
    watch.Start();
    OSHostAdvanceClock(1000);
    watch.Stop();
    OSHostAdvanceClock(5000);  // stopped: not counted
    watch.Start();
    OSHostAdvanceClock(500);
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedTime(), 1500u);
    watch.SetUnits(Stopwatch::UnitsMicroseconds);
    EXPECT_EQ(watch.GetElapsedTime(), 25u);  // 1500 ticks = 24.69 us
    // A span no longer than the reading overhead still counts one cycle.
    Stopwatch zero(Stopwatch::UnitsCycles, true);
    zero.Stop();
    EXPECT_EQ(zero.GetElapsedTime(), 1u);
}

TEST(QvSharedGlobals, RegistryIsUpFromStaticInitialisation)
{
    using namespace qv::shared_globals;
    ASSERT_NE(gpOSGlobalManager, nullptr);
    const unsigned long refs = gOSGlobalRefs;
    EXPECT_GE(refs, 1u);
    OSGlobalManager* manager = gpOSGlobalManager;
    EXPECT_TRUE(InitOSGlobalSystem());
    EXPECT_EQ(gpOSGlobalManager, manager);
    EXPECT_EQ(gOSGlobalRefs, refs + 1);
    EXPECT_EQ(manager->mOSGlobalList.mpNext, &manager->mOSGlobalList);
    ShutdownOSGlobalSystem();
    EXPECT_EQ(gOSGlobalRefs, refs);
    EXPECT_EQ(gpOSGlobalManager, manager);
}
