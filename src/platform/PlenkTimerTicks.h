// The timer thread's tick counters, shared with the sync tasks.
#pragma once

#include <atomic>

#include "core/CoreTypes.h"

// Advanced by one per timer tick by the timer thread only; the time base of
// the sync tasks. Read by any thread.
extern std::atomic<s32> libticks;
