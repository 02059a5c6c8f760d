// The micro-pause hook: blocking steps report how long they held the main thread.
#pragma once

#include "host/os/OSTypes.h"

// (start tick, format, ...) naming the blocking step and its file. The hook
// is empty: the game measures and keeps nothing of these pauses.
void DetectMicroPause(OSTick startTick, const char* format, ...);
