// Clock moments in seconds.
#include "core/Timer.h"

#include "host/os/OSTime.h"

float Timer::GetSeconds() const
{
    return static_cast<float>(static_cast<double>(mOSTime) / static_cast<double>(OS_TIMER_CLOCK));
}
