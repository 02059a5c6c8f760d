// The renderer's hand-over points with loading.
#include "render/eRenderSync.h"

#include "core/CallLog.h"
#include "host/gx/GX.h"

int WaitForFrameBufferSwapDisabled = 0;
int WaitUntilRenderingDoneDisabled = 0;

// The game flow keeps its waits in the call log.
void eWaitUntilRenderingDone()
{
    if (WaitUntilRenderingDoneDisabled != 0) return;
    CallLog::Record("eWaitUntilRenderingDone");
    GXDrawDone();
}
