// The reduced main-loop step that code blocking the main thread calls so the game stays alive.
#pragma once

// Called over and over while the main thread waits (file reads, queued
// loads). Does nothing when called again within one frame (16.66 ms) of real
// time; otherwise runs one reduced frame.
// Interim: the frame is only the due sync tasks; input, the UI engine, the
// home-button menu and the display frame join it with the main loop.
void UpdateCoreLoopFromBlockingTask();
