// A small race driven through scripts: the race status and stand-in racer
// cars of the race gameplay tests, a fresh runtime with the game-code
// bindings for each test, local players, and a player's car with the input,
// human-driver and police parts the race flow hands over to the AI.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AITarget.h"
#include "database/DALManager.h"
#include "events/generated/EventClasses.h"
#include "gameplay/RaceStatusFixture.h"
#include "lua/LuaBindery.h"
#include "lua/LuaBoxes.h"
#include "lua/LuaRuntime.h"
#include "sim/interfaces/IHumanAI.h"
#include "support/BinderyFixture.h"

namespace ScriptRace {

// A local player whose car and settings index a test sets.
struct Player : UCOM::Object, Stubs::StubPlayer {
    Player() : UCOM::Object(1), StubPlayer(this) { AddToList(PLAYER_LOCAL); }
    ~Player() override { UnList(); }
    ISimable* GetSimable() const override { return mCar; }
    bool IsLocal() const override { return true; }
    int GetSettingsIndex() const override { return mIndex; }
    ISimable* mCar = nullptr;
    int mIndex = 0;
};

struct StubHumanAI : IHumanAI {
    using IHumanAI::IHumanAI;
    bool IsPlayerSteering() const override { return false; }
    bool IsPlayerInitiatingPowerslide() const override { return false; }
    void ClearInitiatePowerslide() override {}
    void InitiatePowerslideBoost() override {}
    bool GetAiControl() const override { return mAiControl; }
    void SetAiControl(bool on) override { mAiControl = on; }
    void SetWorldMoment(const UMath::Vector3&, float) override {}
    const UMath::Vector3& GetWorldMomentPosition() override { return mMoment; }
    float GetWorldMomentRadius() override { return 0.0f; }
    void ClearWorldMoment() override {}
    bool GetSirenState() const override { return false; }
    bool mAiControl = false;
    UMath::Vector3 mMoment = {0.0f, 0.0f, 0.0f};
};

// A racer car with its own AI driver, an aim and a body facing +z; a
// player's car also takes input, can be driven by the AI and carries heat.
struct Car : RaceTest::RacerCar {
    explicit Car(bool human = false) : RacerCar(human), mTarget(this) {}
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Car*>(this); }
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    void GetForwardVector(UMath::Vector3& out) const override { out = mForward; }
    void SetGoal(const UCrc32& goal) override { mGoal = goal; }
    void Launch() override { ++mLaunches; }
    AITarget mTarget;
    UMath::Vector3 mForward = {0.0f, 0.0f, 1.0f};
    UCrc32 mGoal;
    int mLaunches = 0;
};

struct PlayerCar : Car, Stubs::StubInputPlayer, StubHumanAI, Stubs::StubPerpetrator {
    PlayerCar() : Car(true), StubInputPlayer(this), StubHumanAI(this), StubPerpetrator(this) {}
    void BlockInput(bool block) override { mBlocked = block; }
    bool IsBlocked() const override { return mBlocked; }
    float GetHeat() const override { return mHeat; }
    void SetHeat(float heat) override { mHeat = heat; }
    void SetPursuitLevel(int level) override { mPursuitLevel = level; }
    bool mBlocked = false;
    float mHeat = 3.0f;
    int mPursuitLevel = 2;
};

class Fixture : public RaceTest::RaceStatusTest {
protected:
    void SetUp() override
    {
        RaceStatusTest::SetUp();
        LuaRuntime::Init();
        LuaBindery::Init();
        LuaBindery::Get()->BindToGameCode(L());
        StartRacing(1000.0f, 1000.0f, 1000.0f);
    }
    void TearDown() override
    {
        LuaBindery::Shutdown();
        LuaRuntime::Shutdown();
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        RaceStatusTest::TearDown();
        mOwnCars.clear();
    }
    lua_State* L() const { return LuaRuntimeBase::Get()->mState; }
    void Run(const std::string& text) { ScriptTest::RunScript(L(), text); }
    bool Holds(const std::string& condition) { return ScriptTest::Holds(L(), condition); }
    // The script global `name` boxes the car.
    void SetCar(const char* name, ISimable* car)
    {
        lua_pushstring(L(), name);
        LuaBoxes::PushSimable(L(), car);
        lua_settable(L(), LUA_GLOBALSINDEX);
    }
    std::string AssertionOf(const std::string& text) { return ScriptTest::AssertionOf(L(), text); }
    // A fresh race status of that type for the next case of a table.
    void NewRace(const char* type)
    {
        GRaceStatus::Shutdown();
        GRaceStatus::Init();
        StartRacing(1000.0f, 1000.0f, 1000.0f);
        RaceType(type);
        mOwnCars.clear();
    }
    // The race type by its record name, with the race parameters made afresh.
    void RaceType(const char* name)
    {
        mParms.mRaceTypeName = name;
        Rebind();
    }
    // The first local player's car as racer 0.
    PlayerCar& AddPlayerCar()
    {
        auto car = std::make_unique<PlayerCar>();
        PlayerCar& own = *car;
        own.mPlayer = &mPlayer;
        mPlayer.mCar = &own;
        Race().AddSimablePlayer(&own);
        mOwnCars.push_back(std::move(car));
        return own;
    }
    Car& AddAICar()
    {
        mOwnCars.push_back(std::make_unique<Car>());
        Race().AddSimablePlayer(mOwnCars.back().get());
        return *mOwnCars.back();
    }
    // The pending events of type E, oldest first.
    template <typename E>
    static std::vector<const E*> Events(const char* name)
    {
        std::vector<const E*> out;
        for (const EventSys::Event* e : ScriptTest::PendingEvents())
            if (bStrCmp(e->GetEventName(), name) == 0) out.push_back(static_cast<const E*>(e));
        return out;
    }

    Player mPlayer;
    std::vector<std::unique_ptr<Car>> mOwnCars;
};

}  // namespace ScriptRace
