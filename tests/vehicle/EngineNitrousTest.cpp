// Tests of the racing engine's nitrous: the drift bars singly and together,
// recharge by race position, bars by damage class, who drains what, drag
// races, the plain bottle, bar compaction, the first bar's rumble and the
// perfect-launch window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EngineFixture.h"
#include "cars/VehicleCustomizations.h"
#include "database/DALManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "platform/input/KeyboardManager.h"
#include "sim/SimEntity.h"
#include "support/PickupSounds.h"

namespace {

using namespace EngineFixture;

// Must equal the default step of the fixture's Run, because the expected drain is worked out from
// it; 60 steps make one second.
constexpr float kStep = 1.0f / 60.0f;

// A local player who may recharge, on controller port 0.
struct TestPlayer : Sim::Entity, Stubs::StubPlayer {
    TestPlayer() : Stubs::StubPlayer(this) {}
    bool CanRechargeNOS() const override { return true; }
    float GetNOSModifier() const override { return 1.0f; }
    PlayerSettings* GetSettings() const override { return mSettings; }
    // Not owned, and null unless a test sets it; the settings must outlive the time the player
    // spends attached to a car.
    PlayerSettings* mSettings = nullptr;
};

// A controller that records the rumble it is asked for.
struct RecordingDevice : InputTestDevice {
    // Port 0, the port TestPlayer stands for. Both overrides only note their arguments, so a test
    // can check how often a rumble was asked for as well as its values.
    RecordingDevice() : InputTestDevice(0) {}
    void StartVibration(float duration) override { vibrations.push_back(duration); }
    void RumbleFadeout(float strength, float duration, float fadeout) override
    {
        fadeouts.push_back({strength, duration, fadeout});
    }
    std::vector<float> vibrations;
    std::vector<std::vector<float>> fadeouts;
};

class EngineNitrousTest : public EngineTest {
protected:
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture, so it is cleared before the
        // fixture goes away, and before the base class deletes the remaining cars.
        GRaceStatus::fObj = nullptr;
        EngineTest::TearDown();
    }
    // Puts the car in a race of count racers at the given position.
    void Race(int position, int count)
    {
        // Only entry 0 is filled in, whatever the count. Call this after MakeEngine, since it
        // takes the car that mCar points to at that moment.
        mRace.mRacerCount = count;
        mRace.mRacerInfo[0].mIsimable = static_cast<ISimable*>(mCar);
        mRace.mRacerInfo[0].mRanking = position;
        GRaceStatus::fObj = &mRace;
    }
    GRaceStatus mRace;
};

// Uses "test_tuned" for its known figures: a bar lasts 4 s, one bar boosts by 1.3 and two by 1.6,
// and both together last 1.5 times as long.
TEST_F(EngineNitrousTest, OneBarOrTwoBarsEngagedGiveTheirBoostAndShareTheDrain)
{
    ProbeEngine* engine = MakeEngine("test_tuned");
    ASSERT_NE(engine, nullptr);
    engine->ChargePowerslideNOS(1.0f);
    EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(0), 1.0f);
    EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(1), 1.0f);
    // A discharge factor of 1 keeps the drain at the record's own rate, which the figures below
    // assume.
    engine->SetPowerslideNOSBoostDischarge(1.0f);

    mDriver->mPowerslideNos = true;
    Run(60);
    // The engine clears the control itself once it has taken the press, yet the bar stays engaged
    // and drains on. This is why the second bar needs a press of its own.
    EXPECT_FALSE(mDriver->mPowerslideNos) << "each press engages one bar";
    EXPECT_EQ(engine->GetNumberOfPowerslideNOSEngaged(), 1);
    EXPECT_FLOAT_EQ(engine->GetNOSBoost(), 1.3f);
    // One second out of four takes a quarter, leaving 0.75 in the first bar and the second
    // untouched.
    EXPECT_NEAR(engine->GetPowerslideNOSCapacity(0), 1.0f - 60.0f * kStep / 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(1), 1.0f);

    mDriver->mPowerslideNos = true;
    Run(72);
    EXPECT_EQ(engine->GetNumberOfPowerslideNOSEngaged(), 2);
    EXPECT_TRUE(engine->IsNOSEngaged());
    EXPECT_FLOAT_EQ(engine->GetNOSBoost(), 1.6f);
    // 4 s x 1.5 for both bars, each draining half: 0.1 each in 72 steps.
    EXPECT_NEAR(engine->GetPowerslideNOSCapacity(0), 0.75f - 0.1f, 1e-4f);
    EXPECT_NEAR(engine->GetPowerslideNOSCapacity(1), 1.0f - 0.1f, 1e-4f);

    // Letting go of the control would not end the boost, so the bars are disengaged explicitly. A
    // boost of 1.0 then means no gain.
    engine->DisengagePowerslideNOS();
    Run(1);
    EXPECT_EQ(engine->GetNumberOfPowerslideNOSEngaged(), 0);
    EXPECT_FLOAT_EQ(engine->GetNOSBoost(), 1.0f);
}

