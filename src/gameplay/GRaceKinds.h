// The holders of the team and elimination races that the race status keeps.
// Interim: no racer is in a team, and an elimination holder only keeps its
// round time, its racers, the police car last spawned for it and the racers
// it was told are out, until the team and elimination rules are built.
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
    explicit GEliminationRace(float roundDuration) : mRoundDuration(roundDuration) { Reset(); }
    void Update(float dt) { (void)dt; }
    void ForcePlayerWon() { mPlayerWon = true; }
    bool HasPlayerBeenEliminated(GRacerInfo* racer) const;
    // Marks a racer (by index) as out of the race.
    void Eliminate(int racerIndex)
    {
        if (racerIndex >= 0 && racerIndex < kMaxRacers) mEliminated[racerIndex] = true;
    }
    void SetCopSpawned(ISimable* cop) { mSpawnedCop = cop; }
    // A restart: the counter stops, the entries are emptied and nobody is out.
    void Reset()
    {
        mIsRaceStarted = false;
        mPlayerWon = false;
        mNumTotalPlayers = 0;
        for (int i = 0; i < kMaxRacers; ++i) {
            mPlayers[i] = nullptr;
            mEliminated[i] = false;
        }
        mPlayableCop = -1;
    }
    // One entry per racer, in racer order; false when all are taken.
    bool AddPlayer(GRacerInfo* racer)
    {
        if (mNumTotalPlayers >= kMaxRacers) return false;
        mPlayers[mNumTotalPlayers++] = racer;
        return true;
    }
    // Interim: counted; handing the racers their cars and views back comes
    // with the elimination rules.
    void ResetCamerasAndCars() { ++mCameraAndCarResets; }
    // Interim: the racer of that entry is remembered as the playable cop.
    void SetCopPlayable(int index)
    {
        if (index >= 0 && index < mNumTotalPlayers) mPlayableCop = index;
    }

    float mRoundDuration;  // seconds between eliminations
    ISimable* mSpawnedCop = nullptr;
    bool mPlayerWon = false;
    bool mIsRaceStarted = false;  // the round counter runs
    static constexpr int kMaxRacers = 8;
    GRacerInfo* mPlayers[kMaxRacers] = {};
    int mNumTotalPlayers = 0;
    bool mEliminated[kMaxRacers] = {};
    int mPlayableCop = -1;
    int mCameraAndCarResets = 0;
};
