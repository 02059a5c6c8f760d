// Game clocks kept in OS ticks: real time (what the wall clock did) and world
// time (what the simulation did).
#pragma once

#include "core/Timer.h"
#include "host/os/OSTypes.h"

struct TimeManager {
    static inline Timer RealTimer;              // real time reached so far
    static inline s64 RealTimeElapsed = 0;      // real time of the frame being processed
    static inline s64 RealTimeElapsedFrame = 0; // sum of every frame's real time since start
    static inline int RealTimeFrames = 0;       // 60 Hz frame count of real time
    static inline int RealTimeFramesElapsed = 0;
    static inline int RealLoopCounter = 0;      // completed frames; -1 means corruption

    static inline Timer WorldTimer;             // world time at the last advance
    static inline u64 WorldTimeElapsedSinceLastFrame = 0;
    static inline u64 WorldTimeElapsedAccumulator = 0;
    static inline int WorldTimeFrames = 0;
    static inline int WorldLoopCounter = 0;
    static inline int NeedToPrepareWorldTimestep = 0;

    // Takes the frame's real time (OS ticks); logs the loop counter on the
    // replay log. Entering it twice at once is fatal.
    static void PrepareRealTimestep(long long elapsed);
    static void AdvanceRealTime();
    static void PrepareWorldTimestep(float seconds);
    static void AdvanceWorldTime();
    static void ResetWorldTime();
    static float GetRealTimeElapsedInSeconds();
    static float GetWorldTimeElapsedInSeconds();
};
