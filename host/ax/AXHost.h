// Host controls of the audio mixer: when frames run, where the mix goes.
//
// Deterministic (the default, for tests): frames run only in
// AXHostRunFrames, on the caller. Real time: on the virtual clock the frames
// whose time has come run at each retrace; on the real clock a mixer thread
// runs them, paced by the sink. In the deterministic modes a callback's
// OSWakeupThread returns only once the woken thread sleeps again or ends
// (the console's audio thread outranked the game), so every run mixes the
// same.
#pragma once

#include <string>

#include "host/os/OSTypes.h"

enum AXHostTiming { AX_HOST_DETERMINISTIC, AX_HOST_REAL_TIME };

// Bytes of one frame of the output: 96 stereo 16-bit samples.
constexpr u32 AX_HOST_FRAME_BYTES = 96 * 2 * 2;

void AXHostSetTiming(AXHostTiming timing);
AXHostTiming AXHostGetTiming();
// Runs `count` frames on the caller.
void AXHostRunFrames(u32 count);
// One more frame of the mixer's, for a caller waiting on the audio thread:
// run on the caller unless a mixer thread runs them (then a frame's time is
// slept). On the console the mixer never stops; here only the real clock's
// thread keeps it going, so a wait outside the frames must ask.
void AXHostWaitFrame();
// Frames mixed since the timing was last set (or the host reset), and the
// time base when it was set.
u64 AXHostFramesRun();
OSTime AXHostTimingStart();
// The last frame's output, 96 left/right pairs.
const s16* AXHostLastFrame();

// What mixing costs, for benchmarks. Off at start, when the mixer reads no
// clock. While on, every frame mixed adds the wall time of its mix and its
// processor time: the mixing thread's own plus, in the deterministic modes,
// that of the threads its callbacks wake and wait for (the audio thread).
struct AXHostMixCost {
    u64 frames = 0;  // frames mixed while counting
    u64 wallNanos = 0;
    u64 processorNanos = 0;
    u64 wokenNanos = 0;  // of it, the woken threads'
    u32 voices = 0;      // voices the last frame mixed
};
// Turning it on starts the counts from zero.
void AXHostCountMixCost(bool on);
AXHostMixCost AXHostGetMixCost();

// Sinks. Silent is the default. The WAV file (16-bit stereo, 32,000 Hz)
// holds its sizes after every frame, so it is complete however the program
// leaves. SDL2 plays on the real clock only; without a device it stays
// silent (said when `verbose`). False with the reason in `error` when the
// file cannot be made.
bool AXHostOpenWav(const std::string& path, std::string* error);
void AXHostOpenSdl(bool verbose);
// Back to the silent sink (closing the file).
void AXHostCloseSink();

// Back to the state at start: voices free, callbacks gone, not initialised,
// deterministic timing, no cost counted, silent sink (tests).
void AXHostReset();
