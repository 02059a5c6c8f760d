// Race parameters of one race kind, for tests that need the race status to
// report a drag race (or any other kind) while the rest of the race is unset.
#pragma once

#include "gameplay/RaceDatabase.h"

namespace RaceKinds {

inline GRaceParameters* Drag()
{
    static GRaceParameters parms = [] {
        GRaceParameters p;
        p.mRaceTypeName = "drag";
        return p;
    }();
    return &parms;
}

inline GRaceParameters* Circuit()
{
    static GRaceParameters parms = [] {
        GRaceParameters p;
        p.mRaceTypeName = "circuit";
        return p;
    }();
    return &parms;
}

}  // namespace RaceKinds
