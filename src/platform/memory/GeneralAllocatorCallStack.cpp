// Call-stack capture for the out-of-memory report.
#include <execinfo.h>

#include "platform/memory/GeneralAllocator.h"

namespace Qx {
namespace Allocator {

int GetCallStack(void* out[], int max)
{
    // The host's unwinder walks the frames (frame pointers are not kept);
    // the first entry is this function itself and is skipped.
    enum { kMaxFrames = 64 };
    void* frames[kMaxFrames + 1];
    if (max <= 0) return 0;
    int wanted = max + 1 < kMaxFrames + 1 ? max + 1 : kMaxFrames + 1;
    int n = backtrace(frames, wanted);
    int count = 0;
    for (int i = 1; i < n && count < max; i++) {
        void* ret = frames[i];
        if ((uintptr_t)ret == ~(uintptr_t)0) break;
        out[count++] = ret ? (void*)((char*)ret - 4) : nullptr;
    }
    return count;
}

}  // namespace Allocator
}  // namespace Qx
