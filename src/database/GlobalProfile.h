// The global profile's gameplay options: the quick-race settings, one row
// per race type, and the rubber-band assist the race copies to each racer.
// Interim: the fields the race flow reads, until the profiles are built.
#pragma once

#include "database/RaceSettings.h"

struct GlobalProfile {
    // Interim: one global profile, until the profiles are built.
    static GlobalProfile& Get()
    {
        static GlobalProfile profile;
        return profile;
    }
    // P2P, circuit, drag, speed trap, checkpoint, timed circuit,
    // elimination, drift challenge, time attack, team race.
    static constexpr int kNumRaceTypes = 10;
    RaceSettings mQuickRaceSettings[kNumRaceTypes];
    bool RubberBandAssist = false;
};
