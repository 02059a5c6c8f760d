// The choices of one quick race: laps, opponents, AI skill, police, traffic,
// pick-ups, catch-up, nitrous, the selected cars and each player's team. The
// profiles hold one per event type; the steppers keep each field in range.
#pragma once

// The event types the profiles keep quick-race settings for.
enum DAL_EVENT_TYPE {
    DAL_EVENT_TYPE_POINT_TO_POINT = 0,
    DAL_EVENT_TYPE_CIRCUIT = 1,
    DAL_EVENT_TYPE_DRAG = 2,
    DAL_EVENT_TYPE_SPEED_TRAP = 3,
    DAL_EVENT_TYPE_CHECKPOINT = 4,
    DAL_EVENT_TYPE_TIMED_CIRCUIT = 5,
    DAL_EVENT_TYPE_ELIMINATION = 6,
    DAL_EVENT_TYPE_DRIFT_CHALLENGE = 7,
    DAL_EVENT_TYPE_TIME_ATTACK = 8,
    DAL_EVENT_TYPE_TEAM_RACE = 9,
    DAL_EVENT_TYPE_MAX = 10,
};

struct RaceSettings {
    // Every field but EventHash takes its default.
    void Default();

    void SetNumLaps(int n);                // 1 to 12
    void SetCarClassRestriction(int n);    // 0 to 4
    void SetNumRacers(int n);              // 0 to 8
    void SetAISkill(int n);                // wraps: 3 or more gives 0, below 0 gives 2
    void IncNumLaps(int delta);            // wraps within 1 to 12
    // Wraps within 0 to 4 less the local racers.
    void IncNumOpponents(int delta);
    void IncCopDensity(int delta);         // wraps within 0 to 3
    void IncTrafficDensity(int delta);     // wraps within 0 to 3
    // Clamped to 1 to 3; the player does not matter.
    void IncPlayMode(int delta, int player);
    // A flag other than 0 toggles the field.
    void IncTrackDirection(int flag);
    void IncCatchUp(int flag);
    void IncCopsOn(int flag);
    void IncN2O(int flag);
    void IncTrackingMode(int flag);
    // Players 0 to 3; any other is reported and changes nothing (-1 answered).
    void SetPlayerTeam(int player, int team);
    int GetPlayerTeam(int player) const;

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
    unsigned int SelectedCar[4] = {};  // 0xFFFFFFFF: none
    int PlayerTeams[4] = {};
};
