// The road a run of the game takes, for the program's --verbose log: each
// game-flow state entered, each front-end package pushed or popped, each
// menu screen loaded, each state of the race's activity entered (the
// countdown again after a restart), each police chase of a player begun and
// ended, and each label whose text a screen asked for and the language files lack,
// with the frame it happened in; after each frame that pushed or popped a
// package or entered a race state, the sample the run's sound had reached.
// It only looks: a run logging its road plays as one that does not.
#pragma once

// Starts the log; `frame` is the run's frame counter, read at each line.
void RoadLogStart(const long* frame);
// After each frame: the packages pushed and popped in it and a chase begun
// or ended (nothing before the start).
void RoadLogAfterFrame();

// The name of the race activity's current state ("countdown", "racing"...),
// or null before the race has one.
const char* CurrentRaceStateName();
