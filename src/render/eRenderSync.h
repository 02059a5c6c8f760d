// The renderer's hand-over points with loading: waiting for drawing to end
// (its tables are fixed up after chunks came or went by eFixUpTables).
#pragma once

#include "render/Vantor.h"  // eFixUpTables

// Blocks until the graphics processor has finished all queued drawing.
void eWaitUntilRenderingDone();

// Raised around a wait that must not also wait for the next frame-buffer
// swap (the track streamer's, before it frees a block). The wait above ends
// with the drawing and never waits for a swap, so it holds while raised.
extern int WaitForFrameBufferSwapDisabled;
