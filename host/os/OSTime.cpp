// Time base over the host's monotonic clock, or a virtual clock for tests.
#include "host/os/OSTime.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "host/os/OSKernel.h"

namespace {
using Clock = std::chrono::steady_clock;
// Tick 0 of the host clock. OSGetTime and HostTimeOf must share this base to undo each other.
const Clock::time_point sBase = Clock::now();
std::atomic<bool> sVirtual{false};
std::atomic<s64> sVirtualNow{0};
// The default id matches no running thread, so nobody is the driver until NoteClockDriver runs.
std::atomic<std::thread::id> sClockDriver{};
}  // namespace

OSTime OSGetTime()
{
    if (sVirtual.load(std::memory_order_acquire)) return sVirtualNow.load(std::memory_order_acquire);
    // For 10000 ns the split gives 2 * 243 + 2000 * 243 / 4000 = 486 + 121 = 607 ticks, rounded
    // down.
    s64 ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - sBase).count();
    // ticks = ns * 60.75e6 / 1e9 = ns * 243 / 4000, split to stay in range
    return (ns / 4000) * 243 + (ns % 4000) * 243 / 4000;
}

OSTick OSGetTick() { return static_cast<OSTick>(OSGetTime()); }

void OSHostUseVirtualClock(bool on, OSTime start)
{
    std::lock_guard<std::mutex> lock(oshost::KernelMutex());
    // Stored before the flag, so a reader that sees the virtual clock switched on also sees its
    // start time.
    sVirtualNow.store(start, std::memory_order_release);
    sVirtual.store(on, std::memory_order_release);
    sClockDriver.store(std::thread::id(), std::memory_order_release);
    oshost::ClockChanged();
}

bool OSHostIsVirtualClock() { return sVirtual.load(std::memory_order_acquire); }

namespace {
std::atomic<void (*)()> sIOFence{nullptr};
}

void OSHostSetIOFence(void (*fence)()) { sIOFence.store(fence); }

void OSHostIOFence()
{
    if (!OSHostIsVirtualClock()) return;
    // Loaded once, so the pointer tested is the one called even if the fence is replaced
    // meanwhile.
    if (void (*fence)() = sIOFence.load()) fence();
}

namespace oshost {
void SetVirtualNow(OSTime t) { sVirtualNow.store(t, std::memory_order_release); }

void NoteClockDriver() { sClockDriver.store(std::this_thread::get_id(), std::memory_order_release); }
bool IsClockDriver() { return sClockDriver.load(std::memory_order_acquire) == std::this_thread::get_id(); }

Clock::time_point HostTimeOf(OSTime ticks)
{
    // The same split the other way, also rounded down: 607 ticks give 8000 + 1991 = 9991 ns.
    s64 ns = (ticks / 243) * 4000 + (ticks % 243) * 4000 / 243;
    return sBase + std::chrono::nanoseconds(ns);
}
}  // namespace oshost

void OSTicksToCalendarTime(OSTime ticks, OSCalendarTime* td)
{
    s64 us = OSTicksToMicroseconds(ticks);
    s64 secs = us / 1000000;
    s64 rest = us % 1000000;
    // Division truncates towards zero, so times before 2000 need a borrow: -1 us becomes second -1
    // with 999999 us left.
    if (rest < 0) { rest += 1000000; --secs; }
    td->msec = static_cast<s32>(rest / 1000);
    // Only the microseconds beyond the whole milliseconds, 0 to 999.
    td->usec = static_cast<s32>(rest % 1000);
    s64 days = secs / 86400;
    s64 sod = secs % 86400;
    if (sod < 0) { sod += 86400; --days; }
    td->hour = static_cast<s32>(sod / 3600);
    td->min = static_cast<s32>(sod % 3600 / 60);
    td->sec = static_cast<s32>(sod % 60);
    // Sunday is 0. The added 7 keeps days before 2000 positive: day 0 gives 6, day -1 gives 5.
    td->wday = static_cast<s32>(((days % 7) + 7 + 6) % 7);  // 2000-01-01 was a Saturday
    // Civil date from days since 2000-01-01 (2000-03-01 based era arithmetic).
    s64 z = days + 10957 + 719468;  // days since 0000-03-01
    // An era is 400 years or 146097 days; the adjustment makes the division round down for
    // negative z.
    s64 era = (z >= 0 ? z : z - 146096) / 146097;
    s64 doe = z - era * 146097;
    // Day 0 has z 730425, so era 4, doe 146037, yoe 399 and y 1999. Then doy 306 and mp 10 give 1
    // January, and the year becomes 2000.
    s64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    s64 y = yoe + era * 400;
    s64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    s64 mp = (5 * doy + 2) / 153;
    s64 d = doy - (153 * mp + 2) / 5 + 1;
    s64 m = mp < 10 ? mp + 3 : mp - 9;
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the next calendar year.
    if (m <= 2) ++y;
    td->year = static_cast<s32>(y);
    td->mon = static_cast<s32>(m - 1);
    td->mday = static_cast<s32>(d);
    static const s32 kCumDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // Counts from 0, like mon: 1 March 2000 is 59 + 1 - 1 + 1 = 60.
    td->yday = kCumDays[m - 1] + static_cast<s32>(d) - 1 + ((leap && m > 2) ? 1 : 0);
}
