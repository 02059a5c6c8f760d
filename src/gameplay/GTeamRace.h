// A team race: the racers split into two teams, humans on the teams they
// chose in the front end and AI racers filling in to keep the teams level;
// each team scores the sum of its members' finishing-place scores, and the
// grid alternates between the teams.
#pragma once

#include "attrib/gen/AttribGen.h"

class GRuntimeInstance;
class ISimable;

class GTeamRace {
public:
    enum Team { TEAM_ONE = 0, TEAM_TWO = 1, NUM_TEAMS = 2 };  // NUM_TEAMS: in no team
    static constexpr int kMaxPlayers = 8;
    static constexpr int kMaxHumans = 4;

    struct Player {
        Team team;
        int racerIndex;
        ISimable* simable;  // not owned
    };

    // Needs the race status and its racers: the teams are made at once.
    GTeamRace();
    virtual ~GTeamRace();

    // The scoring table of this race's size.
    Attrib::Gen::gamemode GetAttribs() const;
    void PopulateTeams();
    float ComputeScore(Team team) const;
    Team GetWhichTeam(int racerIndex) const;
    Team GetWhichTeam(ISimable* simable) const;
    // out holds up to kMaxPlayers racer indices, in entry order.
    void GetIndicesOfTeam(Team team, int* out) const;
    int GetNumRacersOnTeam(Team team) const;
    // Places the racers on the start marker's grid, the teams taking turns.
    void SetPlayerStartPositions(GRuntimeInstance* startMarker);

    unsigned int TEAM_COLORS[NUM_TEAMS];
    int mNumPlayers;
    int mNumActiveTeams;
    bool mIsRenderingIndicators;
    Player mPlayers[kMaxPlayers];
    Attrib::Gen::gamemode mModeAttribs;
};