// The nitrous part's options weigh the bottle: each 2-bit field adds or
// takes its share (0.55, 0.30, 0.15); a stock car has none.
TEST_F(EngineNitrousTest, TheNitrousWeightComesFromTheCarsCustomisation)
{
    const struct {
        int options;
        float weight;
    } cases[] = {{0, 0.0f}, {2, 0.55f}, {1 | (2 << 2), -0.25f}, {2 << 4, 0.15f}};
    for (const auto& c : cases) {
        VehicleCustomizations custom;
        custom.InstalledPhysics.Parts[Physics::Upgrades::PUT_NOS] = {0, c.options};
        const UMath::Vector3 heading{0.0f, 0.0f, 1.0f}, spot{0.0f, 0.0f, 0.0f};
        // The customisation has to be in the construction parameters, which MakeEngine has no way
        // to pass, so this car is built through the factory. Its record, "test_upgradable", offers
        // one level of nitrous part to install.
        const VehicleParams params(nullptr, DRIVER_HUMAN, Attrib::StringToKey("test_upgradable"), heading, spot, 0,
                                   &custom);
        auto* car = static_cast<PVehicle*>(UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(
            UCrc32("PVehicle"), Sim::Param::Of(params)));
        ASSERT_NE(car, nullptr);
        ProbeEngine* engine = Find<ProbeEngine>(*car, BEHAVIOR_MECHANIC_ENGINE);
        ASSERT_NE(engine, nullptr);
        EXPECT_NEAR(engine->mNOSWeight, c.weight, 1e-6f) << c.options;
        // This car is not held in mCar. Should an assertion end the test before this line,
        // TearDown still deletes it, because it goes through the whole list of vehicles.
        delete car;
    }
    ProbeEngine* stock = MakeEngine("test_tuned");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->mNOSWeight, 0.0f) << "no customisation";
}

TEST_F(EngineNitrousTest, TheLeaderRechargesSlowerAndTheLastCarFaster)
{
    TestPlayer player;
    float fill[3] = {};
    const int positions[3] = {1, 2, 3};
    // Three cars with the same speed and running time differ only in race position; the middle one
    // is the yardstick for the other two.
    for (int i = 0; i < 3; ++i) {
        ProbeEngine* engine = MakeEngine("test_tuned");
        ASSERT_NE(engine, nullptr);
        mCar->Attach(static_cast<Sim::IEntity*>(&player));
        mCar->SetSpeed(30.0f);
        Race(positions[i], 3);
        Run(30);
        fill[i] = engine->GetPowerslideNOSCapacity(0);
        mCar->Detach(static_cast<Sim::IEntity*>(&player));
        delete mCar;
    }
    // The ratios mean something only if the middle car gained any charge, which also avoids
    // dividing by zero, and if the last car's bar has not filled up, which would cut its gain
    // short.
    ASSERT_GT(fill[1], 0.0f);
    ASSERT_LT(fill[2], 1.0f);
    EXPECT_NEAR(fill[0] / fill[1], 0.75f, 1e-3f);
    EXPECT_NEAR(fill[2] / fill[1], 1.25f, 1e-3f);
}

