// The current race's status.
// Interim: only whether the race is a drag race.
#pragma once

class GRaceStatus {
public:
    static inline GRaceStatus* fObj = nullptr;  // the race status, null outside a race

    // Whether the current race is a drag race (false without a race status).
    static bool IsDragRace() { return fObj != nullptr && fObj->mIsDragRace; }

    bool mIsDragRace = false;
};
