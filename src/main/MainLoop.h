// The main loop's frame counter.
// Interim: only the counter of completed frames; the loops, the clocks and
// the reduced loops for blocking code come with the main loop itself.
#pragma once

// Completed frames (main and reduced loops).
extern int RealLoopCounter;
