// The reduced main-loop step for blocking work.
// Interim: runs the due sync tasks once a frame of real time; the rest of
// the frame (input, UI engine, home-button menu, display) comes with the main loop.
#include "main/BlockingTask.h"

#include "core/Korb.hpp"
#include "host/os/OSTime.h"
#include "platform/PlenkSyncTask.h"

namespace {

bool gInBlockingTask = false;
OSTime gLastRealTime = 0;  // when real time was last advanced

}  // namespace

void UpdateCoreLoopFromBlockingTask()
{
    if (!bIsMainThread()) OSReport("UpdateCoreLoopFromBlockingTask called from a thread other than the main thread\n");
    if (gInBlockingTask) return;
    const OSTime now = OSGetTime();
    if (now - gLastRealTime < OSMicrosecondsToTicks(16660)) return;
    gInBlockingTask = true;
    SYNCTASK_run();
    gLastRealTime = now;
    gInBlockingTask = false;
}
