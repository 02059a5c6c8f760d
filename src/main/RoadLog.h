// The road a run of the game takes, for the program's --verbose log: each
// game-flow state entered, each front-end package pushed or popped and each
// menu screen loaded, with the frame it happened in. It only looks: a run
// logging its road plays as one that does not.
#pragma once

// Starts the log; `frame` is the run's frame counter, read at each line.
void RoadLogStart(const long* frame);
// After each frame: the packages pushed and popped in it (nothing before the start).
void RoadLogAfterFrame();
