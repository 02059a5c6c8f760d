// Tests of the suspension base: the step snapshot, sleeping, the centre of
// gravity, Ackermann steering, compression and ride height, the grip and
// traction scales, the common step's early returns and the 0-to-100 stopwatch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "SuspensionFixture.h"
#include "devlink/ScreenPrintf.h"
#include "support/KeyboardBindings.h"
#include "support/ScreenPrintfLines.h"
#include "platform/input/KeyboardManager.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"
#include "support/ThrowingAsserts.h"

namespace {

using namespace SuspensionFixture;

// Drives one test car's suspension a method at a time and compares the results with values worked
// out by hand. SetUp builds the car and Refresh looks up the parts the tests poke at. A typical
// test sets the driver's controls, moves the body, takes a Snapshot and passes it to the method
// under test. Controls and motion must be set before the Snapshot, because the state is a copy
// filled at that moment.
class SuspensionBaseTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mCar = Make();
        ASSERT_NE(mCar, nullptr);
        Refresh();
    }
    // Run again after anything that may change the car's parts, as the driver class test does. The
    // driver and engine may come back null here, so tests that use them assert them first.
    void Refresh()
    {
        mSusp = SuspensionOf(*mCar);
        ASSERT_NE(mSusp, nullptr);
        mDriver = Find<TestDriver>(*mCar, BEHAVIOR_MECHANIC_AI);
        mEngine = Find<TestEngine>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
        mBody = mCar->GetRigidBody();
        ASSERT_NE(mBody, nullptr);
    }
    // The body moving with v and spinning with w (world axes; the car faces +z).
    void Move(const UMath::Vector3& v, const UMath::Vector3& w = {0.0f, 0.0f, 0.0f})
    {
        mBody->SetLinearVelocity(v);
        mBody->SetAngularVelocity(w);
    }
    // Not a pure read: ComputeState also stores the yaw rate in mPrevAngularVel. The braces zero
    // the state first, so a field the call leaves alone reads as zero.
    Suspension::State Snapshot(float dt = 1.0f / 60.0f)
    {
        Suspension::State s{};
        mSusp->ComputeState(dt, s);
        return s;
    }

    PVehicle* mCar = nullptr;
    TestSuspension* mSusp = nullptr;
    TestDriver* mDriver = nullptr;
    TestEngine* mEngine = nullptr;
    IRigidBody* mBody = nullptr;
};

TEST_F(SuspensionBaseTest, SlipAngleIsZeroBelowWalkingPaceEvenSliding)
{
    // Slip is in turns, so equal forward and sideways speeds give 45 degrees, or 0.125. Without
    // the cut-off the first case would give about 0.22 and the backwards one half a turn.
    const struct {
        UMath::Vector3 v;
        float slip;  // turns
    } cases[] = {
        {{5.0f, 0.0f, 0.9f}, 0.0f},    // sliding sideways, barely forward
        {{0.0f, 0.0f, -5.0f}, 0.0f},   // backwards
        {{10.0f, 0.0f, 10.0f}, 0.125f},
        {{-10.0f, 0.0f, 10.0f}, -0.125f},
        {{0.0f, 0.0f, 20.0f}, 0.0f},
    };
    for (const auto& c : cases) {
        Move(c.v);
        EXPECT_NEAR(Snapshot().slipangle, c.slip, 1e-4f) << c.v.x << "," << c.v.z;
    }
}

TEST_F(SuspensionBaseTest, SnapshotTakesControlsPeersAndOnlyRealWheelsBlownTyres)
{
    ASSERT_NE(mDriver, nullptr);
    ASSERT_NE(mEngine, nullptr);
    // Out of range on purpose: gas 2 must come back as 1, brake -1 as 0 and steering -3 as -1.
    mDriver->mGas = 2.0f;
    mDriver->mBrake = -1.0f;
    mDriver->mSteering = -3.0f;
    mDriver->mOverSteer = 0.5f;
    mEngine->mBlown[1] = true;
    mEngine->mBlown[5] = true;  // no such wheel
    Move({0.0f, 0.0f, 3.0f}, {0.0f, 0.4f, 0.0f});
    const Suspension::State s = Snapshot(0.02f);
    EXPECT_EQ(s.gas_input, 1.0f);
    EXPECT_EQ(s.brake_input, 0.0f);
    EXPECT_EQ(s.steer_input, -1.0f);
    EXPECT_EQ(s.raw_steer_input, -1.0f);
    EXPECT_EQ(s.over_steer_input, 0.5f);
    // The two boosts differ from the neutral 1.0 of a car without an engine, which shows that they
    // were really read.
    EXPECT_EQ(s.nos_boost, 1.5f);
    EXPECT_EQ(s.powerslidenos_boost, 1.25f);
    EXPECT_EQ(s.gear, G_THIRD);
    EXPECT_EQ(s.shift_boost, 1.0f);
    // One bit per blown wheel: wheel 1 gives 2. Counting the flag at index 5 as well would give
    // 34.
    EXPECT_EQ(s.blown_tires, 1 << 1);
    EXPECT_FLOAT_EQ(s.speed, 3.0f);
    EXPECT_FLOAT_EQ(s.local_vel.z, 3.0f);
    EXPECT_EQ(s.ground_effect, 1.0f);
    EXPECT_EQ(s.time, 0.02f);
    EXPECT_EQ(s.driver_class, DRIVER_HUMAN);
    EXPECT_FLOAT_EQ(mSusp->mPrevAngularVel, 0.4f);
    EXPECT_EQ(s.flags, 0);
}

