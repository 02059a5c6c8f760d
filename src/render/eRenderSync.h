// The renderer's hand-over points with loading: waiting for drawing to end
// (its tables are fixed up after chunks came or went by eFixUpTables).
#pragma once

#include "render/Vantor.h"  // eFixUpTables

// Blocks until the graphics processor has finished all queued drawing;
// returns at once while WaitUntilRenderingDoneDisabled is raised.
void eWaitUntilRenderingDone();

// Raised where memory that drawing may still read is not freed yet, so the
// wait can be left to whoever frees it (the track streamer, as it deactivates
// a section whose block it frees later).
extern int WaitUntilRenderingDoneDisabled;

// Raised around a wait that must not also wait for the next frame-buffer
// swap (the track streamer's, before it frees a block). The wait above ends
// with the drawing and never waits for a swap, so it holds while raised.
extern int WaitForFrameBufferSwapDisabled;
