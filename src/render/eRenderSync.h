// The renderer's hand-over points with loading: waiting for drawing to end
// and fixing up its tables after chunks came or went.
// Interim: nothing is drawn or cached yet, so both only enter the call log.
#pragma once

// Blocks until the graphics processor has finished all queued drawing.
void eWaitUntilRenderingDone();
// Clears the renderer's dirty flags after loading.
void eFixUpTables();
