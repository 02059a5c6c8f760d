// Scripted cars: the driver a mission script's car gets, and the water
// truck that stands until its character is named, drives slowly to its
// target point and stays there.
#include <gtest/gtest.h>

#include "ai/AIScriptedActions.h"
#include "ai/AIVehicleScripted.h"
#include "ai/ActionCar.h"
#include "ai/TrafficTestSupport.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "main/Startup.h"
#include "support/RaceCar.h"

namespace {

class ScriptedDriverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mCars.Loaded()); }
    void TearDown() override
    {
        RaceCar::DeleteCars();
        // mStagger is static and moves on with each scripted driver made, so it is put back for
        // the tests that follow.
        AIVehicleScripted::mStagger = 0.0f;
    }

    RaceCar mCars;
};

TEST_F(ScriptedDriverTest, AScriptedCarIsDrivenIdleAndSuccessiveDriversThinkOnStaggeredSteps)
{
    AIVehicleScripted::mStagger = 0.0f;
    float expected = 0.0f;
    for (int i = 0; i < 21; ++i) {
        PVehicle* car = mCars.Make({50.0f, 0.5f, 18.0f}, {1.0f, 0.0f, 0.0f}, DRIVER_SCRIPTEDCAR);
        ASSERT_NE(car, nullptr);
        AIVehicleScripted* driver = dynamic_cast<AIVehicleScripted*>(car->GetAIVehiclePtr());
        ASSERT_NE(driver, nullptr) << "a scripted car gets the scripted driver";
        EXPECT_TRUE(driver->IsCurrentGoal(UCrc32("AIGoalNone")));
        // Each new driver adds 0.05 and the sum wraps at 1: after i = 18 it is 0.95, i = 19 would
        // reach 1.0 and gives 0 instead, and i = 20 gives 0.05 again. The tolerance below covers
        // the rounding of repeated float sums.
        expected = i == 19 ? 0.0f : expected + 0.05f;
        EXPECT_NEAR(AIVehicleScripted::mStagger, expected, 1e-5f) << "after driver " << i;
        // Only the car goes. The stagger stays as it is, and the next car can stand on the same
        // spot.
        RaceCar::DeleteCars();
    }
}

// A car standing at the origin whose general target is 10 m ahead, and the
// characters a script may name.
class WaterTruckTest : public ::testing::Test {
protected:
    struct Truck : ActionTest::Car, Traffic::Attachable {
        Truck() : Car({0, 0, 0}, 1), Attachable(this) {}
        // Records the flags instead of driving, so the truck stays put until a test moves
        // mPosition itself.
        void DoDriving(unsigned int flags) override { mFlags = flags; }
        unsigned int mFlags = 0;
    };

    void SetUp() override
    {
        // The fixture never shuts the event system down, so a later test finds it already there
        // and must not create it again.
        if (!EventSys::Exists()) InitEventSystem();
        mTruck.mTarget.Aquire(UMath::Vector3{0.0f, 0.0f, 10.0f});
        // The character whose car the truck is.
        mOwnCharacter.OnAttached(&mTruck);
        ASSERT_EQ(mOwnCharacter.GetSpawnedVehicle(), &mTruck);
    }
    void TearDown() override
    {
        if (GRaceStatus::Exists()) GRaceStatus::Shutdown();
    }
    static void Trigger(GCharacter* character)
    {
        // The trigger is kept in the action that hears it, so the tests build the action before
        // they send this.
        MNotifyTriggerScriptedCar(character).Send(EventSys::Hash32("Gameplay"));
    }

    // Declared before the parameters and characters that point at it, so it is destroyed after
    // them.
    Truck mTruck;
    AIActionParams mParams{&mTruck};
    GCharacter mOwnCharacter{0x5a1};
    GCharacter mOtherCharacter{0x5a2};
};

TEST_F(WaterTruckTest, OnlyATriggerNamingItsOwnCharacterStartsTheDriveAndOnlyWithARaceStatus)
{
    AIActionScriptedWaterTruck truck(&mParams);
    EXPECT_GE(truck.GetScore(), 0.0f) << "it replaces the idle action";
    Trigger(nullptr);
    Trigger(&mOtherCharacter);
    EXPECT_FALSE(truck.bHasTriggered);
    EXPECT_FALSE(truck.ShouldDoIt());

    // Remembered while there is no race status, attempted once there is one.
    Trigger(&mOwnCharacter);
    // ShouldDoIt goes by the trigger without asking for a race status, while CanBeAttempted needs
    // both. The trigger sent before Init still counts after it, so it need not be sent twice.
    EXPECT_TRUE(truck.bHasTriggered);
    EXPECT_TRUE(truck.ShouldDoIt());
    EXPECT_FALSE(truck.CanBeAttempted(0.1f));
    GRaceStatus::Init();
    EXPECT_TRUE(truck.CanBeAttempted(0.1f));

    // Neither this action nor mOtherCharacter has a car, so a bare comparison of the two would
    // match null with null.
    AIActionParams strayParams{nullptr};
    AIActionScriptedWaterTruck stray(&strayParams);
    Trigger(&mOtherCharacter);
    EXPECT_FALSE(stray.bHasTriggered) << "a car-less action is never named, even by a car-less character";
}

TEST_F(WaterTruckTest, TheDriveRunsAtFiveMetresASecondAndEndsForGoodJustShortOfTwoMetres)
{
    GRaceStatus::Init();
    AIActionScriptedWaterTruck truck(&mParams);
    Trigger(&mOwnCharacter);
    ASSERT_TRUE(truck.CanBeAttempted(0.1f));
    EXPECT_FALSE(truck.IsFinished()) << "not started";

    truck.BeginAction(0.1f);
    EXPECT_FALSE(truck.ShouldDoIt()) << "running";
    EXPECT_FLOAT_EQ(mTruck.mDriveSpeed, 5.0f);
    EXPECT_FLOAT_EQ(mTruck.mDriveTarget.z, 10.0f);
    truck.Update(0.1f);
    EXPECT_EQ(mTruck.mFlags, 7u);

    // The target is at z = 10. At 8.0 the distance is exactly 2 m and the drive goes on; at 8.001
    // it is 1.999 m and the drive is over.
    struct Step {
        float z;
        bool finished;
    } steps[] = {{0.0f, false}, {7.0f, false}, {8.0f, false}, {8.001f, true}};
    for (const Step& s : steps) {
        mTruck.mPosition = {0.0f, 0.0f, s.z};
        EXPECT_EQ(truck.IsFinished(), s.finished) << s.z;
    }

    // Cleared so that the 7 seen below must come from FinishAction and not from the earlier
    // Update.
    mTruck.mFlags = 0;
    truck.FinishAction(0.1f);
    EXPECT_TRUE(truck.bCompleted);
    EXPECT_FALSE(truck.bActionStarted);
    EXPECT_EQ(mTruck.mDriveSpeed, 0.0f);
    EXPECT_EQ(mTruck.mFlags, 7u);
    // The action is no longer running at this point, so it is the completed drive that has to hold
    // off the new trigger.
    Trigger(&mOwnCharacter);
    EXPECT_FALSE(truck.CanBeAttempted(0.1f)) << "a second trigger does nothing";
}

}  // namespace
