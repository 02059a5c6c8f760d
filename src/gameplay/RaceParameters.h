// The race-start parameters and the direct race starter, as the game flow
// uses them.
// Interim: only the track and the player count are kept.
#pragma once

class RaceParameters {
public:
    void InitWithDefaults()
    {
        TrackNumber = 0;
        NumPlayerCars = 0;
    }
    int TrackNumber = 0;
    int NumPlayerCars = 0;
};
extern RaceParameters TheRaceParameters;

namespace RaceStarter {
// Starts a race straight from the direct-start switches: the race-start
// parameters take the switches' player count and track, and the game flow
// goes on to load the track (leaving the front end first when it is in it).
// Interim: only the player count and the track are filled; the starts are
// counted.
void StartSkipFERace();
extern int gNumSkipFEStarts;
}  // namespace RaceStarter