TEST_F(SuspensionBaseTest, WithoutEngineOrGearboxTheFactorsAreNeutral)
{
    PVehicle* bare = Make("test_bare");
    ASSERT_NE(bare, nullptr);
    TestSuspension* susp = SuspensionOf(*bare);
    ASSERT_NE(susp, nullptr);
    Suspension::State s{};
    susp->ComputeState(0.1f, s);
    EXPECT_EQ(s.gear, G_NEUTRAL);
    EXPECT_EQ(s.nos_boost, 1.0f);
    EXPECT_EQ(s.powerslidenos_boost, 1.0f);
    EXPECT_EQ(s.blown_tires, 0);
}

TEST_F(SuspensionBaseTest, SleepParksCreepsOrLeavesTheCar)
{
    ASSERT_NE(mDriver, nullptr);
    // Parked: slow, braking, no gas, all four wheels down.
    mDriver->mBrake = 1.0f;
    // The new speed is 0.2 - 0.2 x (1 - 0.2) = 0.04, so the slower the car, the harder it is
    // damped. DoSleep returns 1 for parked, 2 for creeping and 0 when it leaves the car alone.
    Move({0.0f, 0.0f, 0.2f});
    EXPECT_EQ(mSusp->DoSleep(Snapshot()), 1);
    EXPECT_NEAR(mBody->GetLinearVelocity().z, 0.04f, 1e-6f) << "damped by 1 - speed";
    EXPECT_EQ(mSusp->mWheelSpin[3], 0.0f);

    // Creeping: no brake; the sideways slide and the sideways force bleed
    // off by the speed, and the other forces on the car stay as they were.
    mDriver->mBrake = 0.0f;
    // At 0.6 m/s the sideways speed is scaled by 0.6 to 0.36, and the 1000 sideways force by the
    // same factor to 600.
    Move({0.6f, 0.0f, 0.0f});
    const ICollisionBody* forces = dynamic_cast<const ICollisionBody*>(mBody);
    ASSERT_NE(forces, nullptr);
    // The body may already carry a force, so the checks below compare the change and not the
    // total.
    const UMath::Vector3 before = forces->GetForce();
    mBody->ResolveForce({1000.0f, -2000.0f, -3000.0f});
    EXPECT_EQ(mSusp->DoSleep(Snapshot()), 2);
    EXPECT_NEAR(mBody->GetLinearVelocity().x, 0.36f, 1e-5f);
    EXPECT_NEAR(forces->GetForce().x - before.x, 600.0f, 0.1f);
    EXPECT_NEAR(forces->GetForce().y - before.y, -2000.0f, 0.1f);
    EXPECT_NEAR(forces->GetForce().z - before.z, -3000.0f, 0.1f);

    // Staging: never, whatever the speed.
    mDriver->mBrake = 1.0f;
    Move({0.0f, 0.0f, 0.2f});
    // Same brake and speed as the parked case, so only the staging flag can turn the result from 1
    // to 0.
    Suspension::State staging = Snapshot();
    staging.flags |= Suspension::State::IS_STAGING;
    EXPECT_EQ(mSusp->DoSleep(staging), 0);

    // Moving, or on the gas: neither.
    Move({0.0f, 0.0f, 2.0f});
    EXPECT_EQ(mSusp->DoSleep(Snapshot()), 0);
    // The brake is still fully on and the speed is back at 0.2, which leaves the gas as the one
    // reason not to sleep.
    mDriver->mGas = 0.5f;
    Move({0.0f, 0.0f, 0.2f});
    EXPECT_EQ(mSusp->DoSleep(Snapshot()), 0);
}

