// Thread identity, millisecond thread time and sleeping over the OS.
#include "core/thread/ThreadTime.h"

#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

namespace Qx {
namespace Thread {

ThreadId GetThreadId() { return OSGetCurrentThread(); }

ThreadTime GetThreadTime() { return (ThreadTime)(OSGetTime() / (OS_BUS_CLOCK / 4 / 1000)); }

void ThreadSleep(const ThreadTime& ms)
{
    if (ms == 0)
        OSYieldThread();
    else
        OSSleepTicks(OSMillisecondsToTicks((s64)ms));
}

}  // namespace Thread
}  // namespace Qx
