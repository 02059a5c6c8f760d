// The replay-log writer's throttle: at most about 2048 bytes per 30 ms, kept
// in two alternating slots, each a byte count and the ticker at its start.
#pragma once

constexpr int kJoylogThrottleBytes = 2048;
constexpr float kJoylogThrottleMilliseconds = 30.0f;

extern int JoylogThrottleCounter[2];
extern unsigned int JoylogThrottleTicks[2];
extern int CurrentJoylogThrottleBuffer;
// What the writer runs while it waits (a yield to the other threads; tests advance their clock).
extern void (*JoylogThrottleWait)();

// Counts `bytes` about to be written, waiting first when the slot is full.
void JoylogThrottle(int bytes);
