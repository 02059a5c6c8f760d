// The renderer's hand-over points with loading.
// Interim: no drawing is queued and no table is kept yet.
#include "render/eRenderSync.h"

void eWaitUntilRenderingDone() {}
void eFixUpTables() {}
