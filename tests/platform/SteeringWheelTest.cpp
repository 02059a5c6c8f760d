// Steering wheel: the dormant device, the force model, the home-menu stop, the
// screen-dimming reset and the connection drop-out, over the host's simulated wheel.
#include <gtest/gtest.h>

#include <map>

#include "database/PlayerSettings.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceKinds.h"
#include "host/input/LGFF.h"
#include "host/os/OSTime.h"
#include "host/vi/VI.h"
#include "main/MainServicesRegistration.h"
#include "main/TimeManager.h"
#include "platform/input/LogitechEZWheelWrapper.h"
#include "platform/input/SteeringWheelDevice.h"
#include "platform/startup/WiiHomeMenu.h"
#include "sim/interfaces/IGameState.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

using namespace LogitechEZWheelWrapper;

// A car whose speed and ground contact a test sets directly. The number given to UCOM::Object
// matches the count of interface bases, as it does in Player and Game.
struct Car : UCOM::Object, Stubs::StubSimable, Stubs::StubVehicle, Stubs::StubSuspension {
    Car() : UCOM::Object(3), StubSimable(this), StubVehicle(this), StubSuspension(this) {}
    // The velocity lies along one axis with speed as its length, so it agrees with GetSpeed.
    void GetLinearVelocity(UMath::Vector3& v) const override { v = {speed, 0.0f, 0.0f}; }
    float GetSpeed() const override { return speed; }
    // The wheel index is ignored: the car is either wholly on the ground or wholly in the air.
    bool IsWheelOnGround(unsigned int) const override { return onGround; }
    float speed = 0.0f;
    bool onGround = true;
};

struct Player : UCOM::Object, Stubs::StubPlayer {
    Player() : UCOM::Object(1), StubPlayer(this) { AddToList(PLAYER_ALL); }
    // The interface hands out non-const pointers from const methods, hence the casts on the
    // members here and in GetSimable.
    PlayerSettings* GetSettings() const override { return const_cast<PlayerSettings*>(&settings); }
    ISimable* GetSimable() const override { return const_cast<Car*>(&car); }
    PlayerSettings settings;
    Car car;
};

// The running race: the game-state singleton offering the state manager.
struct Game : UCOM::Object, IGameState, Stubs::StubStateManager {
    Game() : UCOM::Object(2), IGameState(this), StubStateManager(this) {}
    bool InChronovel() const override { return false; }
    void RaceReset() override {}
    bool ShouldPauseInput() override { return false; }
};

class SteeringWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Virtual time moves only when a test calls Tick, which makes the time windows of the
        // force model exact.
        OSHostUseVirtualClock(true, OSSecondsToTicks(100));
        RegisterMainServices();  // the wheel reads the game clocks
        // Advances nothing, but loads both game timers with the current virtual time.
        Tick(0);
        LGFFHostReset();
        LGFFHostAttach(0, true);
        LGFFHostSetPosition(0, LGFFPosition{0x0801, -511, 255, 0, 0, 0});  // left and A, full left, full gas
        mPlayer.settings.Rumble = true;
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the delete so that it never refers to a dead wheel.
        // Tests that skip CreateWheel delete a null pointer, which does nothing.
        SteeringWheelDevice::lgwheels = nullptr;
        delete mWheel;
        LGFFHostReset();
        // The drag race test points this at a local object that no longer exists by now.
        GRaceStatus::fObj = nullptr;
        OSHostUseVirtualClock(false);
    }

    // The wheel object with a controller on channel 0.
    void CreateWheel()
    {
        mWheel = new Wheel;
        SteeringWheelDevice::lgwheels = mWheel;
        // The flag makes ReadAll create the controller for channel 0, which Slot depends on.
        g_deviceNeedsCreation[0] = 1;
        mWheel->ReadAll();
        // A fatal failure here returns only from this helper, not from the test that called it.
        ASSERT_NE(mWheel->m_controllerManager.GetController(0), nullptr);
    }

    // The frame loop's clocks after `ms` more milliseconds.
    static void Tick(int ms)
    {
        OSHostAdvanceClock(OSMillisecondsToTicks(ms));
        // Both timers take the same fresh reading; moving the host clock alone would leave them at
        // the old time.
        TimeManager::RealTimer.mOSTime = TimeManager::WorldTimer.mOSTime = OSGetTime();
    }

    // Needs a successful CreateWheel first, because the controller is dereferenced without a
    // check.
    Force& Slot(ForceType type) { return mWheel->m_controllerManager.GetController(0)->m_forceManager.m_force[type]; }
    static long Pct(long p, long lo, long hi, long outLo, long outHi) { return Utils::FromPercentage(p, lo, hi, outLo, outHi); }

    // Takes percentages and converts them to the device range before comparing: saturation from
    // 0..100 to 0..255, coefficients from -100..100 to -255..255. A coefficient of 58 is thus
    // expected as 147.
    void Expect(int saturation, int coefficient, int damper)
    {
        const LGFFConditionParams& spring = Slot(LG_FORCE_SPRING).m_forceEffect.p.condition;
        EXPECT_EQ(spring.saturation, Pct(saturation, 0, 100, 0, 255));
        EXPECT_EQ(spring.coefficientPos, Pct(coefficient, -100, 100, -255, 255));
        EXPECT_EQ(Slot(LG_FORCE_DAMPER).m_forceEffect.p.condition.coefficientPos, Pct(damper, -100, 100, -255, 255));
    }

    Wheel* mWheel = nullptr;
    Player mPlayer;
    Game mGame;
    SteeringWheelDevice mDevice{0};
};

