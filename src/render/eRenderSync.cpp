// The renderer's hand-over points with loading.
#include "render/eRenderSync.h"

#include "core/CallLog.h"
#include "host/gx/GX.h"

// The game flow keeps its waits in the call log.
void eWaitUntilRenderingDone()
{
    CallLog::Record("eWaitUntilRenderingDone");
    GXDrawDone();
}
