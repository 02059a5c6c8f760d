// Tests of the console controller device over the input host: slots, pad
// scaling and the virtual pointer, double taps, sustained tilt, extensions,
// rumble, controller registration, battery information, collision rumble from
// collision records, and the attached steering wheel (dormant and driving).
#include <gtest/gtest.h>

#include "sim/SimInternal.h"

#include <math.h>

#include "events/SimEventRecords.h"
#include "gameplay/GRaceStatus.h"
#include "host/input/InputHost.h"
#include "host/input/LGFF.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "platform/input/GameDevice.h"
#include "platform/input/GameDeviceScalars.h"
#include "platform/input/IOModule.h"
#include "main/MainServicesRegistration.h"
#include "platform/input/LogitechEZWheelWrapper.h"
#include "platform/input/SteeringWheelDevice.h"
#include "support/DataIdOverride.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

class GameDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OSHostUseVirtualClock(true, OSSecondsToTicks(100));
        RegisterMainServices();  // devices ask the game flow where it is
        InputHostReset();
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
        module.InitializeLowLevelDevices();
    }
    void TearDown() override
    {
        InputHostReset();
        for (InputDevice*& d : module.fDevices) {
            delete d;
            d = nullptr;
        }
        TheGameFlowManager.SetState(GAMEFLOW_STATE_NONE);
        OSHostUseVirtualClock(false);
    }

    // One frame: 10 ms later, the host publishes its states, every device polls.
    void Poll(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            OSHostAdvanceClock(OSMillisecondsToTicks(10));
            Sim::Internal::mTime += 0.01f;  // the simulation clock moves with it
            InputHostBeginFrame(++frame);
            module.PollDevices();
        }
    }
    GameDevice* Dev(int slot) { return static_cast<GameDevice*>(module.GetDevice(slot)); }
    float Value(int slot, int scalar) { return Dev(slot)->fPS2CurrentValues[scalar]; }

    static KPADStatus Remote(u8 type)
    {
        KPADStatus s;
        InputHostNeutralRemote(&s, type);
        return s;
    }
    static PADStatus Pad()
    {
        PADStatus p = {};
        return p;
    }

    IOModule module;
    u32 frame = 0;
};

TEST_F(GameDeviceTest, SlotsFollowTheFixedAssignment)
{
    EXPECT_EQ(module.fNumDevices, 12);
    EXPECT_EQ(module.GetDevice(3), nullptr);
    EXPECT_EQ(module.GetDevice(12), nullptr);
    EXPECT_EQ(module.GetDevice(-1), nullptr);
    EXPECT_EQ(module.fDisconnected, 0xFF7u);
    ASSERT_NE(Dev(0), nullptr);
    EXPECT_TRUE(Dev(0)->mWiiController && Dev(0)->mGCController && Dev(0)->mWheel && Dev(0)->mUpdateControllers);
    for (int s = 1; s <= 2; ++s) {
        EXPECT_TRUE(Dev(s)->mWheel && !Dev(s)->mWiiController && !Dev(s)->mGCController);
        EXPECT_EQ(Dev(s)->fDeviceIndex, s - 1);
    }
    for (int s = 4; s <= 7; ++s) {
        EXPECT_TRUE(Dev(s)->mWiiController && !Dev(s)->mGCController && !Dev(s)->mUpdateControllers);
        EXPECT_EQ(Dev(s)->fDeviceIndex, s - 4);
    }
    for (int s = 8; s <= 11; ++s) {
        EXPECT_TRUE(Dev(s)->mGCController && !Dev(s)->mWiiController);
        EXPECT_EQ(Dev(s)->fDeviceIndex, s - 8);
    }
    EXPECT_EQ(Dev(4)->GetNumDeviceScalar(), 137);
    EXPECT_EQ(Dev(4)->GetDeviceScalar(GDS_RC_A)->fName, UCrc32(stringhash32("RC_A")));
    EXPECT_EQ(Dev(4)->GetDeviceScalar(GDS_W_R_TRIGGER)->fName, UCrc32(stringhash32("W_R_TRIGGER")));
    EXPECT_EQ(GameDevice::Construct(3), nullptr);
    EXPECT_EQ(GameDevice::Construct(12), nullptr);
}

