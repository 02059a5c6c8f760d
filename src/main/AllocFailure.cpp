// The program's out-of-memory handler.
#include "main/AllocFailure.h"

#include <cstdio>

#include "core/Korb.hpp"
#include "host/os/OSReport.h"
#include "platform/memory/GeneralAllocator.h"

// Builds the whole report in a 1024-byte stack buffer rather than on the heap that has just run
// out, the two sizes first and then up to 32 call-stack addresses, and hands it to OSPanic.
void AllocFailureFunction(const char*, u32 requestedSize, u32, u32 largestAvailable, void*, bool)
{
    constexpr int kMaxFrames = 32;
    char text[1024];
    int length = std::snprintf(text, sizeof(text),
                               "We are SO out of memory!\nRequest Size: %u\nAvailable: %u\n\nCallstack:\n",
                               requestedSize, largestAvailable);
    void* frames[kMaxFrames];
    const int count = Qx::Allocator::GetCallStack(frames, kMaxFrames);
    // snprintf returns the length it wanted, so a cut message can push length past 1024; the test
    // ends the loop before the remaining size would go negative.
    for (int i = 0; i < count && length < static_cast<int>(sizeof(text)); ++i) {
        const char* format = i + 1 < count ? "%s0x%X -> " : "%s0x%X\n";
        length += std::snprintf(text + length, sizeof(text) - length, format, "",
                                static_cast<unsigned>(reinterpret_cast<uintptr_t>(frames[i])));
    }
    OSPanic(KORB_FILE, __LINE__, "%s", text);
}
