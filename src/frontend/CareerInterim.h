// A career's world-tour state, as the developer commands hand out rewards.
// Interim: the career's star and reward logic is not built; these keep only
// what was set, so the reward screens (and tests) can read it.
#pragma once

#include "database/UnlockSystem.h"

enum eUnlockState {
    eUNLOCK_STATE_LOCKED = 0,
    eUNLOCK_STATE_NEWLY_UNLOCKED = 1,
    eUNLOCK_STATE_UNLOCKED = 2,
};

struct EventCareerInformation {
    signed char bestObtainedRank = 8;  // 8 until the event is placed in
    bool obtainedStylePointSideObjective = false;
    bool obtainedBestLapTimeObjective = false;
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
};

struct CityCareerInformation {
    bool visitedOnce = false;
    EventCareerInformation events[8];
    eUnlockState unlockState = eUNLOCK_STATE_LOCKED;
    int starRequirement = 0;  // 0 while not known
};

struct CupCareerInformation {
    CityCareerInformation cities[5];
    EventCareerInformation grandPrix;
};