TEST_F(GameDeviceTest, PadSticksAndTriggersAreScaledAndTheDiagonalMovesThePointer)
{
    PADStatus p = Pad();
    p.stickX = 36;
    p.stickY = -72;
    p.substickX = 59;
    p.triggerLeft = 75;
    p.triggerRight = 255;
    p.button = PAD_BUTTON_A;
    InputHostSetPad(1, &p);
    Poll(2);
    ASSERT_TRUE(Dev(9)->IsConnected());
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_LJOY_R), 0.5f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_LJOY_D), 1.0f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_LJOY_U), 0.0f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_RJOY_R), 1.0f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_L), 0.5f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_R), 1.0f);
    EXPECT_FLOAT_EQ(Value(9, GDS_WNGC_A), 1.0f);

    // A diagonal beyond half on both axes snaps to full: 1/30 per poll.
    p = Pad();
    p.stickX = 52;
    p.stickY = 52;
    InputHostSetPad(1, &p);
    Poll();
    const float x0 = Dev(9)->GetPointingPositionX(), y0 = Dev(9)->GetPointingPositionY();
    Poll();
    EXPECT_NEAR(Dev(9)->GetPointingPositionX() - x0, 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(Dev(9)->GetPointingPositionY() - y0, -1.0f / 30.0f, 1e-6f);
}

TEST_F(GameDeviceTest, DoubleTapGivesOnePollAtOneAndHoldingGivesPointFour)
{
    Dev(4)->mDoubleTabThreshold = 0.5f;
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(0, &r);
    Poll(2);
    r.hold = WPAD_BUTTON_A;
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_DOUBLE_A), 0.4f);  // first press: held
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_A), 1.0f);
    r.hold = 0;
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_DOUBLE_A), 0.0f);
    r.hold = WPAD_BUTTON_A;
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_DOUBLE_A), 1.0f);
    Poll();
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_DOUBLE_A), 0.4f);
    // Released and pressed again too late: no double tap.
    r.hold = 0;
    InputHostSetRemote(0, &r);
    Poll();
    OSHostAdvanceClock(OSMillisecondsToTicks(600));
    Sim::Internal::mTime += 0.6f;
    r.hold = WPAD_BUTTON_A;
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_FLOAT_EQ(Value(4, GDS_RC_DOUBLE_A), 0.4f);
}

// A remote held still at 46 degrees: its tilt counter passes 100 on the 101st poll.
TEST_F(GameDeviceTest, SustainedTiltWithNunchukFiresFromTheHundredAndFirstPoll)
{
    KPADStatus r = Remote(WPAD_DEV_FREESTYLE);
    const float a = 46.0f * 3.14159265f / 180.0f;
    r.acc = {sinf(a), -cosf(a), 0.0f};
    InputHostSetRemote(0, &r);
    Poll(100);
    EXPECT_EQ(Value(4, GDS_RC_TILT_L), 0.0f);
    Poll();
    EXPECT_EQ(Value(4, GDS_RC_TILT_L), 1.0f);
    EXPECT_EQ(Value(4, GDS_RC_TILT_R), 0.0f);
    const float b = 40.0f * 3.14159265f / 180.0f;
    r.acc = {sinf(b), -cosf(b), 0.0f};
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_EQ(Value(4, GDS_RC_TILT_L), 0.0f);
}

