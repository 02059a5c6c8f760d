// An elimination race: the race runs in rounds of a fixed time; when a round
// runs out, the racer in last place is out. Without police the car fades and
// is removed; with police the racer becomes an officer, and a human one may
// take the wheel of a police car. The race ends when no human or only one
// racer is left. It also keeps the cars it still needs from being recycled.
#pragma once

#include "core/com/UCOM.h"
#include "sim/interfaces/IVehicleCache.h"

class GRacerInfo;
class ISimable;

class GEliminationRace : public UCOM::Object, public IVehicleCache {
public:
    static constexpr int MAX_RACING_CARS = 8;
    static constexpr int kMaxSpawnedCops = 4;
    static constexpr int kMaxLocalPlayers = 4;
    // Seconds the eliminated car takes to fade out (and a police car to fade in).
    static constexpr float FadeTime = 0.5f;
    // The spoken countdown starts below this many seconds left in a round.
    static constexpr float kCountdownStart = 12.0f;

    enum eState {
        eState_Racer = 0,
        eState_ArcadeRacerEliminated = 1,  // removed from the race
        eState_Cop = 2,                    // eliminated, became police
        eState_PlayableCop = 3,            // a human driving a police car
        eState_Num = 4,                    // free entry
    };

    struct EliminationPlayer {
        eState State;
        GRacerInfo* RacerInfo;  // not owned
        int NbRounds;           // rounds survived, -1 while still racing
        ISimable* CopSimable;   // the police car the racer now drives
        ISimable* OldRacerSimable;  // its racer car while it drives a police car
    };

    struct EliminationSpawnedCop {
        ISimable* CopSimable;
        bool IsUsedByRacer;
    };

    explicit GEliminationRace(float roundDuration);
    ~GEliminationRace() override;

    void Reset();
    void ResetTimer();
    // A restart: every racer gets its own car and view back.
    void ResetCamerasAndCars();
    // Entry index = racer index, as the race status adds them in racer order.
    void AddPlayer(GRacerInfo* racer);
    void Update(float dt);

    bool HasPlayerBeenEliminated(GRacerInfo* racer) const;
    bool IsEliminationRaceCop(GRacerInfo* racer) const;
    bool IsEliminationRacePlayableCop(GRacerInfo* racer) const;
    bool ShouldDisplayOnMinimap(GRacerInfo* racer) const;

    // The police manager tells of every police car it spawns in the race.
    void SetCopSpawned(ISimable* cop);
    // A human eliminated racer takes the wheel of its police car.
    void SetCopPlayable(int index);

    void FinalizeScores();
    void ForcePlayerWon();
    // First spawned police car no racer uses; -1 for none.
    int GetNextAvailableCopIndex() const;

    const char* GetCacheName() const override { return "GEliminationRace"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const override;
    void OnRemovedVehicleCache(IVehicle*) override {}

    // The round's steps, in the order Update takes them.
    // Last place among the racers still racing (lowest entry on a tie); -1 for none.
    int GetLastPlayerIdx() const;
    void FindLastRacer();
    // False once the race has ended.
    bool StartElimination();
    void EliminatePlayer();
    void RemoveVehicle();
    void ChangePlayerVehicle();
    void SwitchPursuit(int fromRanking, int toRanking);
    void AttachPlayerToSpawnedCop(int index);
    void ResetPlayableCop(int index);
    void DisplayEliminatedMessage();
    void UpdateAudioTimer();
    void AddSpawnedBySpawnerCop(ISimable* cop);
    void FadeInPlayerScreen(int index);
    void FadeOutPlayerScreen(int index);
    // A human left without a police car: the screen comes back and the view
    // follows the race until a police car turns up.
    void WatchRace(int index);

    float mTimer;
    float mLastTime;
    bool mIsRaceStarted;
    EliminationPlayer mPlayers[MAX_RACING_CARS];
    int mNumTotalPlayers;
    int mNumHumanStillInRace;
    int mNumPlayersStillInRace;
    bool mNeedCop;
    int mNbVehicleChanged;
    int mRacerToEliminate;
    ISimable* mLastCopSimable;
    float mCopSpawnedTime;
    int mCurrentRound;
    float mRoundDuration;
    EliminationSpawnedCop mSpawnedCops[kMaxSpawnedCops];
    int mIsCopAllowed;
    bool mMessageDisplayed;
    bool mIsScreenFaded[kMaxLocalPlayers];
    bool mForcePlayerWonCalled;

private:
    const EliminationPlayer* FindEntry(const GRacerInfo* racer) const;
    bool IsHumanEntry(int index) const;
    // The eliminated racer's name as the message shows it.
    void EliminatedName(int index, char* out, int size) const;
    // What the message texts were built into; the flashers keep the pointer.
    char mCommonMessage[128];
    char mCopMessage[128];
};
