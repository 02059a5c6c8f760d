// The link's own clock, for its time limits: the tool on the other end of
// the socket lives in the host's time, so the limits pass on the virtual
// clock as on the real one. Nothing in the simulation reads it.
#pragma once

// Milliseconds of the host's monotonic clock (they wrap after 49 days).
unsigned int LinkMilliseconds();
