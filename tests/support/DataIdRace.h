// Local players' cars as the data ids read them: each car a simable with a
// vehicle, engine, gearbox, suspension and player input, driven by a local
// player of its settings index and entered in a race status that this makes.
// The race database and the profiles the ids need are made too. Each car
// also answers its arcade status, drafting and powerslide braking, its two
// nitrous bars, wrong-way and targeted flags, airtime, drift chain, nitrous
// exit reason, police heat, place and heading, and can be given a racing
// engine with a launch window.
#pragma once

#include <memory>
#include <vector>

#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRaceEngine.h"
#include "../sim/InterfaceStubs.h"

namespace DataIdRace {

// Sets up a race whose cars answer from plain fields, so that a test can choose a value and check
// what the data ids report. Race installs its own front-end manager, makes sure a race database
// exists, starts the race status and then enters the cars one by one. Player links a local player
// and a car in both directions, while cars without one count as AI. Driver, Heat, Body and the
// optional RaceEngine are separate objects attached to the car they are given. Race undoes the
// setup when it is destroyed.
struct Car : UCOM::Object,
             Stubs::StubSimable,
             Stubs::StubVehicle,
             Stubs::StubEngine,
             Stubs::StubTransmission,
             Stubs::StubSuspension,
             Stubs::StubInputPlayer {
    Car()
        : UCOM::Object(12), StubSimable(this), StubVehicle(this), StubEngine(this), StubTransmission(this),
          StubSuspension(this), StubInputPlayer(this), mArcade(this, mAttributes), mDriver(this), mPolice(this), mBody(this)
    {
    }
    // A racing engine whose launch window starts at `start` rpm, `range` wide.
    struct RaceEngine : IRaceEngine {
        RaceEngine(UCOM::Object* car, float start, float range) : IRaceEngine(car), mStart(start), mRange(range) {}
        float GetPerfectLaunchRange(float& range) override
        {
            // The width goes out through the parameter and the start is the return value: a window
            // from 4000 to 4500 rpm returns 4000 and sets range to 500.
            range = mRange;
            return mStart;
        }
        float mStart, mRange;
    };
    // Replaces an engine given earlier, and the car owns the new one.
    void GiveRaceEngine(float start, float range) { mRaceEngine = std::make_unique<RaceEngine>(this, start, range); }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    float GetMaxRPM() const override { return mMaxRpm; }
    bool IsDrafting() override { return mDrafting; }
    float GetPowerslideDeccel() const override { return mPowerslideDeccel; }
    // True once a Player has been built for this car, as its constructor sets mPlayer.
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
    // Fixed, and below the default maximum of 8000 rpm, so a test can set mRpm on either side of
    // it.
    float GetPerfectShiftEnd() const override { return 6000.0f; }
    bool IsPowersliding() const override { return mPowersliding; }
    int PowerslideChainingTimes() const override { return mChain; }
    NitroExitReason GetNitroExitReason() const override { return mNitroExit; }
    float GetMaxNOSBottle() const override { return 2.0f; }
    float GetPowerslideNOSCapacity(int bar) const override { return Bar(bar).fill; }
    bool IsPowerslideNOSEngaged(int bar) const override { return Bar(bar).engaged; }
    // Either bar is enough, unlike the overload above, which asks about one.
    bool IsPowerslideNOSEngaged() const override { return mNos[0].engaged || mNos[1].engaged; }
    bool IsPowerslideNOSLocked() const override { return mSecondBarLocked; }
    bool IsBoostBarAvailable(int bar) const override { return Bar(bar).available; }
    // Gives 0, 1 or 2; both bars are available by default, so a new car answers 2.
    int GetNbBoostBarAvailable() const override { return (mNos[0].available ? 1 : 0) + (mNos[1].available ? 1 : 0); }
    bool GetIsTargeted() override { return mTargeted; }
    bool IsVehicleOnGround() override { return !mAirborne; }
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    IRigidBody* GetRigidBody() override { return &mBody; }
    const IRigidBody* GetRigidBody() const override { return &mBody; }

    struct NosBar {
        float fill = 0.0f;
        bool engaged = false;
        bool available = true;
    };
    // Only the lowest bit is used, which keeps the index inside the two bars: 0 and 2 give the
    // first, 1 and 3 the second.
    const NosBar& Bar(int bar) const { return mNos[bar & 1]; }
    // The AI, police and body interfaces, as parts of the car.
    struct Driver : Stubs::StubVehicleAI {
        explicit Driver(Car* car) : StubVehicleAI(car), mCar(car) {}
        bool IsFacingWrongWay() const override { return mCar->mWrongWay; }
        Car* mCar;
    };
    // The heat is kept in this part and not in the car, so a test sets it through mPolice.
    struct Heat : Stubs::StubPerpetrator {
        explicit Heat(Car* car) : StubPerpetrator(car) {}
        float GetHeat() const override { return mHeat; }
        float mHeat = 0.0f;
    };
    struct Body : Stubs::StubRigidBody {
        explicit Body(Car* car) : StubRigidBody(car), mCar(car) {}
        void GetForwardVector(UMath::Vector3& out) const override { out = mCar->mForward; }
        // Returns the same field as the car's own GetPosition, so the two cannot disagree.
        const UMath::Vector3& GetPosition() const override { return mCar->mPosition; }
        Car* mCar;
    };

    IPlayer* mPlayer = nullptr;
    float mSpeed = 0.0f;
    float mRpm = 0.0f;
    int mStaging = 0;
    char mForceStop = 0;
    bool mBlocked = false;
    GearID mGear = G_FIRST;
    GearID mTopGear = G_SIXTH;
    bool mPowersliding = false;
    float mMaxRpm = 8000.0f;
    bool mDrafting = false;
    float mPowerslideDeccel = 0.0f;
    NosBar mNos[2];
    bool mSecondBarLocked = false;
    bool mWrongWay = false;
    bool mTargeted = false;
    bool mAirborne = false;
    int mChain = 0;
    NitroExitReason mNitroExit = kNitroExitReason_Normal;
    UMath::Vector3 mPosition{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mForward{0.0f, 0.0f, 1.0f};  // simulation axes: ahead along z
    // Must stay declared before mArcade, whose constructor takes it: members are built in the
    // order of declaration.
    Attrib::Gen::pvehicle mAttributes;
    GArcadeStatus mArcade;
    Driver mDriver;
    Heat mPolice;
    Body mBody;
    // Declared last, so it is destroyed first, while the rest of the car still exists.
    std::unique_ptr<RaceEngine> mRaceEngine;  // none unless given
};

// A local player for one car. Its index serves as both settings index and controller port. The car
// is not owned and must outlive the player.
struct Player : UCOM::Object, Stubs::StubPlayer {
    Player(int index, Car& car) : UCOM::Object(1), StubPlayer(this), mIndex(index), mCar(&car)
    {
        AddToList(PLAYER_ALL);
        AddToList(PLAYER_LOCAL);
        // Completes the link back, after which the car reports itself as player-driven.
        car.mPlayer = this;
    }
    ISimable* GetSimable() const override { return mCar; }
    bool IsLocal() const override { return true; }
    int GetSettingsIndex() const override { return mIndex; }
    PlayerSettings* GetSettings() const override { return mSettings; }
    int GetControllerPort() const override { return mIndex; }
    IHud* GetHud() const override { return mHud; }
    int mIndex;
    Car* mCar;
    PlayerSettings* mSettings = nullptr;
    IHud* mHud = nullptr;
};

// `players` local players' cars, racers 0 up, then AI cars to `racers`.
class Race {
public:
    // With 2 players and 4 racers, cars 0 and 1 get players and cars 2 and 3 are AI. Players
    // beyond the number of racers are not made.
    explicit Race(int players, int racers)
    {
        mSavedFE = FEManager::mInstance;
        // The instance has to be in place before the next line, which reaches the manager through
        // it.
        FEManager::mInstance = &mFE;
        FEManager::mInstance->InitUserProfiles();
        if (!GRaceDatabase::Exists()) {
            GRaceDatabase::Init();
            // Remembered so that the destructor shuts down only a database made here and leaves
            // one that was already running.
            mMadeDatabase = true;
        }
        GRaceStatus::Init();
        for (int i = 0; i < racers; ++i) {
            mCars.push_back(std::make_unique<Car>());
            // The player comes before the car is entered, so the race status already sees a
            // player's car when it is added.
            if (i < players) mPlayers.push_back(std::make_unique<Player>(i, *mCars.back()));
            GRaceStatus::fObj->AddSimablePlayer(mCars.back().get());
        }
    }
    ~Race()
    {
        // The status goes first, while the cars entered in it still exist. Players follow before
        // the cars they point to, and the earlier manager is put back last.
        GRaceStatus::Shutdown();
        mPlayers.clear();
        mCars.clear();
        if (mMadeDatabase) GRaceDatabase::Shutdown();
        FEManager::mInstance = mSavedFE;
    }
    Race(const Race&) = delete;
    Race& operator=(const Race&) = delete;

    // The index is not checked: it must be from 0 to one less than the number of racers.
    Car& CarOf(int racer) { return *mCars[static_cast<size_t>(racer)]; }
    // Valid only for cars that got a player; an AI car's index is out of range here.
    Player& PlayerOf(int player) { return *mPlayers[static_cast<size_t>(player)]; }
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