TEST_F(SuspensionBaseTest, CentreOfGravityFollowsBiasAxleAndRideHeight)
{
    ICollisionBody* body = nullptr;
    ASSERT_TRUE(static_cast<ISimable*>(mCar)->QueryInterface(&body));
    const float half = mBody->GetDimension().y;
    // 75 % on the front: z = FRONT_AXLE - 0.25 x WHEEL_BASE.
    mSusp->SetCOG(25.0f, 0.0f);
    // A bias of 25 leaves 0.5 - 0.25 of the weight on the rear, so the centre lies a quarter of
    // the wheelbase behind the front axle: 1.3 - 0.65 = 0.65.
    EXPECT_NEAR(body->GetCenterOfGravity().z, 1.3f - 0.25f * 2.6f, 1e-5f);
    EXPECT_NEAR(body->GetCenterOfGravity().y, 0.0254f * 8.0f - (half + 0.0254f * 4.0f), 1e-5f);
    EXPECT_EQ(body->GetCenterOfGravity().x, 0.0f);
    // Extra ride height lowers it.
    mSusp->SetCOG(25.0f, 2.0f);
    // Heights are in inches times 0.0254, so two more inches of ride height lower the centre by
    // 0.0508 m.
    EXPECT_NEAR(body->GetCenterOfGravity().y, 0.0254f * 8.0f - (half + 0.0254f * 6.0f), 1e-5f);
    // Airborne: an even balance, whatever the bias.
    mSusp->mOnGround = 0;
    mSusp->SetCOG(25.0f, 0.0f);
    // The bias passed is still 25, yet the rear share is 0.5, which puts the centre at 1.3 - 1.3 =
    // 0.
    EXPECT_NEAR(body->GetCenterOfGravity().z, 1.3f - 0.5f * 2.6f, 1e-5f);
}

TEST_F(SuspensionBaseTest, AckermannTurnsTheInsideWheelMore)
{
    const Suspension::State s = Snapshot();
    UMath::Vector4 left, right;
    mSusp->ComputeAckerman(0.0f, s, &left, &right);
    // Each result holds the wheel's direction in x and z and its steering angle in radians in w.
    for (const UMath::Vector4& w : {left, right}) {
        EXPECT_EQ(w.w, 0.0f);
        EXPECT_NEAR(w.z, 1.0f, 1e-6f);
        EXPECT_NEAR(w.x, 0.0f, 1e-6f);
    }
    // 0.05 turns to the right: the right wheel is inside.
    mSusp->ComputeAckerman(0.05f, s, &left, &right);
    // 0.05 turns is 0.314 radians for the inside wheel. The outside one gets 0.817 / 3.103, about
    // 0.263.
    const float inside = 0.05f * 6.2831855f;
    const float outside = 2.6f * inside / (1.6f * inside + 2.6f);
    EXPECT_NEAR(right.w, inside, 1e-5f);
    EXPECT_NEAR(left.w, outside, 1e-5f);
    EXPECT_NEAR(left.x, std::sin(outside), 1e-5f);
    // 0.6 turns is -0.4 turns: a left turn, left wheel inside.
    UMath::Vector4 left2, right2;
    mSusp->ComputeAckerman(0.6f, s, &left, &right);
    mSusp->ComputeAckerman(-0.4f, s, &left2, &right2);
    EXPECT_NEAR(left.w, left2.w, 1e-5f);
    EXPECT_NEAR(right.w, right2.w, 1e-5f);
    // Left turns have negative angles, so the wheel that turns more has the smaller number.
    EXPECT_LT(left.w, right.w);
    EXPECT_LT(left.w, 0.0f);
}

TEST_F(SuspensionBaseTest, CompressionGuessAndRideHeightReadTheSprings)
{
    EXPECT_EQ(mSusp->GuessCompression(0, 0.0f), 0.0f);
    EXPECT_EQ(mSusp->GuessCompression(2, 500.0f), 0.0f);
    // The load is shared by four wheels: 250 over a spring rate of about 70051 gives roughly
    // 0.0036. Zero or positive forces, as above, give no compression.
    EXPECT_NEAR(mSusp->GuessCompression(3, -1000.0f), 250.0f / (400.0f * 12.0f * 14.5939f), 1e-7f);
    EXPECT_NEAR(mSusp->GetRideHeight(3), 0.1016f, 1e-6f);
}

