// The program's out-of-memory handler, installed into the memory manager.
#pragma once

#include "core/CoreTypes.h"

// Prints the request, the available size and the call stack, then stops the
// console with the fatal-error screen. Never returns.
// Start-up installs it into the memory manager.
[[noreturn]] void AllocFailureFunction(const char* heapName, u32 requestedSize, u32 allocatorRequestedSize,
                                       u32 largestAvailable, void* userPtr, bool allowFail);
