// Local players' cars as the data ids read them: each car a simable with a
// vehicle, engine, gearbox, suspension and player input, driven by a local
// player of its settings index and entered in a race status that this makes.
// The race database and the profiles the ids need are made too.
#pragma once

#include <memory>
#include <vector>

#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "../sim/InterfaceStubs.h"

namespace DataIdRace {

struct Car : UCOM::Object,
             Stubs::StubSimable,
             Stubs::StubVehicle,
             Stubs::StubEngine,
             Stubs::StubTransmission,
             Stubs::StubSuspension,
             Stubs::StubInputPlayer {
    Car()
        : UCOM::Object(8), StubSimable(this), StubVehicle(this), StubEngine(this), StubTransmission(this),
          StubSuspension(this), StubInputPlayer(this)
    {
    }
    bool IsPlayer() const override { return mPlayer != nullptr; }
    IPlayer* GetPlayer() const override { return mPlayer; }
    ISimable* GetSimable() override { return this; }
    const ISimable* GetSimable() const override { return this; }
    float GetSpeed() const override { return mSpeed; }
    float GetRPM() const override { return mRpm; }
    int IsStaging() const override { return mStaging; }
    char GetForceStop() override { return mForceStop; }
    bool IsBlocked() const override { return mBlocked; }
    GearID GetGear() const override { return mGear; }
    GearID GetTopGear() const override { return mTopGear; }
    float GetPerfectShiftEnd() const override { return 6000.0f; }
    bool IsPowersliding() const override { return mPowersliding; }

    IPlayer* mPlayer = nullptr;
    float mSpeed = 0.0f;
    float mRpm = 0.0f;
    int mStaging = 0;
    char mForceStop = 0;
    bool mBlocked = false;
    GearID mGear = G_FIRST;
    GearID mTopGear = G_SIXTH;
    bool mPowersliding = false;
};

struct Player : UCOM::Object, Stubs::StubPlayer {
    Player(int index, Car& car) : UCOM::Object(1), StubPlayer(this), mIndex(index), mCar(&car)
    {
        AddToList(PLAYER_ALL);
        AddToList(PLAYER_LOCAL);
        car.mPlayer = this;
    }
    ISimable* GetSimable() const override { return mCar; }
    bool IsLocal() const override { return true; }
    int GetSettingsIndex() const override { return mIndex; }
    int mIndex;
    Car* mCar;
};

// `players` local players' cars, racers 0 up, then AI cars to `racers`.
class Race {
public:
    explicit Race(int players, int racers)
    {
        mSavedFE = FEManager::mInstance;
        FEManager::mInstance = &mFE;
        FEManager::mInstance->InitUserProfiles();
        if (!GRaceDatabase::Exists()) {
            GRaceDatabase::Init();
            mMadeDatabase = true;
        }
        GRaceStatus::Init();
        for (int i = 0; i < racers; ++i) {
            mCars.push_back(std::make_unique<Car>());
            if (i < players) mPlayers.push_back(std::make_unique<Player>(i, *mCars.back()));
            GRaceStatus::fObj->AddSimablePlayer(mCars.back().get());
        }
    }
    ~Race()
    {
        GRaceStatus::Shutdown();
        mPlayers.clear();
        mCars.clear();
        if (mMadeDatabase) GRaceDatabase::Shutdown();
        FEManager::mInstance = mSavedFE;
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    Car& CarOf(int racer) { return *mCars[static_cast<size_t>(racer)]; }
    GRacerInfo& Racer(int racer) { return *GRaceStatus::fObj->GetRacerInfo(racer); }
    GlobalProfile& Global() { return *mFE.GetGlobalProfile(); }

private:
    FEManager mFE;
    FEManager* mSavedFE = nullptr;
    bool mMadeDatabase = false;
    std::vector<std::unique_ptr<Car>> mCars;
    std::vector<std::unique_ptr<Player>> mPlayers;
};

}  // namespace DataIdRace
