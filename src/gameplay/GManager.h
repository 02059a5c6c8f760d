// The gameplay manager: the singleton that runs gameplay objects and
// activities, made from the gameplay vault pack.
// Interim: a manager that loads no gameplay objects (it finds the instances
// made with a key); its gameplay hooks only enter the call log and the
// restart request is kept.
#pragma once

#include "core/CallLog.h"

class GRuntimeInstance;
class IVehicle;

// What a view's camera follows, as the race sets it: one of the racers, one
// of the AI cops, or (eTARGET_VEHICLE_NUM) the view's own car.
enum eTARGET_VEHICLE {
    eTARGET_VEHICLE_RACER0 = 0,
    eTARGET_VEHICLE_RACER7 = 7,
    eTARGET_VEHICLE_COP0 = 8,
    eTARGET_VEHICLE_COP3 = 11,
    eTARGET_VEHICLE_NUM = 12,
};

class GManagerBase {
public:
    virtual ~GManagerBase() {}
    // The singleton (never null: the interim manager always exists).
    static GManagerBase* Get();

    virtual void PreBeginGameplay() {}
    virtual void BeginGameplay() {}
    virtual void EndGameplay() {}
    virtual void Update(float dt) { (void)dt; }

    void InitializeVaultStreaming() {}
    // The gameplay instance with that key, or null.
    GRuntimeInstance* FindInstance(unsigned long key);
};

class GManager : public GManagerBase {
public:
    // Creates the singleton from the gameplay vault pack.
    static void Init(const char* vaultPack);
    static GManager& Get();

    // A race of several local players on one console (race modes 3, 7 and 8).
    static bool IsSingleMultiplayerRace();

    void PreBeginGameplay() override { CallLog::Record("GManager::PreBeginGameplay"); }
    void BeginGameplay() override { CallLog::Record("GManager::BeginGameplay"); }
    void EndGameplay() override { CallLog::Record("GManager::EndGameplay"); }
    // Also advances the takeover road mark, then the world takeover.
    void Update(float dt) override;

    void BeforeQuitToFE() { CallLog::Record("GManager::BeforeQuitToFE"); }
    // Called by the world service every frame; does nothing.
    void NotifyWorldService() {}
    // Asks for a race restart with the given event.
    void StartRaceFromInGame(unsigned int eventHash) { mRestartEventHash = eventHash; }

    unsigned int mRestartEventHash = 0;
    // Interim: per view, what the camera follows and the car an elimination
    // race hands the view; set by their owner or a test until target
    // selection and elimination races are built.
    eTARGET_VEHICLE mTargetVehicle[4] = {eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM, eTARGET_VEHICLE_NUM,
                                         eTARGET_VEHICLE_NUM};
    IVehicle* mTargetVehicleCar[4] = {};
};
