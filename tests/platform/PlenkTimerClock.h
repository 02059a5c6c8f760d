// Test fixture: the timer service running on the virtual clock, ticked by hand.
#pragma once

#include <gtest/gtest.h>
#include <thread>

#include "host/os/OS.h"
#include "platform/PlenkThread.h"
#include "platform/PlenkTimer.h"

// Waits (however long the timer thread takes) until it has counted `target`.
inline void WaitForTick(int target)
{
    while (TIMER_gettick() < target) std::this_thread::yield();
}

// Moves the virtual clock on by n periods of the 100 Hz timer, one at a time,
// each one counted before the next.
inline void AdvanceTicks(int n)
{
    for (int i = 0; i < n; ++i) {
        const int before = TIMER_gettick();
        OSHostAdvanceClock(OS_TIMER_CLOCK / 100);
        WaitForTick(before + 1);
    }
}

class PlenkTimerClock : public ::testing::Test {
protected:
    static constexpr OSTime kPeriod = OS_TIMER_CLOCK / 100;  // one tick at 100 Hz

    void SetUp() override
    {
        OSInit();
        THREAD_init();
        TIMER_restore();
        OSHostUseVirtualClock(true, 1000);
        ASSERT_EQ(TIMER_init(100), 100);
    }
    void TearDown() override
    {
        TIMER_restore();
        OSHostUseVirtualClock(false);
    }
};