TEST_F(EngineNitrousTest, DamageDecidesWhichBarsCharge)
{
    // Hit points in the low, medium and high damage classes.
    struct Case {
        int damageClass;
        float hitpoints;
        int bars;
        float second;
    };
    for (const Case& c : {Case{1, 0.6f, 2, 1.0f}, Case{2, 0.4f, 1, 0.0f}, Case{3, 0.1f, 0, 0.0f}}) {
        ProbeEngine* engine = MakeEngine("test_tuned");
        ASSERT_NE(engine, nullptr);
        // Hit points are written directly, and the damage class is asserted next, so a shift in
        // the class limits shows up there and not as a puzzling bar count.
        mCar->GetArcadeStatus().mVehicleDamage.mHitpoints = c.hitpoints;
        ASSERT_EQ(mCar->GetArcadeStatus().mVehicleDamage.GetDamageClass(), c.damageClass);
        EXPECT_EQ(engine->GetNbBoostBarAvailable(), c.bars);
        // A charge of 1.0 fills the bars that the damage leaves available and no others: both, the
        // first alone, or none.
        engine->ChargePowerslideNOS(1.0f);
        EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(0), c.bars > 0 ? 1.0f : 0.0f) << c.damageClass;
        EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(1), c.second) << c.damageClass;
        delete mCar;
    }
}

// Cops keep their drift and warp-speed nitrous; in an event with infinite
// nitrous nothing drains; a drag racer's bars do not fill with speed and it
// has no warp speed.
TEST_F(EngineNitrousTest, WhoDrainsAndWhoRecharges)
{
    struct Case {
        DriverClass driver;
        bool drag;
        bool barsDrain, warpDrains, plainDrains;
    };
    // The race data never grant infinite nitrous, so every race drains it.
    for (const Case& c : {Case{DRIVER_HUMAN, false, true, true, true},
                          Case{DRIVER_COP, false, false, false, true},
                          Case{DRIVER_HUMAN, true, true, false, true}}) {
        ProbeEngine* engine = MakeEngine("test_tuned", c.driver);
        ASSERT_NE(engine, nullptr) << c.driver;
        // The style is set before the first step, so the whole run counts as a drag race.
        if (c.drag) mCar->SetDriverStyle(STYLE_DRAG);
        // The charge is a share of both bars together, so 0.25 puts 0.5 into the first bar, the
        // value the drain check compares with. Half a second at 4 s a bar then leaves 0.375 where
        // it drains.
        engine->ChargePowerslideNOS(0.25f);
        engine->ChargeWarpSpeedNOS(1.0f);
        engine->ChargeNOS(1.0f);
        engine->SetPowerslideNOSBoostDischarge(1.0f);
        mDriver->mPowerslideNos = mDriver->mWarp = mDriver->mNos = true;
        Run(30);
        EXPECT_EQ(engine->GetPowerslideNOSCapacity(0) < 0.5f, c.barsDrain) << c.driver << c.drag;
        EXPECT_EQ(engine->GetWarpSpeedNOSCapacity() < 1.0f, c.warpDrains) << c.driver << c.drag;
        EXPECT_EQ(engine->mNOSCapacity < 1.0f, c.plainDrains) << c.driver << c.drag;
        // A drag racer has no warp speed, so its engagement and boost are checked for the other
        // cases alone.
        if (!c.drag) {
            EXPECT_TRUE(engine->IsWarpSpeedNOSEngaged());
            EXPECT_FLOAT_EQ(engine->GetWarpSpeedNOSBoost(), 2.0f);  // 1 + TORQUE_BOOST of "nos_warpspeed"
        }

        // Released and driven fast, the bars fill again, except in a drag race.
        mDriver->mPowerslideNos = mDriver->mWarp = mDriver->mNos = false;
        // Clearing the control is not enough: a bar once engaged stays so and would go on draining
        // while the test waits for it to refill.
        engine->DisengagePowerslideNOS();
        // Well above the record's minimum recharge speed of 20, so speed is no reason for the bars
        // to stay as they are.
        mCar->SetSpeed(40.0f);
        const float before = engine->GetPowerslideNOSCapacity();
        const float plain = engine->mNOSCapacity;
        Run(30);
        EXPECT_EQ(engine->GetPowerslideNOSCapacity() > before, !c.drag) << c.driver << c.drag;
        EXPECT_FLOAT_EQ(engine->mNOSCapacity, plain) << "the plain bottle never refills by itself";
        delete mCar;
    }
    DALManager::Get().Reset();
}