TEST_F(SuspensionBaseTest, RoadFlagsCountOnlyWhenNewlyEntered)
{
    // A flag counts only if it is in the current road flags and absent from those of the step
    // before.
    const unsigned int easyLeft = 0x00800000;
    // Entering a flagged segment, then a second step on it.
    mSusp->mLastRoadFlags = 0;
    mSusp->mRoadFlags = easyLeft;
    EXPECT_TRUE(mSusp->HasRoadFlagSet(easyLeft));
    mSusp->mLastRoadFlags = mSusp->mRoadFlags;
    EXPECT_FALSE(mSusp->HasRoadFlagSet(easyLeft));
}

TEST_F(SuspensionBaseTest, GripTractionAndSlipScalesBySpeedGearAndStyle)
{
    // Max slip climbs from 0.5 at 10 m/s to 1.5 at 71 m/s and is held at both ends; 20 m/s gives
    // 0.5 + 10 / 61, about 0.66. Reverse gives 1.5 and a traction of 2 at either speed tried, and
    // the drag style replaces the grip curve with 3.
    const struct {
        float speed;
        GearID gear;
        DriverStyle style;
        float traction, grip, maxSlip;
    } cases[] = {
        {0.0f, G_FIRST, STYLE_RACING, 1.1f * 0.909f, 1.2f * 0.833f, 0.5f},
        {37.99755f, G_THIRD, STYLE_RACING, 1.1f, 1.2f, 0.5f + (37.99755f - 10.0f) / 61.0f},
        {71.0f, G_FIFTH, STYLE_RACING, 1.1f, 1.2f, 1.5f},
        // 5 m/s is 1.18 of the nine steps of the grip table.
        {5.0f, G_REVERSE, STYLE_RACING, 2.0f, 1.2f * (0.958f + (1.008f - 0.958f) * (9.0f * 5.0f / 37.99755f - 1.0f)), 1.5f},
        {20.0f, G_SECOND, STYLE_DRAG, 1.1f, 3.0f, 0.5f + 10.0f / 61.0f},
        {20.0f, G_REVERSE, STYLE_DRAG, 2.0f, 3.0f, 1.5f},
    };
    for (const auto& c : cases) {
        // Filled by hand, so that speed, gear and style can be combined freely without driving the
        // car there.
        Suspension::State s{};
        s.speed = c.speed;
        s.gear = static_cast<short>(c.gear);
        s.driver_style = static_cast<short>(c.style);
        EXPECT_NEAR(mSusp->ComputeTractionScale(s), c.traction, 1e-5f) << c.speed << " " << c.gear;
        EXPECT_NEAR(mSusp->ComputeLateralGripScale(s), c.grip, 1e-4f) << c.speed << " " << c.gear;
        EXPECT_NEAR(mSusp->ComputeMaxSlip(s), c.maxSlip, 1e-5f) << c.speed << " " << c.gear;
    }
}

TEST_F(SuspensionBaseTest, TrafficRunsNoneOfTheStepAndCopsStopBeforeCollisions)
{
    // Without a road under the car the track direction is cleared, so the
    // step's end shows in the rumble it hands out and clears.
    const struct {
        DriverClass driver;
        bool snapshot, stepEnd;
    } cases[] = {
        {DRIVER_HUMAN, true, true},
        {DRIVER_TRAFFIC, false, false},
        {DRIVER_COP, true, false},
    };
    for (const auto& c : cases) {
        mCar->SetDriverClass(c.driver);
        Refresh();
        // Two markers tell how far the step got. The snapshot overwrites the zero with the yaw
        // rate of 0.5 set below, and the step's end clears the rumble. A cop's car shows the first
        // but not the second.
        mSusp->mPrevAngularVel = 0.0f;
        mSusp->mInstantRumble = 0.5f;
        Move({0.0f, 0.0f, 10.0f}, {0.0f, 0.5f, 0.0f});
        mSusp->OnTaskSimulate(0.1f);
        EXPECT_EQ(mSusp->mPrevAngularVel != 0.0f, c.snapshot) << c.driver;
        EXPECT_EQ(mSusp->mInstantRumble == 0.0f, c.stepEnd) << c.driver;
    }
}

// Matches the start of each line only, so text after the given prefix does not matter.
int CountLines(const char* start)
{
    int n = 0;
    for (int i = 0; i < ShownScreenLineCount(); ++i)
        if (std::strncmp(ShownScreenLineAt(i).text.c_str(), start, std::strlen(start)) == 0) ++n;
    return n;
}

