// The console's time base: 60,750,000 ticks a second (bus clock 243 MHz / 4).
// Backed by the host's monotonic clock, or by a virtual clock that tests
// advance by hand (alarms and sleeps then follow the virtual time).
#pragma once

#include "host/os/OSTypes.h"

constexpr u32 OS_BUS_CLOCK = 243000000u;
constexpr u32 OS_TIMER_CLOCK = OS_BUS_CLOCK / 4;

constexpr OSTime OSSecondsToTicks(s64 s) { return s * OS_TIMER_CLOCK; }
constexpr OSTime OSMillisecondsToTicks(s64 ms) { return ms * (OS_TIMER_CLOCK / 1000); }
constexpr OSTime OSMicrosecondsToTicks(s64 us) { return us * (OS_TIMER_CLOCK / 125000) / 8; }
constexpr OSTime OSNanosecondsToTicks(s64 ns) { return ns * (OS_TIMER_CLOCK / 125000) / 8000; }
constexpr s64 OSTicksToSeconds(OSTime t) { return t / OS_TIMER_CLOCK; }
constexpr s64 OSTicksToMilliseconds(OSTime t) { return t / (OS_TIMER_CLOCK / 1000); }
constexpr s64 OSTicksToMicroseconds(OSTime t) { return t * 8 / (OS_TIMER_CLOCK / 125000); }
constexpr s64 OSTicksToNanoseconds(OSTime t) { return t * 8000 / (OS_TIMER_CLOCK / 125000); }

OSTime OSGetTime();
OSTick OSGetTick();

// Broken-down calendar time of a time-base value (ticks counted from
// 2000-01-01 00:00:00, as the console counts them).
struct OSCalendarTime {
    s32 sec, min, hour, mday, mon, year, wday, yday, msec, usec;
};
void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* td);

// Host controls. With the virtual clock on, time stands still until a test
// advances it; advancing fires every alarm that falls due, in time order.
// The thread that advanced it last (since it was switched) is its mover: a
// sleep of that thread moves the clock on by itself instead of waiting.
void OSHostUseVirtualClock(bool on, OSTime start = 0);
bool OSHostIsVirtualClock();
void OSHostAdvanceClock(OSTime ticks);
// The I/O fence: on the virtual clock the disc's readers run only when it is
// called, and it is called at every retrace and before and after every audio
// frame mixed on the caller, so that what the game finds read never depends
// on how the host schedules their threads. The file system installs it; null
// removes it. OSHostIOFence does nothing off the virtual clock.
void OSHostSetIOFence(void (*fence)());
void OSHostIOFence();
