// A gameplay manager over a gameplay pack of the mounted disc, standing in as
// the gameplay singleton with the race database over its vaults while it
// lives; the manager it stood in for comes back afterwards.
#pragma once

#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"

class GameplayPackManager {
public:
    explicit GameplayPackManager(const char* packFile) : mStanding(GManagerBase::mObj), mManager(new GManager(packFile))
    {
        GManagerBase::mObj = mManager;
        mManager->InitializeInternalData();
        mManager->InitializeVaults();
        if (GRaceDatabase::Exists()) GRaceDatabase::Shutdown();
        GRaceDatabase::Init();
    }
    ~GameplayPackManager()
    {
        GRaceDatabase::Shutdown();
        mManager->ReleaseVaultTable();
        GManagerBase::mObj = mStanding;
        delete mManager;
    }
    GameplayPackManager(const GameplayPackManager&) = delete;
    GameplayPackManager& operator=(const GameplayPackManager&) = delete;

private:
    GManagerBase* mStanding;
    GManager* mManager;
};