// The remote's counters follow its own acceleration: no nunchuk is needed.
TEST_F(GameDeviceTest, SustainedTiltWithoutNunchukFiresToo)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    const float a = 50.0f * 3.14159265f / 180.0f;
    r.acc = {0.0f, -cosf(a), -sinf(a)};
    InputHostSetRemote(0, &r);
    Poll(100);
    EXPECT_EQ(Value(4, GDS_RC_TILT_B), 0.0f);
    Poll();
    EXPECT_EQ(Value(4, GDS_RC_TILT_B), 1.0f);
    EXPECT_EQ(Value(4, GDS_RC_TILT_F), 0.0f);
}

TEST_F(GameDeviceTest, ExtensionsGateTheirScalars)
{
    KPADStatus r = Remote(WPAD_DEV_CLASSIC);
    r.hold = WPAD_BUTTON_Z;
    r.ex_status.cl.hold = WPAD_CL_BUTTON_A;
    r.ex_status.cl.ltrigger = 0.25f;
    InputHostSetRemote(0, &r);
    Poll(2);
    for (int i = GDS_NC_L; i <= GDS_NC_GESTURE_DOWN; ++i) EXPECT_EQ(Value(4, i), 0.0f) << i;
    EXPECT_EQ(Value(4, GDS_NGC_A), 1.0f);
    EXPECT_FLOAT_EQ(Value(4, GDS_NGC_L), 0.25f);
    EXPECT_EQ(Dev(4)->GetControllerTypeMask(), CTM_WII_CLASSIC);

    r = Remote(WPAD_DEV_MPLS_CLASSIC);
    r.ex_status.cl.hold = WPAD_CL_BUTTON_A;
    InputHostSetRemote(0, &r);
    Poll();
    for (int i = GDS_NGC_DPAD_L; i <= GDS_NGC_DOUBLE_Y; ++i) EXPECT_EQ(Value(4, i), 0.0f) << i;
    EXPECT_TRUE(Dev(4)->HasMPLSPlugged());

    r = Remote(WPAD_DEV_FREESTYLE);
    r.hold = WPAD_BUTTON_Z;
    r.ex_status.fs.stick = {-0.5f, 0.0f};
    InputHostSetRemote(0, &r);
    Poll();
    EXPECT_EQ(Value(4, GDS_NC_Z), 1.0f);
    EXPECT_FLOAT_EQ(Value(4, GDS_NC_L), 0.5f);
    EXPECT_EQ(Dev(4)->GetControllerTypeMask(), CTM_WII_NUNCHUCK);
}

TEST_F(GameDeviceTest, RumblePulsesOverThreeHundredMsAndContinuousRunningStops)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(1, &r);
    Poll(2);
    GameDevice* d = Dev(5);
    ASSERT_TRUE(d->IsConnected());
    d->mCurrentRumbleTime = 290.0f;  // the next poll starts an interval
    d->Rumble(0.5f, 2000.0f);
    int on = 0;
    for (int i = 0; i < 60; ++i) {
        Poll();
        const bool motor = WPADHostIsMotorOn(1);
        EXPECT_EQ(motor, (i % 30) < 15) << i;
        on += motor;
    }
    EXPECT_EQ(on, 30);

    d->Rumble(1.0f, 20000.0f);
    Poll(999);
    EXPECT_TRUE(WPADHostIsMotorOn(1));
    Poll();  // 10 s of continuous running
    EXPECT_FALSE(d->IsRumbling());
    EXPECT_FLOAT_EQ(d->mRumbleLockoutTime, 4000.0f);
    Poll();
    EXPECT_FALSE(WPADHostIsMotorOn(1));
}

// The pad's motor runs only while the pad rumble option is on; the remote's
// runs either way.
TEST_F(GameDeviceTest, ThePadRumblesOnlyWithItsOptionOn)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(1, &r);
    PADStatus p = Pad();
    InputHostSetPad(0, &p);
    Poll(2);
    for (const int option : {1, 0}) {
        SCOPED_TRACE(option);
        DataIdOverride ids;
        ids.SetInt(DALManager::kGCVibrationOption, option);
        for (int slot : {5, 8}) {
            GameDevice* d = Dev(slot);
            ASSERT_TRUE(d->IsConnected()) << slot;
            d->mCurrentRumbleTime = 290.0f;  // the next poll starts an interval
            d->Rumble(1.0f, 2000.0f);
        }
        Poll();
        EXPECT_TRUE(WPADHostIsMotorOn(1));
        EXPECT_EQ(PADHostIsMotorOn(0), option == 1);
        for (int slot : {5, 8}) Dev(slot)->StopVibration();
        Poll();
    }
}

