// The frame loop: one pass of MainLoop is one displayed frame; the reduced
// loops keep the console alive while the main thread blocks.
#pragma once

#include "main/BlockingTask.h"
#include "main/TimeManager.h"

// Completed frames (main and reduced loops); the same counter as TimeManager's.
inline int& RealLoopCounter = TimeManager::RealLoopCounter;

extern unsigned int last_frame_count;
extern unsigned int FrameTimingStartTime, FrameTimingEndTime, RenderTimingStart, RenderTimingEnd;
extern float HackTime;
extern float LimitMinimumVideoTimeElapsed;
constexpr float DefaultLimitMinimumVideoTimeElapsed = 1.0f / 60.0f;

// One frame; `elapsed` is the OS time in ticks since the previous frame.
void MainLoop(long long elapsed);
// In a race with more than one local racer, waits until 33.33 ms have passed since loop_ticker.
void LockFPS();
void MiniMainLoop();
void Main_DisplayFrame();
void Update30HzFunctions();

// Step 5 of a frame: the simulation gets `dt`; without one the animation,
// render and camera updates are posted on queue 0 with the real frame time.
void QueueFrameEvents(float dt);
