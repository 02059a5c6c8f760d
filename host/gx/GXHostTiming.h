// When the graphics processor and the video retrace run.
//
// Deterministic (the default, for tests): nothing runs by itself. The
// consumer runs when the CPU waits: in GXDrawDone, when the FIFO is full,
// and in OSYieldThread and VIWaitForRetrace on the graphics thread (the one
// that last called GXInit or GXHostReset); a retrace runs in
// VIWaitForRetrace (after the consumer) and, while the consumer is held at a
// breakpoint, in the other waits too. Tests may
// also step both by hand. Every run is the same, and a wait never hangs: it
// gives up with a report after GX_HOST_MAX_WAIT_RETRACES retraces without
// the breakpoint being released.
//
// Real time (the game program): a consumer thread decodes what GXFlush hands
// over, and a retrace thread runs the retraces on the OS clock, 60 a second
// (50 for the PAL TV format). While the OS clock is the virtual clock (or
// was when the mode was set, when no threads are started) the threads stand
// still and everything runs as deterministically, except that
// VIWaitForRetrace first advances the clock to the next retrace time.
#pragma once

#include "host/os/OSTypes.h"

enum GXHostTiming { GX_HOST_DETERMINISTIC, GX_HOST_REAL_TIME };

constexpr u32 GX_HOST_MAX_WAIT_RETRACES = 600;
// In real time, a CPU wait gives up with a report after this long without
// the consumer moving.
constexpr u32 GX_HOST_MAX_WAIT_MS = 2000;
// The smallest FIFO GXInit takes.
constexpr u32 GX_HOST_FIFO_MIN_SIZE = 0x10000;

// Starts or stops the two threads.
void GXHostSetTiming(GXHostTiming timing);
GXHostTiming GXHostGetTiming();
// Real time on the real OS clock: the threads run.
bool GXHostRunsInRealTime();

// Deterministic stepping: runs the consumer over what was handed over until
// it can go no further; returns the bytes consumed.
u32 GXHostRunConsumer();
// In the deterministic mode on the graphics thread: the consumer's share of
// a CPU wait (VIWaitForRetrace runs it before its retrace).
void GXHostRunConsumerWhileWaiting();
// The consumer stands at an enabled breakpoint.
bool GXHostIsHeldAtBreakPt();
// Bytes written to the FIFO and not yet consumed.
u32 GXHostFifoPending();