TEST_F(GameDeviceTest, FifthControllerRefusedInFrontEndAcceptedInRace)
{
    TheGameFlowManager.SetState(GAMEFLOW_STATE_IN_FRONTEND);
    KPADStatus r = Remote(WPAD_DEV_CORE);
    for (int c = 0; c < 4; ++c) InputHostSetRemote(c, &r);
    Poll(2);
    PADStatus p = Pad();
    InputHostSetPad(0, &p);
    Poll(2);
    for (int s = 4; s <= 7; ++s) EXPECT_TRUE(Dev(s)->IsConnected()) << s;
    EXPECT_FALSE(Dev(8)->IsConnected());
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    Poll(2);
    EXPECT_TRUE(Dev(8)->IsConnected());
    EXPECT_EQ(Dev(0)->m_iNumActiveControllers, 5);
}

TEST_F(GameDeviceTest, BalanceBoardOnChannelThreeIsDisconnected)
{
    KPADStatus r = Remote(WPAD_DEV_BALANCE_BOARD);
    InputHostSetRemote(3, &r);
    Poll(2);
    EXPECT_FALSE(Dev(7)->IsConnected());
    EXPECT_EQ(Dev(0)->m_iNumActiveControllers, 0);
}

// Battery information reaches the remote that asked for it, on any channel.
TEST_F(GameDeviceTest, BatteryInformationReachesTheRequestingDevice)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(2, &r);
    InputHostSetBattery(2, 3);
    Poll(3);
    float level = 0.0f;
    ASSERT_TRUE(Dev(6)->GetBatteryLife(&level));
    EXPECT_FLOAT_EQ(level, 0.75f);
    EXPECT_FALSE(Dev(6)->IsBatteryLow());
    EXPECT_FALSE(Dev(2)->GetBatteryLife(&level));  // the wheel slot of the same number asked nothing
}

// A collision rumble keeps its strength and lasts 500 + 500 x strength ms.
TEST_F(GameDeviceTest, CollisionRumbleKeepsStrengthAndDuration)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(0, &r);
    Poll(2);
    GameDevice* d = Dev(4);
    d->CollisionRumble(0.05f);
    EXPECT_FALSE(d->IsRumbling());
    d->CollisionRumble(0.6f);
    EXPECT_TRUE(d->IsRumbling());
    EXPECT_FLOAT_EQ(d->mRumbleStrength, 0.6f);
    EXPECT_FLOAT_EQ(d->mRumbleTime, 800.0f);
    Poll(5);
    EXPECT_TRUE(d->IsRumbling());

    const UMath::Vector3 zero = {0, 0, 0};
    EXPECT_FLOAT_EQ(GameDevice::CollisionStrength(3, 0, 4.0f, 0, zero, zero, false), 1.0f);
    EXPECT_FLOAT_EQ(GameDevice::CollisionStrength(1, 0, 15.0f, 0, zero, zero, false), 0.5f);
    EXPECT_FLOAT_EQ(GameDevice::CollisionStrength(2, 0, 50.0f, 0, zero, zero, false), 0.0f);
    const UMath::Vector3 a = {30, 0, 0}, b = {10, 0, 0};
    EXPECT_FLOAT_EQ(GameDevice::CollisionStrength(1, 0, 1.0f, 0, a, b, true), 0.5f);
    EXPECT_FLOAT_EQ(GameDevice::CollisionStrength(1, 35.0f, 1.0f, 3.0f, a, UMath::Vector3{-10, 0, 0}, true), 0.5f);
}

