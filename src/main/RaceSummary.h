// What a run reached in its race: the simulation's state, the race's loading
// state, the race clock, and the first player car as its body stands. zyl
// prints it at exit.
#pragma once

#include "core/umath/UMathTypes.h"

struct RaceSummary {
    int simState = 0;             // Sim::State
    int raceState = -1;           // QuickGame::eState, -1 without a race activity
    bool hasRaceStatus = false;   // a race is set up
    bool raceClockRunning = false;  // stopped through the countdown and after the finish
    float raceTime = 0.0f;        // seconds on the race clock
    bool hasCar = false;          // a player car with a rigid body
    UMath::Vector3 position{0, 0, 0};
    float speed = 0.0f;           // m/s
    unsigned int contactPoints = 0;
    bool sleeping = false;
    float lowestCorner = 0.0f;    // height of the body box's lowest corner
};

RaceSummary GetRaceSummary();
const char* GetSimStateName(int state);
const char* GetRaceStateName(int state);