TEST_F(SteeringWheelTest, WithoutAWheelObjectNothingHappens)
{
    float out[SteeringWheelDevice::kNumWheelScalars];
    // A value other than zero tells an untouched array from one that was cleared.
    for (float& f : out) f = 7.0f;
    // The counters are taken before the calls, so the checks at the end show that nothing reached
    // the wheel library or the dimming timer.
    const int calls = LGFFHostCallCount();
    const u32 resets = VIHostDimmingResets();
    mDevice.ReadInput(out);
    mDevice.UpdateForces(&mPlayer);
    SteeringWheelDevice::PollWheels();
    for (float f : out) EXPECT_EQ(f, 7.0f);
    EXPECT_FALSE(mDevice.IsConnected());
    EXPECT_FALSE(SteeringWheelDevice::WheelConnected(0));
    EXPECT_EQ(mDevice.GetSteeringType(), 0);
    EXPECT_EQ(LGFFHostCallCount(), calls);
    EXPECT_EQ(VIHostDimmingResets(), resets);
}

TEST_F(SteeringWheelTest, ReadsButtonsRotationAndPedals)
{
    CreateWheel();
    SteeringWheelDevice::PollWheels();
    float out[SteeringWheelDevice::kNumWheelScalars] = {};
    mDevice.ReadInput(out);
    EXPECT_EQ(out[0], 1.0f);  // left
    EXPECT_EQ(out[4], 1.0f);  // A
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[11], 1.0f);  // full left: 0.8 + 0.2
    EXPECT_EQ(out[12], 0.0f);
    EXPECT_EQ(out[13], 0.0f);
    // The gas byte of 255 scales to 1.0.
    EXPECT_EQ(out[14], 1.0f);
}

TEST_F(SteeringWheelTest, SpringAndDamperFollowSpeed)
{
    CreateWheel();
    mPlayer.car.speed = 0.0f;
    mDevice.UpdateForces(&mPlayer);
    // At a standstill the spring has no saturation and the damper is at its strongest: 1.2 x 78.4
    // = 94.08, cut to 94.
    Expect(0, 58, 94);
    // The constant force is playing, only with no strength.
    EXPECT_EQ(Slot(LG_FORCE_CONSTANT).m_forceEffect.p.constant.magnitude, 0);
    EXPECT_TRUE(Slot(LG_FORCE_CONSTANT).m_isPlaying);

    // Both speeds give the same result, so spring and damper have reached their limits by 20. The
    // damper figure fits 0.2 x 78.4 = 15.68, cut to 15.
    for (float speed : {20.0f, 35.0f}) {
        Tick(1000);
        mPlayer.car.speed = speed;
        mDevice.UpdateForces(&mPlayer);
        Expect(58, 58, 15);
    }
}

TEST_F(SteeringWheelTest, DragRaceHasAFirmSpringAndNoPull)
{
    CreateWheel();
    GRaceStatus race;
    const RaceKinds::Kind drag("drag");
    race.mRaceParms = drag.Parms();
    GRaceStatus::fObj = &race;
    mPlayer.car.speed = 10.0f;
    mDevice.UpdateForces(&mPlayer);
    // The product is 54.88, and truncation leaves 54.
    Expect(86, 86, 54);  // damper (1.2 - 0.5) x 78.4
    EXPECT_FALSE(Slot(LG_FORCE_CONSTANT).m_isPlaying);
}

