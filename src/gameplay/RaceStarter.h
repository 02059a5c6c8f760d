// The three ways into the game world (a race straight from the start-up
// switches, career free roam, a race picked in the front end) and the
// translation of the front end's quick-race settings into a custom race.
// Each start ends by asking the game flow to unload the front end (when the
// game is in it) or to load the track.
#pragma once

class GRaceCustom;
struct RaceSettings;

class RaceStarter {
public:
    // The race the start-up switches describe (called by start-up when
    // SkipFE is set, and again when a track is unloaded).
    static void StartSkipFERace();
    // The career world without a race; the front end returns to entryPoint.
    static void StartCareerFreeRoam(const int entryPoint);
    // The race with that hash, from the front end's main flow; nothing
    // outside the front end. Entry point 3 is the quick race, 7 the career.
    static void StartRace(int raceHash, const int entryPoint);
    // Copies the quick-race settings onto the custom race; nothing when either is null.
    static void FillCustomRace(GRaceCustom* race, RaceSettings* settings);
};
