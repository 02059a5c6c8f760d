// The renderer's hand-over points with loading: waiting for drawing to end
// (its tables are fixed up after chunks came or went by eFixUpTables).
#pragma once

#include "render/Vantor.h"  // eFixUpTables

// Blocks until the graphics processor has finished all queued drawing.
void eWaitUntilRenderingDone();