// Without a wheel object the wheel slots stay silent: nothing is written,
// the library is never called, no slot counts as a wheel.
TEST_F(GameDeviceTest, DormantWheelWritesNothing)
{
    LGFFHostReset();
    LGFFHostAttach(0, true);  // even a wheel on the host stays unseen
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(0, &r);
    Poll(2);
    ASSERT_NE(Dev(0)->GetSecondaryDevice(), nullptr);
    ASSERT_NE(Dev(1)->GetSecondaryDevice(), nullptr);
    EXPECT_EQ(Dev(4)->GetSecondaryDevice(), nullptr);
    EXPECT_EQ(Dev(8)->GetSecondaryDevice(), nullptr);
    for (int slot : {0, 1, 2}) {
        for (int i = GDS_W_DLEFT; i <= GDS_W_R_TRIGGER; ++i) Dev(slot)->fPS2CurrentValues[i] = 7.0f;
    }
    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    Poll(2);
    for (int slot : {0, 1, 2}) {
        EXPECT_FALSE(Dev(slot)->IsWheel());
        EXPECT_FALSE(Dev(slot)->GetSecondaryDevice()->IsConnected());
        for (int i = GDS_W_DLEFT; i <= GDS_W_R_TRIGGER; ++i) EXPECT_EQ(Value(slot, i), 7.0f) << slot << " " << i;
    }
    EXPECT_TRUE(Dev(0)->IsConnected());  // through its remote
    EXPECT_FALSE(Dev(1)->IsConnected());
    EXPECT_EQ(LGFFHostCallCount(), 0);
    EXPECT_FALSE(LGFFHostIsOpen(0));
    LGFFHostReset();
}

// With a wheel object and a wheel on channel 0, slots 0 and 1 read it; in a
// race it silences slot 0's nunchuk.
TEST_F(GameDeviceTest, ConnectedWheelDrivesItsSlots)
{
    LGFFHostReset();
    LGFFHostAttach(0, true);
    LGFFHostSetPosition(0, LGFFPosition{0x0800, 511, 0, 255, 0, 0});  // A, full right, full brake
    LogitechEZWheelWrapper::Wheel wheel;
    SteeringWheelDevice::lgwheels = &wheel;
    LogitechEZWheelWrapper::g_deviceNeedsCreation[0] = 1;
    KPADStatus r = Remote(WPAD_DEV_FREESTYLE);
    r.ex_status.fs.stick.x = -1.0f;
    InputHostSetRemote(0, &r);
    Poll(2);

    for (int slot : {0, 1}) {
        EXPECT_TRUE(Dev(slot)->IsWheel());
        EXPECT_TRUE(Dev(slot)->IsConnected());
        EXPECT_EQ(Value(slot, GDS_W_A), 1.0f);
        EXPECT_EQ(Value(slot, GDS_W_B), 0.0f);
        EXPECT_FLOAT_EQ(Value(slot, GDS_W_RIGHT), 1.0f);
        EXPECT_EQ(Value(slot, GDS_W_L_TRIGGER), 1.0f);
    }
    EXPECT_FALSE(Dev(2)->IsWheel());
    EXPECT_EQ(Value(0, GDS_NC_L), 1.0f);

    TheGameFlowManager.SetState(GAMEFLOW_STATE_RACING);
    Poll();
    EXPECT_EQ(Value(0, GDS_NC_L), 0.0f);
    EXPECT_EQ(Value(0, GDS_W_A), 1.0f);

    // A wheel slot ignores collision rumble.
    Dev(0)->ReportCollision(Sim::Collision::Info{}, true);
    EXPECT_FALSE(Dev(0)->IsRumbling());

    SteeringWheelDevice::lgwheels = nullptr;
    LGFFHostReset();
}