TEST_F(SteeringWheelTest, OneJoltPerSuddenStopWithinItsWindow)
{
    CreateWheel();
    // Looks the slot up on each call, since the effect may get its ID only during an update.
    auto jolts = [&] { return LGFFHostEffectStarts(Slot(LG_FORCE_FRONTAL_COLLISION).m_effectID); };
    mPlayer.car.speed = 30.0f;
    mDevice.UpdateForces(&mPlayer);
    Tick(1000);
    // Two updates at a steady 30 make that the previous speed, so the next drop is measured from
    // it.
    mDevice.UpdateForces(&mPlayer);
    // An ID of 0xFFFFFFFF marks an effect that has not been created yet, so its starts count as 0
    // without asking the host.
    const int before = Slot(LG_FORCE_FRONTAL_COLLISION).m_effectID == 0xFFFFFFFFu ? 0 : jolts();

    Tick(1000);
    mPlayer.car.speed = 11.0f;  // a drop of 19
    mDevice.UpdateForces(&mPlayer);
    EXPECT_EQ(jolts(), before + 1);
    // A drop of 19 is enough for the full strength.
    EXPECT_EQ(Slot(LG_FORCE_FRONTAL_COLLISION).m_forceEffect.p.periodic.magnitude, 255);

    // Only 100 ms have passed, so the further drop from 11 to 0 must not start another jolt.
    Tick(100);
    mPlayer.car.speed = 0.0f;  // a second drop inside 0.15 s
    mDevice.UpdateForces(&mPlayer);
    EXPECT_EQ(jolts(), before + 1);

    // A full second puts the next update outside the window; inside it the slot could still show
    // the 255 of the first jolt.
    Tick(1000);
    mPlayer.car.speed = 30.0f;  // speeding up again gives a zero-strength jolt
    mDevice.UpdateForces(&mPlayer);
    EXPECT_EQ(Slot(LG_FORCE_FRONTAL_COLLISION).m_forceEffect.p.periodic.magnitude, 0);
}

TEST_F(SteeringWheelTest, AirborneSuspendsForcesUntilLanding)
{
    CreateWheel();
    mDevice.UpdateForces(&mPlayer);
    // The spring has to be playing first, or finding it stopped later would prove nothing.
    ASSERT_TRUE(Slot(LG_FORCE_SPRING).m_isPlaying);
    mPlayer.car.onGround = false;
    Tick(16);
    mDevice.UpdateForces(&mPlayer);
    // The airborne effect plays exactly while the other two are suspended, and one update after
    // landing swaps them back.
    EXPECT_TRUE(mWheel->IsPlaying(0, LG_FORCE_CAR_AIRBORNE));
    EXPECT_FALSE(Slot(LG_FORCE_SPRING).m_isPlaying);
    EXPECT_FALSE(Slot(LG_FORCE_DAMPER).m_isPlaying);
    mPlayer.car.onGround = true;
    Tick(16);
    mDevice.UpdateForces(&mPlayer);
    EXPECT_FALSE(mWheel->IsPlaying(0, LG_FORCE_CAR_AIRBORNE));
    EXPECT_TRUE(Slot(LG_FORCE_SPRING).m_isPlaying);
    EXPECT_TRUE(Slot(LG_FORCE_DAMPER).m_isPlaying);
}

TEST_F(SteeringWheelTest, RumbleOffKeepsOnlyTheCentringSpring)
{
    CreateWheel();
    mDevice.UpdateForces(&mPlayer);
    mPlayer.settings.Rumble = false;
    // No time passes between the two updates: the setting takes effect at the next update, not
    // after a delay.
    mDevice.UpdateForces(&mPlayer);
    EXPECT_FALSE(Slot(LG_FORCE_CONSTANT).m_isPlaying);
    EXPECT_FALSE(Slot(LG_FORCE_DAMPER).m_isPlaying);
    // The spring rises to 86 for both values, the same firm setting as in the drag race and under
    // the home menu.
    Expect(86, 86, 94);  // the damper keeps its last effect, stopped
}

