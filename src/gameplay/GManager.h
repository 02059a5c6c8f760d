// The gameplay manager: the singleton that runs gameplay objects and
// activities, made from the gameplay vault pack.
// Interim: a manager that loads no gameplay objects (it finds the instances
// made with a key); its gameplay hooks only enter the call log and the
// restart request is kept.
#pragma once

#include "core/CallLog.h"

class GRuntimeInstance;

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
};
