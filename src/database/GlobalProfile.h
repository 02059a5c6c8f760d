// The global profile's gameplay options: the quick-race settings, one row
// per race type, and the rubber-band assist the race copies to each racer.
// Interim: the fields the race flow reads, until the profiles are built.
#pragma once

struct RaceSettings {
    unsigned char NumLaps = 0;
    unsigned char AISkill = 0;  // 0..2
    bool CopsOn = false;
    bool PickupOn = false;
    bool TrafficOn = false;
    unsigned char CarClassRestriction = 0;  // 1..3 a tier, 4 the players' best, 0 or above 4 none
    bool DamageOn = false;
    unsigned char NumRacers = 0;
    unsigned int EventHash = 0;
    unsigned char NumOpponents = 0;
    bool TrackDirection = false;
    bool IsLapKO = false;
    unsigned char CopDensity = 0;
    unsigned char TrafficDensity = 0;  // 0 off, 1 low, 2 medium, 3 high
    bool CatchUp = false;
    bool N2O = false;
    unsigned char PlayMode = 0;
    unsigned char TrackingMode = 0;
    unsigned int SelectedCar[4] = {};
    int PlayerTeams[4] = {};
};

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
