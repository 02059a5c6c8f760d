// The current race's status.
// Interim: whether the race is a drag race, how many racers still race and
// the race's parameters.
#pragma once

class GRaceParameters;

class GRaceStatus {
public:
    static inline GRaceStatus* fObj = nullptr;  // the race status, null outside a race

    // Whether the current race is a drag race (false without a race status).
    static bool IsDragRace() { return fObj != nullptr && fObj->mIsDragRace; }
    // Racers not yet finished (0 without a race status).
    static int GetNumStillRacing() { return fObj != nullptr ? fObj->mNumStillRacing : 0; }

    bool mIsDragRace = false;
    int mNumStillRacing = 0;
    GRaceParameters* mRaceParms = nullptr;
};
