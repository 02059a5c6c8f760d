// The renderer's hand-over points with loading.
// Interim: no drawing is queued yet.
#include "render/eRenderSync.h"

#include "core/CallLog.h"

void eWaitUntilRenderingDone() { CallLog::Record("eWaitUntilRenderingDone"); }
