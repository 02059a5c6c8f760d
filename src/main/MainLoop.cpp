// The main loop's frame counter.
// Interim: only the counter; nothing advances it yet.
#include "main/MainLoop.h"

int RealLoopCounter = 0;
