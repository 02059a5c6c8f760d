// A small race for the racer hooks: a circuit race status whose racers drive
// stand-in cars of a chosen driver class, local players, and the scripts run
// through the real runtime and bindery.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/AITarget.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/RaceStatusFixture.h"
#include "lua/LuaBoxes.h"
#include "sim/interfaces/IResetable.h"
#include "support/BinderyFixture.h"
#include "world/WRoadNav.h"

namespace RacerHooks {

// A racer's car: its driver class, gear, reset and AI target, and a record
// of what it was asked to do.
struct HookCar : RaceTest::RacerCar, Stubs::StubTransmission, IResetable {
    // RacerCar is given true for a remote driver as well as for a human. mArcade and mTarget
    // receive `this` while the car is still being built; its base parts exist by then, as bases
    // come before members.
    explicit HookCar(DriverClass driver)
        : RacerCar(driver == DRIVER_HUMAN || driver == DRIVER_REMOTE), StubTransmission(this), IResetable(this),
          mDriver(driver), mArcade(this, mAttributes), mTarget(this)
    {
    }
    DriverClass GetDriverClass() const override { return mDriver; }
    IRigidBody* GetRigidBody() override { return this; }
    const IRigidBody* GetRigidBody() const override { return this; }
    void GetForwardVector(UMath::Vector3& out) const override { out = mForward; }
    GearID GetGear() const override { return mGear; }
    // Only records: mPosition stays as the test set it, so a placement is checked through
    // mPlacedAt and not by where the car is.
    bool SetVehicleOnGround(const UMath::Vector3& position, const UMath::Vector3& direction) override
    {
        ++mPlacements;
        mPlacedAt = position;
        mPlacedFacing = direction;
        return true;
    }
    void SetStaging(int staging) override { mStagings.push_back(staging); }
    // Changes the speed and logs the call. A test that writes mSpeed directly leaves mSpeedsSet
    // empty, so the log holds just what the hooks asked for.
    void SetSpeed(float speed) override
    {
        mSpeed = speed;
        mSpeedsSet.push_back(speed);
    }
    GArcadeStatus& GetArcadeStatus() override { return mArcade; }
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
    WRoadNav* GetDriveToNav() override { return &mNav; }
    bool HasResetPosition() override { return mHasResetPosition; }
    // Logs the request without moving the car or looking at the reset position.
    bool ResetVehicle(bool manual, float time) override
    {
        mResets.push_back({manual, time});
        return true;
    }
    void SetResetPosition(const UMath::Vector3& position, const UMath::Vector3& direction) override
    {
        mHasResetPosition = true;
        mResetAt = position;
        mResetFacing = direction;
    }
    // Lowers the flag alone; mResetAt and mResetFacing keep their last values.
    void ClearResetPosition() override { mHasResetPosition = false; }

    DriverClass mDriver;
    UMath::Vector3 mForward = {0.0f, 0.0f, 1.0f};
    GearID mGear = G_FIRST;
    int mPlacements = 0;
    UMath::Vector3 mPlacedAt = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mPlacedFacing = {0.0f, 0.0f, 0.0f};
    std::vector<int> mStagings;
    std::vector<float> mSpeedsSet;
    struct Reset {
        bool manual;
        float time;
    };
    std::vector<Reset> mResets;
    bool mHasResetPosition = false;
    UMath::Vector3 mResetAt = {0.0f, 0.0f, 0.0f};
    UMath::Vector3 mResetFacing = {0.0f, 0.0f, 0.0f};
    GArcadeStatus mArcade;
    AITarget mTarget;
    WRoadNav mNav;
};

// A local player driving a car, with a HUD or without.
struct LocalPlayer : UCOM::Object, Stubs::StubPlayer, Stubs::StubHud {
    LocalPlayer(ISimable* car, bool hud) : UCOM::Object(2), StubPlayer(this), StubHud(this), mCar(car), mHasHud(hud)
    {
        // The list is how hooks that look for the local player find this object; a test without
        // AddPlayer has none.
        AddToList(PLAYER_LOCAL);
    }
    ISimable* GetSimable() const override { return mCar; }
    IHud* GetHud() const override { return mHasHud ? const_cast<LocalPlayer*>(this) : nullptr; }
    ISimable* mCar;
    bool mHasHud;
};

class RacerHooksTest : public ScriptTest::BinderyFixture {
protected:
    void SetUp() override
    {
        BinderyFixture::SetUp();
        GRaceStatus::Init();
        mParms.mRaceTypeName = "circuit";
        mParms.mNumLaps = 2;
        Rebind();
    }
    void TearDown() override
    {
        // Tests may have shut the race down already. It goes before the cars it was given through
        // AddSimablePlayer, and the players go before the cars they point to.
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
        mPlayers.clear();
        mCars.clear();
        mParms.Clear();
        BinderyFixture::TearDown();
    }
    GRaceStatus& Race() { return GRaceStatus::Get(); }
    GRacerInfo& Racer(int i) { return Race().mRacerInfo[i]; }
    // The race sees a change to mParms once it is bound again, so call this after editing them.
    void Rebind() { Race().mRaceParms = mParms.Bind(); }

    // A car of that class; it races unless told otherwise, and the script
    // global `name` holds it when one is given.
    HookCar& AddCar(DriverClass driver, const char* name = nullptr, bool racing = true)
    {
        // The cars are held by pointer so that references returned earlier stay valid when the
        // vector grows. Racing cars take racer indices in the order of the calls, which the tests
        // count on.
        mCars.push_back(std::make_unique<HookCar>(driver));
        HookCar& car = *mCars.back();
        if (racing) Race().AddSimablePlayer(&car);
        if (name != nullptr) SetCar(name, &car);
        return car;
    }
    LocalPlayer& AddPlayer(HookCar& car, bool hud = true)
    {
        mPlayers.push_back(std::make_unique<LocalPlayer>(&car, hud));
        // The other half of the link: the player got the car in its constructor.
        car.mPlayer = mPlayers.back().get();
        return *mPlayers.back();
    }
    void SetCar(const char* name, ISimable* car)
    {
        LuaBoxes::PushSimable(L(), car);
        lua_setglobal(L(), name);
    }
    // The script expression's number.
    double Number(const std::string& expression)
    {
        // Goes through the global `value`, which it overwrites. What is not a number reads as 0,
        // and the whole stack is cleared, the caller's values included.
        ScriptTest::RunScript(L(), "value = " + expression);
        lua_getglobal(L(), "value");
        const double value = lua_tonumber(L(), -1);
        lua_settop(L(), 0);
        return value;
    }
    void Run(const std::string& text) { ScriptTest::RunScript(L(), text); }

    RaceSetup::Race mParms;
    std::vector<std::unique_ptr<HookCar>> mCars;
    std::vector<std::unique_ptr<LocalPlayer>> mPlayers;
};

}  // namespace RacerHooks
