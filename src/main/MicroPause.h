// The micro-pause detector: blocking steps report how long they held the main thread.
#pragma once

#include "host/os/OSTypes.h"

// (start tick, format, ...) naming the blocking step and its file.
// Interim: an empty stub, as in the shipped program; nothing is measured.
void DetectMicroPause(OSTick startTick, const char* format, ...);
