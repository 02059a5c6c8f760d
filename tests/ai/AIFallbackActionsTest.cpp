// The fallback actions on small test cars: getting unstuck and its reverse,
// the airborne wait, the stun and its deactivation, the wrecked car.
#include <gtest/gtest.h>

#include "ai/ActionCar.h"
#include "ai/AIFallbackActions.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IRBVehicle.h"
#include "support/AITuning.h"
#include "support/RaceCar.h"
#include "support/RaceKinds.h"

namespace {

using ActionTest::Car;

class FallbackActionTest : public ::testing::Test {
protected:
    // This also runs when a failed ASSERT has ended the test body early, so the race status does
    // not leak into the next test.
    void TearDown() override
    {
        // Most tests here never start a race status, hence the null check. The race parameters
        // came from a RaceKinds::Kind local to the test body, which is destroyed before TearDown,
        // so the pointer is cleared before Shutdown can use it.
        if (GRaceStatus::fObj != nullptr) {
            GRaceStatus::fObj->mRaceParms = nullptr;
            GRaceStatus::Shutdown();
        }
    }
    // One car serves every case of a test, so a loop over cases has to put back by hand whatever
    // the previous case changed.
    Car mCar{{0, 0, 0}};
};

// Four steps of 0.5 s on full gas make up the two seconds. The first notes the place to measure
// from, the next two must still refuse, and only the fourth may answer. The cases of 1 m and 3 m
// lie on either side of the two metre limit.
TEST_F(FallbackActionTest, GasWithoutMovingTwoMetresInTwoSecondsReverses)
{
    const struct {
        const char* what;
        float moved;
        bool reverses;
    } cases[] = {{"moved 1 m", 1.0f, true}, {"moved 3 m", 3.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mCar.mPosition = {0, 0, 0};
        mCar.mReverse = 0.0f;
        mCar.mNavResets.clear();
        AIActionParams params{&mCar};
        AIActionGetUnstuck unstuck(&params);
        mCar.mGas = 1.0f;
        EXPECT_FALSE(unstuck.CanBeAttempted(0.5f)) << "the place is taken";
        mCar.mPosition = {c.moved, 0, 0};
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(unstuck.CanBeAttempted(0.5f));
        EXPECT_EQ(unstuck.CanBeAttempted(0.5f), c.reverses) << "2 s of gas";
        // The timer reads zero after the fourth step in both cases, so a car that did move far
        // enough is not left with two seconds already counted against it.
        EXPECT_EQ(unstuck.GetStuckTimer(), 0.0f);
        if (c.reverses) {
            // The length of the reverse is checked as a range, from 2 s up to but not including
            // 3.5 s, so do not rely on an exact value.
            EXPECT_GE(mCar.mReverse, 2.0f);
            EXPECT_LT(mCar.mReverse, 3.5f);
            EXPECT_EQ(mCar.mNavResets, std::vector<eLaneSelection>{SELECT_CURRENT_LANE});
            EXPECT_FALSE(unstuck.CanBeAttempted(0.5f)) << "already reversing";
            EXPECT_FALSE(unstuck.IsFinished());
            unstuck.Update(0.1f);
            EXPECT_EQ(mCar.mDriveSpeed, AIActionGetUnstuck::kReverseSpeed);
            // The action lasts as long as the car has reverse time left. Zeroing it here stands
            // for that time running out.
            mCar.mReverse = 0.0f;
            EXPECT_TRUE(unstuck.IsFinished());
        } else {
            EXPECT_EQ(mCar.mReverse, 0.0f);
        }
    }

    // Letting off the gas starts the wait again.
    AIActionParams params{&mCar};
    AIActionGetUnstuck unstuck(&params);
    unstuck.CanBeAttempted(0.5f);
    unstuck.CanBeAttempted(0.5f);
    // A quarter of the gas already counts as letting off. The two steps before it had built up
    // part of the wait, and that is dropped, not paused.
    mCar.mGas = 0.25f;
    EXPECT_FALSE(unstuck.CanBeAttempted(0.5f));
    EXPECT_EQ(unstuck.GetStuckTimer(), 0.0f);
}

TEST_F(FallbackActionTest, NoUnstuckCheckInTheFirstFiveSecondsOfARace)
{
    RaceCar vaults;
    ASSERT_TRUE(vaults.Loaded());
    GRaceStatus::Init();
    const RaceKinds::Kind circuit("circuit");
    GRaceStatus::fObj->mRaceParms = circuit.Parms();
    // The race clock stays where SetTime puts it, whatever step is passed to CanBeAttempted. At
    // 4.9 s ten steps give 5 s of gas, well over the two seconds needed, and still nothing is
    // counted. At 5.0 s the full wait of four steps starts from nothing.
    GRaceStatus::fObj->mRaceMasterTimer.SetTime(4.9f);
    AIActionParams params{&mCar};
    AIActionGetUnstuck unstuck(&params);
    mCar.mGas = 1.0f;
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(unstuck.CanBeAttempted(0.5f));
    EXPECT_EQ(unstuck.GetStuckTimer(), 0.0f) << "the gas is not even watched";

    GRaceStatus::fObj->mRaceMasterTimer.SetTime(5.0f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(unstuck.CanBeAttempted(0.5f));
    EXPECT_TRUE(unstuck.CanBeAttempted(0.5f));
}

// A step counts when the car was already in the air at the previous call. The take-off call adds
// nothing, the next two add 1.0 s and the landing call adds the last 0.5 s, which gives 1.5 s. On
// the second flight the first 0.1 s again only sees the take-off, and exactly 1.5 s is not enough;
// the next call makes 1.6 s.
TEST_F(FallbackActionTest, AirborneActionWaitsForMoreThanOneAndAHalfSecondsInTheAirOverAllFlights)
{
    AIActionParams params{&mCar};
    AIActionAirborne airborne(&params);
    mCar.mWheelsDown = 0;
    EXPECT_FALSE(airborne.CanBeAttempted(0.5f)) << "the take-off is seen";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(airborne.CanBeAttempted(0.5f));
    // Down again: the time is kept.
    mCar.mWheelsDown = 2;
    EXPECT_FALSE(airborne.CanBeAttempted(0.5f));
    EXPECT_FALSE(airborne.CanBeAttempted(0.5f));
    EXPECT_EQ(airborne.GetAirborneTimer(), 1.5f);
    mCar.mWheelsDown = 0;
    EXPECT_FALSE(airborne.CanBeAttempted(0.1f));
    EXPECT_TRUE(airborne.CanBeAttempted(0.1f)) << "1.6 s in all";

    mCar.mGas = mCar.mBrake = mCar.mSteering = mCar.mHandBrake = 1.0f;
    airborne.Update(0.1f);
    EXPECT_EQ(mCar.mGas + mCar.mBrake + mCar.mSteering + mCar.mHandBrake, 0.0f);
    EXPECT_FALSE(airborne.IsFinished());
    // A single wheel on the ground is enough to end the action.
    mCar.mWheelsDown = 1;
    airborne.Update(0.1f);
    EXPECT_TRUE(airborne.IsFinished());
}

// Deactivation needs both a long stun and a long time off screen. The second and third cases each
// miss just one of the two, so the limits lie between 500 and 700 for the stun and between 4 s and
// 6 s off screen.
TEST_F(FallbackActionTest, StunCountsDownAndALongOneOffScreenDeactivatesTheCar)
{
    const struct {
        const char* what;
        float stun, offscreen;
        bool deactivated;
    } cases[] = {
        {"long stun, 6 s off screen", 700.0f, 6.0f, true},
        {"long stun, 4 s off screen", 700.0f, 4.0f, false},
        {"short stun, 6 s off screen", 500.0f, 6.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mCar.mStun = c.stun;
        mCar.mOffscreen = c.offscreen;
        mCar.mDeactivated = false;
        AIActionParams params{&mCar};
        AIActionStunned stunned(&params);
        ASSERT_TRUE(stunned.CanBeAttempted(0.1f));
        stunned.Update(1.0f);
        EXPECT_EQ(mCar.mStun, c.stun - 1.0f);
        EXPECT_EQ(mCar.mDeactivated, c.deactivated);
    }

    // A stunned car on simple physics is braked to a halt; the stun's end finishes it.
    AIActionParams params{&mCar};
    AIActionStunned stunned(&params);
    // Two steps of 0.25 s take this to exactly zero, and zero already counts as the end of the
    // stun.
    mCar.mStun = 0.5f;
    mCar.mSimplePhysics = true;
    mCar.mGas = 1.0f;
    mCar.mDriveSpeed = 20.0f;
    stunned.Update(0.25f);
    EXPECT_EQ(mCar.mGas, 0.0f);
    EXPECT_EQ(mCar.mBrake, 1.0f);
    EXPECT_EQ(mCar.mDriveSpeed, 0.0f);
    EXPECT_FALSE(stunned.IsFinished());
    stunned.Update(0.25f);
    EXPECT_TRUE(stunned.IsFinished());
}

// On the test car: the stun swaps in the stunned reactions for racers and
// humans, and the driver puts its own ("ai_default") back when the stun ends.
TEST_F(FallbackActionTest, StunnedCarTakesTheStunnedReactionsUntilTheStunEnds)
{
    RaceCar cars;
    ASSERT_TRUE(cars.Loaded());
    PVehicle* car = cars.Make({60, 0.5f, 18}, {1, 0, 0}, DRIVER_RACER);
    ASSERT_NE(car, nullptr);
    // The vehicle body that takes reactions.
    car->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32()), UCrc32("RBVehicle"));
    // The body interface is asked for only after the commit, so that it belongs to the RBVehicle
    // body chosen above.
    car->CommitBehaviorOverrides();
    IRBVehicle* body = UCOM::QueryInterface<IRBVehicle>(static_cast<IVehicle*>(car));
    ASSERT_NE(body, nullptr);
    {
        AIActionParams params{car};
        AIActionStunned stunned(&params);
        stunned.BeginAction(0.0f);
        EXPECT_EQ(body->GetReactions(DRIVER_RACER).GetCollection(), AITuning::kStunnedCarReactions);
        EXPECT_EQ(body->GetReactions(DRIVER_HUMAN).GetCollection(), AITuning::kStunnedCarReactions);
        stunned.FinishAction(0.0f);
        EXPECT_EQ(body->GetReactions(DRIVER_RACER).GetCollection(), Attrib::StringToKey("ai_default"))
            << "the racer's own";
    }
    // The action and its parameters refer to the car and ended with the block above, so neither
    // outlives it.
    RaceCar::DeleteCars();
}

// The wrecked state alone opens this action. The pursuit ends in BeginAction, while the controls
// are released in Update, so they are set to full in between to show that Update clears them. The
// action does not finish by itself afterwards.
TEST_F(FallbackActionTest, WreckedPursuerEndsItsPursuitAndLetsGoOfEverything)
{
    ActionTest::Cop cop({0, 0, 0});
    AIActionParams params{&cop};
    AIActionTooDamaged wreck(&params);
    EXPECT_FALSE(wreck.CanBeAttempted(0.1f));
    cop.mDestroyed = true;
    ASSERT_TRUE(wreck.CanBeAttempted(0.1f));
    wreck.BeginAction(0.0f);
    EXPECT_FALSE(cop.mInPursuit);
    cop.mGas = cop.mBrake = cop.mSteering = cop.mHandBrake = 1.0f;
    wreck.Update(0.1f);
    EXPECT_EQ(cop.mGas + cop.mBrake + cop.mSteering + cop.mHandBrake, 0.0f);
    EXPECT_FALSE(wreck.IsFinished());

    // The empty action accepts even a step of no time and does not report itself finished, so it
    // can stand in when nothing else applies.
    AIActionNone none(&params);
    EXPECT_TRUE(none.CanBeAttempted(0.0f));
    EXPECT_FALSE(none.IsFinished());
}

}  // namespace