struct Body : UCOM::Object, Stubs::StubSimable {
    Body() : UCOM::Object(2), StubSimable(this) {}
    void GetLinearVelocity(UMath::Vector3& v) const override { v = velocity; }
    UMath::Vector3 velocity = {0, 0, 0};
};
struct Car : Body, Stubs::StubVehicle {
    Car() : StubVehicle(this) {}
    float GetSpeed() const override { return velocity.x; }
};

// The collision rumble from a collision record: objects found by handle,
// strength by collision type and velocity change, none for a wrecked racer.
TEST_F(GameDeviceTest, CollisionRecordRumblesByTypeAndVelocityChange)
{
    KPADStatus r = Remote(WPAD_DEV_CORE);
    InputHostSetRemote(0, &r);
    Poll(2);
    GameDevice* d = Dev(4);
    Car own, other;
    own.velocity = {5, 0, 0};
    auto Hit = [&](unsigned int type, float recordedX, bool withOther, bool isA = true) {
        Sim::Collision::Info info{};
        info.flags = type << 29;
        (isA ? info.objA : info.objB) = own.GetInstanceHandle();
        if (withOther) (isA ? info.objB : info.objA) = other.GetInstanceHandle();
        (isA ? info.objAVel : info.objBVel) = {recordedX, 0, 0};
        d->StopVibration();
        d->ReportCollision(info, isA);
        return d->IsRumbling() ? d->mRumbleStrength : 0.0f;
    };

    EXPECT_FLOAT_EQ(Hit(3, 1.0f, false), 1.0f);          // ground: d = 4 gives full strength
    EXPECT_FLOAT_EQ(Hit(3, 2.0f, false), 2.0f / 3.0f);   // d = 3
    EXPECT_EQ(Hit(3, 4.0f, false), 0.0f);                // d = 1: nothing
    EXPECT_FLOAT_EQ(Hit(1, -10.0f, true), 0.5f);         // object: d = 15
    EXPECT_FLOAT_EQ(Hit(1, -10.0f, true, false), 0.5f);  // the same seen as object B
    EXPECT_EQ(Hit(2, -50.0f, false), 0.0f);              // world hits never rumble
    EXPECT_EQ(Hit(1, -10.0f, false, true), 0.5f);        // no other object: e = 0 but d decides

    // A slow touch between cars going the same way: half the larger recorded speed.
    Sim::Collision::Info pass{};
    pass.flags = 1u << 29;
    pass.objA = own.GetInstanceHandle();
    pass.objAVel = {5, 0, 0};
    pass.objBVel = {30, 0, 0};
    Body wall;
    for (ISimable* b : {static_cast<ISimable*>(&other), static_cast<ISimable*>(&wall)}) {
        pass.objB = b->GetInstanceHandle();
        d->StopVibration();
        d->ReportCollision(pass, true);
        EXPECT_EQ(d->IsRumbling() ? d->mRumbleStrength : 0.0f, b == &other ? 0.5f : 0.0f);
    }

    // No own object: a stale or missing handle.
    Sim::Collision::Info none{};
    none.flags = 3u << 29;
    d->ReportCollision(none, true);
    EXPECT_FALSE(d->IsRumbling());

    // A racer that finished totalled or with a blown engine feels nothing.
    GRaceStatus race;
    race.mRacerCount = 1;
    race.mRacerInfo[0].mIsimable = &own;
    GRaceStatus::fObj = &race;
    race.mRacerInfo[0].mFinishReason = kFinishReason_Totaled;
    EXPECT_EQ(Hit(3, 1.0f, false), 0.0f);
    race.mRacerInfo[0].mFinishReason = kFinishReason_EngineBlown;
    EXPECT_EQ(Hit(3, 1.0f, false), 0.0f);
    race.mRacerInfo[0].mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_FLOAT_EQ(Hit(3, 1.0f, false), 1.0f);
    GRaceStatus::fObj = nullptr;

    // Paused effects mute it.
    d->PauseEffects();
    EXPECT_EQ(Hit(3, 1.0f, false), 0.0f);
    d->ResumeEffects();
}

}  // namespace
