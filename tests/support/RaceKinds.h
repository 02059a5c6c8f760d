// Race parameters of one race kind, for tests that need the race status to
// report a drag race (or any other kind) while the rest of the race is unset.
// The race record lives as long as the object.
#pragma once

#include <string>

#include "support/RaceSetup.h"

namespace RaceKinds {

class Kind {
public:
    explicit Kind(const char* type)
    {
        mRace.mRaceTypeName = type;
        mRace.Bind();
    }
    GRaceParameters* Parms() const { return mRace.Parms(); }

private:
    RaceSetup::Race mRace;
};

}  // namespace RaceKinds
