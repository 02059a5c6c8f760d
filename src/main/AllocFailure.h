// The program's out-of-memory handler, installed into the memory manager.
#pragma once

#include "core/CoreTypes.h"

// Prints the request, the available size and the call stack, then stops the
// console with the fatal-error screen. Never returns.
// Interim: the handler alone, until start-up (which installs it) is built.
[[noreturn]] void AllocFailureFunction(const char* heapName, u32 requestedSize, u32 allocatorRequestedSize,
                                       u32 largestAvailable, void* userPtr, bool allowFail);
