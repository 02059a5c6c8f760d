// The reduced main-loop step that code blocking the main thread calls so the game stays alive.
#pragma once

extern bool bIsInTightLoopFunction;  // a reduced loop is running

// Called over and over while the main thread waits (file reads, saves,
// decompression). Does nothing when called again within one frame (16.66 ms)
// of real time, when a reduced loop already runs, or off the main thread
// (which it reports); otherwise runs one reduced frame: sync tasks, input,
// the UI engine, the home-button menu and the display.
void UpdateCoreLoopFromBlockingTask();

// True, after printing `report`, when a reduced loop is called off the main
// thread: code there must not touch the main thread's state.
bool CalledOffMainThread(const char* report);
