// Tests of the timer service and the exit table.
#include "PlenkTimerClock.h"

#include <utility>

#include "platform/PlenkExit.h"
#include "platform/PlenkTimerTicks.h"

namespace {

int CountExits(void (*fn)())
{
    int n = 0;
    for (auto entry : exitfunctions) n += entry == fn;
    return n;
}

template <int N>
void ExitFn()
{
}

// Offers ExitFn<1> to ExitFn<64>, in that order.
template <int... N>
void AddExits(std::integer_sequence<int, N...>)
{
    (SYSTEM_addexit(ExitFn<N + 1>), ...);
}

}  // namespace

TEST_F(PlenkTimerClock, StartsOnceAtTheFirstRate)
{
    TIMER_restore();
    EXPECT_EQ(TIMER_init(0), 100);
    EXPECT_EQ(TIMERhz, 100);
    EXPECT_EQ(TIMER_init(50), 100);
    EXPECT_EQ(TIMERhz, 100);

    // One tick per hundredth of a second of the time base.
    const int start = TIMER_gettick();
    AdvanceTicks(100);
    EXPECT_EQ(TIMER_gettick(), start + 100);
}

// The counting thread has counted every tick by the time the clock has moved
// on, however far at once: what a reader sees follows the time alone.
TEST_F(PlenkTimerClock, EveryTickIsCountedBeforeTheClockGoesOn)
{
    const int start = TIMER_gettick();
    const s32 lib = libticks.load();
    for (int n : {1, 3, 40, 7}) {
        const int before = TIMER_gettick();
        OSHostAdvanceClock(n * kPeriod);
        EXPECT_EQ(TIMER_gettick(), before + n) << n;
    }
    EXPECT_EQ(TIMER_gettick(), start + 51);
    EXPECT_EQ(libticks.load(), lib + 51);
}

TEST_F(PlenkTimerClock, RestoreStopsAndAStartPicksANewRate)
{
    TIMER_restore();
    TIMER_restore();  // a second stop does nothing
    const int stopped = TIMER_gettick();
    OSHostAdvanceClock(10 * kPeriod);
    EXPECT_EQ(TIMER_gettick(), stopped);

    EXPECT_EQ(TIMER_init(50), 50);
    EXPECT_EQ(TIMERhz, 50);
    OSHostAdvanceClock(kPeriod);      // half a period at 50 Hz
    OSHostAdvanceClock(kPeriod);      // the first tick falls due
    WaitForTick(stopped + 1);
    OSHostAdvanceClock(2 * kPeriod);  // and the second
    WaitForTick(stopped + 2);
    EXPECT_EQ(TIMER_gettick(), stopped + 2);
}

TEST_F(PlenkTimerClock, ExitTableTakesEachFunctionOnceAndIgnoresOverflow)
{
    TIMER_restore();
    TIMER_init(0);
    EXPECT_EQ(CountExits(TIMER_restore), 1);

    SYSTEM_addexit(ExitFn<0>);
    SYSTEM_addexit(ExitFn<0>);
    EXPECT_EQ(CountExits(ExitFn<0>), 1);

    // Two entries are taken, so the last two of 64 more find the table full.
    AddExits(std::make_integer_sequence<int, SYSTEM_MAXEXITS>());
    EXPECT_EQ(CountExits(nullptr), 0);
    EXPECT_EQ(CountExits(ExitFn<1>), 1);
    EXPECT_EQ(CountExits(ExitFn<SYSTEM_MAXEXITS - 1>), 0);
    EXPECT_EQ(CountExits(ExitFn<SYSTEM_MAXEXITS>), 0);
    EXPECT_EQ(CountExits(TIMER_restore), 1);
    EXPECT_EQ(CountExits(ExitFn<0>), 1);
}
