// The holders of the team and elimination races that the race status keeps.
// Interim: no racer is in a team, and an elimination holder only keeps its
// round time, the police car last spawned for it and the racers it was told
// are out, until the team and elimination rules are built.
#pragma once

class GRacerInfo;
class ISimable;

class GTeamRace {
public:
    static constexpr int kNoTeam = 2;
    // The racer's team, kNoTeam when it is in none.
    int GetWhichTeam(ISimable* racer) const
    {
        (void)racer;
        return kNoTeam;
    }
};

class GEliminationRace {
public:
    explicit GEliminationRace(float roundDuration) : mRoundDuration(roundDuration) {}
    void Update(float dt) { (void)dt; }
    void ForcePlayerWon() { mPlayerWon = true; }
    bool HasPlayerBeenEliminated(GRacerInfo* racer) const;
    // Marks a racer (by index) as out of the race.
    void Eliminate(int racerIndex)
    {
        if (racerIndex >= 0 && racerIndex < kMaxRacers) mEliminated[racerIndex] = true;
    }
    void SetCopSpawned(ISimable* cop) { mSpawnedCop = cop; }

    float mRoundDuration;  // seconds between eliminations
    ISimable* mSpawnedCop = nullptr;
    bool mPlayerWon = false;
    static constexpr int kMaxRacers = 8;
    bool mEliminated[kMaxRacers] = {};
};
