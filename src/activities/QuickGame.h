// The kernel activity of every race: it climbs the race-loading states,
// makes the local players, their cars and the race's activities, answers the
// kernel's questions about the simulation state, input pause and game speed
// (with the slow-motion ability), and keeps the players' cars cached.
// CareerGame is the same activity under the career's name.
#pragma once

#include "core/umath/UMathTypes.h"
#include "sim/SimActivity.h"
#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/IStateManager.h"
#include "sim/interfaces/ITimeManager.h"
#include "sim/interfaces/IVehicleCache.h"

class CarBuilder;
enum ePlayerNumber { PLAYER_1 = 0, PLAYER_2 = 1, PLAYER_3 = 2, PLAYER_4 = 3 };

class QuickGame : public Sim::Activity,
                  public Sim::ITimeManager,
                  public Sim::IStateManager,
                  public IVehicleCache,
                  public IGameState {
public:
    enum eState {
        RACESTATE_LOADING_WORLD = 0,
        RACESTATE_LOADING_PLAYERS = 1,
        RACESTATE_LOADING_PLAYER_AUDIO = 2,
        RACESTATE_LOADING_PLAYER_MODELS = 3,
        RACESTATE_LOADING_ACTIVITIES = 4,
        RACESTATE_LOADING_UI = 5,
        RACESTATE_LOADING_OPPONENT_AUDIO = 6,
        RACESTATE_LOADING_OPPONENT_MODELS = 7,
        RACESTATE_LOADING_WAIT_FOR_USER_INPUT = 8,
        RACESTATE_LOADING_NIS = 9,
        RACESTATE_READY = 10,
        NUM_RACESTATES = 11,
    };

    static Sim::IActivity* Construct(Sim::Param param);
    explicit QuickGame(Sim::Param param);
    ~QuickGame() override;

    bool OnTask(HSIMTASK task, float dt) override;
    float OnManageTime(float dt, float current) override;
    Sim::State OnManageState(Sim::State requested) override;
    bool ShouldPauseInput() override;
    const char* GetCacheName() const override { return "QuickGame"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle* vehicle, const IVehicleCache* asker) const override;
    void OnRemovedVehicleCache(IVehicle*) override {}
    bool InChronovel() const override { return mInChronovel; }
    void RaceReset() override;

    eState GetRaceState() const { return mState; }

    // The game-speed override of the debug menu; 1.0 leaves the speed to the race.
    static float Tweak_GameSpeed;

protected:
    bool IsStateDone();
    void OnBeginState();
    bool CanSimulate() const;
    void CreatePlayers();
    void CreateCars(const UMath::Vector3& start);
    void BuildPlayerCar(CarBuilder& builder, int player, const char* name);
    void CreatePlayerCarFromRace(CarBuilder& builder, int racer);
    void HandleSkipFEOptions();

    HSIMTASK mUpdateTask;
    bool mInChronovel;
    UMath::Vector3 mStartLocation;
    UMath::Vector3 mStartDirection;
    eState mState;
};

class CareerGame : public QuickGame {
public:
    static Sim::IActivity* Construct(Sim::Param param);
    explicit CareerGame(Sim::Param param) : QuickGame(param) {}
    ~CareerGame() override {}
};
