// Tests of the drift: starting, ending, chaining into the opposite drift, the
// AI's minimum drift time, the rear-traction controller and the AI's odds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SuspensionFixture.h"

namespace {

using namespace SuspensionFixture;

// Steps a car's drift logic by hand: each test builds a suspension state with chosen slip,
// steering and time step, passes it straight to the suspension, then reads the traction mode and
// the shared mPowerslideInfo. Snap makes the state for one step and Sliding puts a suspension in
// mid-drift without the start phase. What one call leaves in mPowerslideInfo feeds the next, so
// the order and number of calls are part of each test. The fixture's car has a player attached;
// tests of AI behaviour make a second car with a racer driver.
class PowerslideTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mCar = Make();
        ASSERT_NE(mCar, nullptr);
        mPlayer = std::make_unique<DrivingPlayer>();
        mCar->Attach(static_cast<Sim::IEntity*>(mPlayer.get()));
        ASSERT_TRUE(mCar->IsPlayer());
        mSusp = SuspensionOf(*mCar);
        // 20 m/s is fast enough for a drift to start; the first test shows that 8 m/s is not.
        mCar->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 20.0f});
    }
    void TearDown() override
    {
        // The car must let go of the player while the player still exists, so this comes before
        // the reset.
        mCar->Detach(static_cast<Sim::IEntity*>(mPlayer.get()));
        mPlayer.reset();
        SuspensionTest::TearDown();
    }
    static Suspension::State Snap(TestSuspension* susp, float slip, float steer, float dt = 0.1f)
    {
        Suspension::State s{};
        // ComputeState goes first because it fills the state from the car; the fields set below
        // would otherwise be overwritten.
        susp->ComputeState(dt, s);
        s.slipangle = slip;
        s.raw_steer_input = s.steer_input = steer;
        s.gas_input = 1.0f;
        return s;
    }
    // A drift under way: powersliding in direction dir at its start.
    static void Sliding(TestSuspension* susp, float dir)
    {
        susp->SetTractionMode(eTractionModePowersliding, eTractionModeNone, 0.0f);
        susp->mPowerslideInfo.InitPowerslide(0.8f, 20.0f);
        // Direction and target are written after InitPowerslide so that these values stand. The
        // target takes the sign of dir: 0.05 of a turn is 18 degrees.
        susp->mPowerslideInfo.dir = dir;
        susp->mPowerslideInfo.targetSlipAngle = dir * 0.05f;
        susp->mPowerslideInfo.curveTagInfo.isInZone = true;
    }

    std::unique_ptr<DrivingPlayer> mPlayer;
    PVehicle* mCar = nullptr;
    TestSuspension* mSusp = nullptr;
};

TEST_F(PowerslideTest, DriftStartedWithoutSteeringEndsOnItsFirstSlidingStep)
{
    // Too slow to start.
    mCar->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 8.0f});
    // The second argument is the trigger, true only on a step that asks for a drift.
    EXPECT_FALSE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.0f), true, false, false, true, 0.0f));
    mCar->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 20.0f});

    EXPECT_TRUE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.0f), true, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModePowerslideInit);
    EXPECT_EQ(mSusp->mPowerslideInfo.dir, 0.0f);
    EXPECT_EQ(mSusp->mPowerslideInfo.targetSlipAngle, 0.0f);
    EXPECT_TRUE(mSusp->IsPowersliding());
    // A zero target is reached at once.
    EXPECT_TRUE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.0f), false, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModePowersliding);
    // With no slip at all the player's drift has nothing to hold it, so the third step ends it.
    EXPECT_FALSE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.0f), false, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
    EXPECT_FALSE(mSusp->IsPowersliding());
    EXPECT_EQ(mSusp->GetPowerslideExitReason(), kPowerslideExitReason_Normal);
}

TEST_F(PowerslideTest, DriftWaitsOneSecondForTheSlipThenGivesUp)
{
    // Steering right starts a drift to the left (+1).
    EXPECT_TRUE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, -0.5f), true, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->mPowerslideInfo.dir, 1.0f);
    // The slip stays at 0.01, short of the target. Counting only calls that return true: the first
    // arms the wait, seven more bring it down to 0.125 s, and the ninth call runs it out and
    // returns false.
    int steps = 0;
    while (mSusp->DoPowerslide(Snap(mSusp, 0.01f, -0.5f, 0.125f), false, false, false, true, 0.0f)) ++steps;
    EXPECT_EQ(steps, 8) << "one step arms the 1 s wait, eight of 0.125 s run it out";
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
}

TEST_F(PowerslideTest, TriggerWhileCounterSteeringQueuesTheOppositeDrift)
{
    Sliding(mSusp, 1.0f);
    // Steering the other way with the trigger: the next drift goes right.
    EXPECT_TRUE(mSusp->DoPowerslide(Snap(mSusp, 0.05f, 0.6f), true, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->mPowerslideInfo.chainingDir, -1.0f);
    EXPECT_GT(mSusp->mPowerslideInfo.smoothStopRate, 0.0f) << "the current drift winds down";
    // The slip falls away; the drift ends but the queued one keeps the car drifting.
    EXPECT_FALSE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.6f), false, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
    // The mode is already normal here, so the mode alone does not tell whether the car is
    // drifting.
    EXPECT_TRUE(mSusp->IsPowersliding());
    // No trigger this time: the queued direction alone starts the new drift, and is then cleared
    // so that it is used once.
    EXPECT_TRUE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.6f), false, false, false, true, 0.0f));
    EXPECT_EQ(mSusp->mPowerslideInfo.dir, -1.0f);
    EXPECT_EQ(mSusp->PowerslideChainingTimes(), 1);
    EXPECT_EQ(mSusp->mPowerslideInfo.chainingDir, 0.0f);
    EXPECT_TRUE(mSusp->IsPowersliding());
}