TEST_F(EngineNitrousTest, CompactionKeepsTheFullestBarFirst)
{
    ProbeEngine* engine = MakeEngine("test_tuned");
    ASSERT_NE(engine, nullptr);
    struct Case {
        float fill[2];
        float engaged0;
        float after[2];
        bool swapped;
    };
    // The bars trade places when the second is fuller, but not while the first is engaged, since
    // that would exchange the bar in use. In the third case 0.3 therefore stays in front of 0.8.
    for (const Case& c : {Case{{0.0f, 0.6f}, 0.0f, {0.6f, 0.0f}, true}, Case{{0.3f, 0.8f}, 0.0f, {0.8f, 0.3f}, true},
                          Case{{0.3f, 0.8f}, 1.0f, {0.3f, 0.8f}, false}, Case{{0.8f, 0.3f}, 0.0f, {0.8f, 0.3f}, false}}) {
        // Fills are written straight into the fields because charging would not leave the first
        // bar emptier than the second.
        engine->mPowerslideNOSCapacities[0] = c.fill[0];
        engine->mPowerslideNOSCapacities[1] = c.fill[1];
        engine->mPowerslideNOSEngaged[0] = c.engaged0;
        engine->mPowerslideNOSEngaged[1] = 0.0f;
        engine->CompactPowerslideNos();
        EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(0), c.after[0]) << c.fill[0] << " " << c.fill[1];
        EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(1), c.after[1]) << c.fill[0] << " " << c.fill[1];
        // One engine serves all four cases and the last two expect false after two swaps, so the
        // flag has to be cleared as well as set.
        EXPECT_EQ(engine->GetPowerslideNOSSwapping(0), c.swapped);
    }
}

TEST_F(EngineNitrousTest, APlayersFirstBarRumblesAndTheTriggerSoundNeedsATenthOfFill)
{
    PickupSounds sounds;
    RecordingDevice device;
    IOModule* io = IOModule::GetIOModule();
    // The input module is shared by the whole process. Its first slot and device count are saved
    // here and put back at the end, because the recording device is a local.
    InputDevice* saved = io->fDevices[0];
    const int savedCount = io->fNumDevices;
    io->fNumDevices = 1;
    io->fDevices[0] = &device;
    PlayerSettings settings;
    settings.Rumble = true;
    TestPlayer player;
    player.mSettings = &settings;

    struct Case {
        float charge;
        unsigned long sound;
    };
    // A sound of 0 means that none was played. The weak charge stays silent but must still rumble,
    // so the rumble checks are the same for both cases.
    for (const Case& c : {Case{0.05f, 0}, Case{0.5f, Attrib::StringHash32("nitro_trigger")}}) {
        ProbeEngine* engine = MakeEngine("test_tuned");
        ASSERT_NE(engine, nullptr);
        mCar->Attach(static_cast<Sim::IEntity*>(&player));
        engine->ChargePowerslideNOS(c.charge);
        sounds.Clear();
        device.fadeouts.clear();
        mDriver->mPowerslideNos = true;
        Run(1);
        EXPECT_EQ(sounds.LastKey(), c.sound) << c.charge;
        ASSERT_EQ(device.fadeouts.size(), 1u);
        EXPECT_EQ(device.fadeouts[0], (std::vector<float>{1.0f, 750.0f, 500.0f}));
        // The plain bottle rumbles when it engages.
        device.vibrations.clear();
        engine->ChargeNOS(1.0f);
        mDriver->mNos = true;
        // Two steps with the control held must give exactly one vibration: the rumble belongs to
        // engaging the bottle, not to each step of using it.
        Run(2);
        EXPECT_EQ(device.vibrations, std::vector<float>{1000.0f});
        mDriver->mNos = false;
        mCar->Detach(static_cast<Sim::IEntity*>(&player));
        delete mCar;
    }
    io->fDevices[0] = saved;
    io->fNumDevices = savedCount;
}

