// Clock values in seconds and in calendar fields.
#include "core/Timer.h"

#include "host/os/OSTime.h"

namespace {

s64 TicksOf(float seconds)
{
    const float ticks = seconds * static_cast<float>(OS_TIMER_CLOCK);
    // Cut toward zero; a negative span stays negative rather than wrapping.
    return ticks < 0.0f ? static_cast<s64>(ticks) : static_cast<s64>(static_cast<u64>(ticks));
}

}  // namespace

Timer::Timer(int seconds) : mOSTime(static_cast<s64>(seconds) * OS_TIMER_CLOCK) {}
Timer::Timer(float seconds) : mOSTime(TicksOf(seconds)) {}

Timer& Timer::operator=(const float& seconds)
{
    SetTime(seconds);
    return *this;
}

void Timer::SetTime(float seconds) { mOSTime = TicksOf(seconds); }

float Timer::GetSeconds() const
{
    return static_cast<float>(static_cast<double>(mOSTime) / static_cast<double>(OS_TIMER_CLOCK));
}

void Timer::GetHoursMinsSeconds(int* hours, int* minutes, int* seconds, int* milliseconds) const
{
    OSCalendarTime time;
    OSTicksToCalendarTime(mOSTime, &time);
    *hours = time.hour;
    *minutes = time.min;
    *seconds = time.sec;
    *milliseconds = time.msec;
}