TEST_F(PowerslideTest, AIHoldsADriftBelowTheStopAngleForAQuarterSecond)
{
    PVehicle* racer = Make("test_coupe", DRIVER_RACER);
    ASSERT_NE(racer, nullptr);
    TestSuspension* ai = SuspensionOf(*racer);
    racer->GetRigidBody()->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 20.0f});
    Sliding(ai, 1.0f);
    // The hold is judged on the time before the step: the third call starts at 0.2 s, under 0.25,
    // and the fourth at 0.3 s, past it.
    int steps = 0;
    while (ai->DoPowerslide(Snap(ai, 0.0f, 0.0f), false, false, false, false, 0.0f)) ++steps;
    EXPECT_EQ(steps, 3) << "0.1, 0.2 and 0.3 s in the drift; the fourth step ends it";

    // The same state on the player's car ends at once, so the hold belongs to the AI.
    Sliding(mSusp, 1.0f);
    EXPECT_FALSE(mSusp->DoPowerslide(Snap(mSusp, 0.0f, 0.0f), false, false, false, true, 0.0f));
}

TEST_F(PowerslideTest, RearTractionControllerGainsAndLimits)
{
    PVehicle* racer = Make("test_coupe", DRIVER_RACER);
    ASSERT_NE(racer, nullptr);
    TestSuspension* ai = SuspensionOf(*racer);
    // Powersliding base traction 0.9: the controller starts from 0.8.
    const struct {
        TestSuspension* susp;
        float p, d;
    } gains[] = {{mSusp, 50.0f, 2.0f}, {ai, 100.0f, 5.0f}};
    for (const auto& g : gains) {
        // Restarts the drift for each car; the two force steps below must then follow each other,
        // as the second uses the first one's error.
        Sliding(g.susp, 1.0f);
        g.susp->DoPowerslideForces(Snap(g.susp, 0.06f, 0.0f));  // error 0.01, no derivative yet
        EXPECT_NEAR(g.susp->mTractionModeVars[1], 0.8f + g.p * 0.01f + 0.1f * 0.01f, 1e-4f);
        g.susp->DoPowerslideForces(Snap(g.susp, 0.07f, 0.0f));  // error 0.02, rising 0.1 a second
        // For the player 0.8 + 1.0 + 0.003 + 0.2 = 2.003, for the AI 0.8 + 2.0 + 0.003 + 0.5 =
        // 3.303, both under the ceiling. The 0.03 is the sum of both errors.
        EXPECT_NEAR(g.susp->mTractionModeVars[1], 0.8f + g.p * 0.02f + 0.1f * 0.03f + g.d * 0.1f, 1e-4f);
    }

    // The floor rises from -0.75 to 0 over 1.5 s; the ceiling is 4.
    const struct {
        float time, slip, expected;
    } limits[] = {{0.0f, -1.0f, -0.75f}, {0.75f, -1.0f, -0.375f}, {1.5f, -1.0f, 0.0f}, {3.0f, -1.0f, 0.0f},
                  {0.0f, 1.0f, 4.0f}};
    // A slip of -1 or 1 is so far from the 0.05 target that the result always lands on a limit.
    // Halfway through the rise, at 0.75 s, the floor is half of -0.75.
    for (const auto& c : limits) {
        Sliding(mSusp, 1.0f);
        mSusp->mPowerslideInfo.time = c.time;
        mSusp->DoPowerslideForces(Snap(mSusp, c.slip, 0.0f));
        EXPECT_NEAR(mSusp->mTractionModeVars[1], c.expected, 1e-5f) << c.time << " s, slip " << c.slip;
    }
}

TEST_F(PowerslideTest, BadAIOddsShowAPhysicsErrorForTwentySeconds)
{
    const struct {
        float easyLeft, none;
        const char* error;
    } cases[] = {
        {0.5f, 0.0f, "Sum of powerslide tag equals    0.500, should be exactly 1.0\n"},
        {0.5f, 0.5f, "Powerslide tag \"None\" prob should be 0.0\n"},  // adds up, but may not drift
    };
    for (const auto& c : cases) {
        PVehicle* racer = Make("test_coupe", DRIVER_RACER);
        ASSERT_NE(racer, nullptr);
        TestSuspension* ai = SuspensionOf(*racer);
        // Odds left at zero add nothing, so the sum is just the two set below: 0.5 in the first
        // case, 1.0 in the second.
        GAIPowerslideTypeSkill odds{};
        odds.mEasyLeft = c.easyLeft;
        odds.mNone = c.none;
        // Low and high skill get the same odds, so the car's skill cannot change the sum.
        ai->mPowerslideInfo.curveTagInfo.AITypeLowSkill = ai->mPowerslideInfo.curveTagInfo.AITypeHighSkill = odds;
        ai->TriggerAIPowerslide(0.5f, 0.0f);
        ai->UpdateAIPowerslide(Snap(ai, 0.0f, 0.0f));
        EXPECT_STREQ(ai->mPhysicsErrorText, c.error);
        EXPECT_EQ(ai->mPhysicsErrorTime, 20.0f);
    }
}

}  // namespace
