/*
 * Reads the host's steady clock as a wrapping 32-bit count of milliseconds.
 */
#include "devlink/link/LinkClock.h"

#include <chrono>

unsigned int LinkMilliseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