TEST_F(SteeringWheelTest, OpenHomeMenuKeepsOnlyTheCentringSpring)
{
    CreateWheel();
    mPlayer.car.speed = 10.0f;
    mDevice.UpdateForces(&mPlayer);
    // Confirms that the damper really runs on the host, so that the stop checked below is a
    // change.
    ASSERT_TRUE(LGFFHostIsEffectPlaying(Slot(LG_FORCE_DAMPER).m_effectID));
    WiiHomeMenu menu;  // no data files: unavailable, the active flag still counts
    WiiHomeMenu* saved = WiiHomeMenu::mObj;
    // The menu is a local, so the saved pointer is put back right after the one update and before
    // the checks.
    WiiHomeMenu::mObj = &menu;
    menu.mActive = true;
    mDevice.UpdateForces(&mPlayer);
    WiiHomeMenu::mObj = saved;
    // These checks ask the host by effect ID, not the slot's own m_isPlaying flag.
    EXPECT_FALSE(LGFFHostIsEffectPlaying(Slot(LG_FORCE_CONSTANT).m_effectID));
    EXPECT_FALSE(LGFFHostIsEffectPlaying(Slot(LG_FORCE_DAMPER).m_effectID));
    EXPECT_FALSE(LGFFHostIsEffectPlaying(Slot(LG_FORCE_SURFACE_EFFECT).m_effectID));
    EXPECT_TRUE(LGFFHostIsEffectPlaying(Slot(LG_FORCE_SPRING).m_effectID));
    // The damper's parameters still hold the 54 that belongs to speed 10, although the effect is
    // stopped.
    Expect(86, 86, 54);
}

TEST_F(SteeringWheelTest, NewPressOrPedalKeepsTheScreenFromDimming)
{
    CreateWheel();
    float out[SteeringWheelDevice::kNumWheelScalars] = {};
    struct Case {
        u16 button;
        u8 gas, brake;
        bool resets;
    };
    // Each case follows the one before it: a held button is no new press.
    const Case cases[] = {
        {0, 0, 0, false},       {0x0800, 0, 0, true},  {0x0800, 0, 0, false}, {0x0800, 20, 0, false},
        {0x0800, 30, 0, true},  {0, 0, 30, true},      {0x2000, 0, 0, false}, {0x8000, 0, 0, true},
    };
    // The first row releases the buttons and gas set in SetUp, so 0x0800 in the second is a new
    // press. Gas at 20 is too little to count and 30 is enough; brake at 30 counts as well. Button
    // 0x2000 causes no reset, while 0x8000 does.
    for (const Case& c : cases) {
        LGFFHostSetPosition(0, LGFFPosition{c.button, 0, c.gas, c.brake, 0, 0});
        SteeringWheelDevice::PollWheels();
        // Read after the poll, so only a reset made by ReadInput is counted.
        const u32 before = VIHostDimmingResets();
        mDevice.ReadInput(out);
        // The casts make the one-byte pedal values print as numbers instead of characters.
        EXPECT_EQ(VIHostDimmingResets() - before, c.resets ? 1u : 0u) << c.button << " " << int(c.gas) << " " << int(c.brake);
    }
}

TEST_F(SteeringWheelTest, ShortConnectionDropOutStaysConnected)
{
    CreateWheel();
    EXPECT_TRUE(mDevice.IsConnected());
    LGFFHostSetConnected(0, false);
    // An outage of 300 ms is still bridged, while the 500 ms below is too long, so the limit lies
    // between them.
    Tick(300);
    EXPECT_TRUE(mDevice.IsConnected());
    LGFFHostSetConnected(0, true);
    // The link is back before the second outage, which is then judged by its own 500 ms.
    EXPECT_TRUE(mDevice.IsConnected());
    LGFFHostSetConnected(0, false);
    Tick(500);
    EXPECT_FALSE(mDevice.IsConnected());
}

TEST(WheelPercentages, ConversionTruncatesAndClamps)
{
    // 58 lies 158/200 of the way up the input range; 0.79 x 510 - 255 = 147.9, cut to 147.
    EXPECT_EQ(Utils::FromPercentage(58, -100, 100, -255, 255), 147);
    EXPECT_EQ(Utils::FromPercentage(150, 0, 100, 0, 255), 255);
    // Input below the range gives the lower output bound, never a negative strength.
    EXPECT_EQ(Utils::FromPercentage(-20, 0, 100, 0, 255), 0);
    EXPECT_EQ(static_cast<int>(SteeringWheelDevice::ScaledForceParam(150.0f)), 58);
}

}  // namespace