// The more staging nitro the car holds, the lower and narrower the window;
// a car with no staging-nitro maximum gets the full window, not a NaN.
TEST_F(EngineNitrousTest, ThePerfectLaunchWindowFollowsTheStagingNitro)
{
    struct Case {
        const char* car;
        float fill;
        float low, range;
    };
    // test_engine: red line 6500, maximum 0.5, least range factor 0.2, offset 400 rpm.
    for (const Case& c : {Case{"test_tuned", 0.0f, 6000.0f - 812.5f, 1625.0f},
                          Case{"test_tuned", 0.2f, 6000.0f - 0.5f * 0.6f * 975.0f - 160.0f, 975.0f},
                          Case{"test_tuned", 0.5f, 6000.0f - 0.5f * 0.2f * 325.0f - 400.0f, 325.0f},
                          Case{"test_racer", 0.5f, 6000.0f - 812.5f, 1625.0f}}) {
        ProbeEngine* engine = MakeEngine(c.car);
        ASSERT_NE(engine, nullptr);
        // Both bars get the same fill, so their joint level equals the case's figure.
        engine->mPowerslideNOSCapacities[0] = engine->mPowerslideNOSCapacities[1] = c.fill;
        // Starts at a value no window can have, so a range that was left unwritten would be
        // noticed.
        float range = -1.0f;
        const float low = engine->GetPerfectLaunchRange(range);
        EXPECT_NEAR(low, c.low, 0.01f) << c.car << " " << c.fill;
        EXPECT_NEAR(range, c.range, 0.01f) << c.car << " " << c.fill;
        // In second gear there is no launch window: the low end returned is 0 and the range is
        // overwritten with 0 too.
        engine->mGear = G_SECOND;
        EXPECT_FLOAT_EQ(engine->GetPerfectLaunchRange(range), 0.0f);
        EXPECT_FLOAT_EQ(range, 0.0f);
        delete mCar;
    }
}

}  // namespace

namespace {

TEST_F(EngineNitrousTest, TheDeveloperKeyFillsThePlayersBars)
{
    TestPlayer player;
    ProbeEngine* engine = MakeEngine("test_tuned");
    ASSERT_NE(engine, nullptr);
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    // The key must already have a handler in normal mode. Checking this first separates a missing
    // binding from a handler that fails to charge.
    ASSERT_TRUE(KeyboardManager::IsEventSet(KeyboardManager::eKey_B, KeyboardManager::eKeyboardMode_Normal));
    // The mode is set to the one the binding was checked in, so that the trigger below finds its
    // handler.
    KeyboardManager::mCurrentKeyboardMode = KeyboardManager::eKeyboardMode_Normal;
    KeyboardManager::TriggerEvent(KeyboardManager::eKey_B);
    EXPECT_NE(std::strstr(KeyboardManager::mMessage, "Charge boost for players"), nullptr) << KeyboardManager::mMessage;
    // Without an index the capacity covers both bars, so 1.0 means that both are full.
    EXPECT_FLOAT_EQ(engine->GetPowerslideNOSCapacity(), 1.0f);
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
}

}  // namespace