TEST_F(SuspensionBaseTest, ZeroToHundredPrintsOncePerRunUp)
{
    ClearScreenPrintf();
    Suspension::State s{};
    s.time = 1.0f;
    // Each call adds one second. 100 mph is about 44.7 m/s, so the third speed stops the clock at
    // 3.000, and the two later ones, still above it, must not print again.
    for (float speed : {5.0f, 30.0f, 45.0f, 50.0f, 48.0f}) {
        s.speed = speed;
        mSusp->UpdateZeroToHundredMphTime(s);
    }
    EXPECT_EQ(CountLines("Time from 0-100 mph =    3.000 seconds"), 1);
    s.speed = 0.0f;
    mSusp->UpdateZeroToHundredMphTime(s);
    EXPECT_EQ(CountLines("Resetted 0-100mph timer"), 1);
    mSusp->UpdateZeroToHundredMphTime(s);  // standing: nothing more
    EXPECT_EQ(CountLines("Resetted 0-100mph timer"), 1);
    // The standstill re-armed the stopwatch, and the count starts from zero: two steps give 2.000,
    // not a sum with the first run.
    for (float speed : {20.0f, 50.0f}) {
        s.speed = speed;
        mSusp->UpdateZeroToHundredMphTime(s);
    }
    EXPECT_EQ(CountLines("Time from 0-100 mph =    2.000 seconds"), 1);
    ClearScreenPrintf();
}

TEST_F(SuspensionBaseTest, BrokenTuningAndBadErrorTextsHalt)
{
    PVehicle* nobase = Make("test_nobase");
    ASSERT_NE(nobase, nullptr);
    TestSuspension* broken = SuspensionOf(*nobase);
    ASSERT_NE(broken, nullptr);
    // While this object lives, a failed assertion throws AssertionThrown, which lets the test
    // catch the halt and read its text.
    ThrowingAsserts guard;
    UMath::Vector4 left, right;
    try {
        // The state comes from the healthy car, so the missing wheelbase of the broken one is what
        // trips the assertion.
        broken->ComputeAckerman(0.1f, Snapshot(), &left, &right);
        FAIL() << "no halt";
    } catch (const AssertionThrown& e) {
        EXPECT_NE(std::string(e.what()).find("wheelbase > UMath::Epsilon"), std::string::npos) << e.what();
    }
    // The 250 characters are too long for an error text, and below a zero second argument is
    // refused too. The last call passes valid values and must not throw.
    EXPECT_THROW(mSusp->SetPhysicsError(std::string(250, 'x').c_str(), 1.0f), AssertionThrown);
    EXPECT_THROW(mSusp->SetPhysicsError("fine", 0.0f), AssertionThrown);
    mSusp->SetPhysicsError("fine", 1.0f);
}

// The normal-mode binding of a debug key; null when there is none.
const sKeyboardMapping* Binding(KeyboardManager::eKey key)
{
    return KeyboardBinding(KeyboardManager::eKeyboardMode_Normal, key);
}

TEST_F(SuspensionBaseTest, DebugKeysToggleThePhysicsDebugAndAssists)
{
    const sKeyboardMapping* debug = Binding(KeyboardManager::eKey_P);
    const sKeyboardMapping* assist = Binding(KeyboardManager::eKey_A);
    ASSERT_NE(debug, nullptr);
    ASSERT_NE(assist, nullptr);
    EXPECT_STREQ(debug->desc, "Enable/Disable physics Debug");
    EXPECT_STREQ(assist->desc, "Enable/Disable physics Assist");
    // A second car's registration changed nothing.
    ASSERT_NE(Make("test_plain"), nullptr);
    // Compares the pointers themselves: the key must still lead to the very same entry, not to an
    // equal copy.
    EXPECT_EQ(Binding(KeyboardManager::eKey_P), debug);
    EXPECT_STREQ(Binding(KeyboardManager::eKey_P)->desc, "Enable/Disable physics Debug");

    const bool shown = Tweak_ShowPowerslideInfo;
    // The function flips the setting and returns its new value. It is called twice because these
    // switches are globals, and the second call puts them back for later tests.
    EXPECT_EQ(debug->func(), !shown);
    EXPECT_EQ(Tweak_DebugShowCOG, !shown);
    EXPECT_EQ(debug->func(), shown);
    EXPECT_EQ(Tweak_DebugShowCOG, shown);
    const bool off = Tweak_DisableAssist;
    EXPECT_EQ(assist->func(), !off);
    EXPECT_EQ(assist->func(), off);
}

}  // namespace
