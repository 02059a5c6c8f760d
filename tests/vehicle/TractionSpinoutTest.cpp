// Tests of the traction modes' blend, the spin-outs and the drag race's hard
// stop after the finish line.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "support/RaceKinds.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IRigidBody.h"

namespace {

using namespace SuspensionFixture;

class HandlingTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mCar = Make();
        ASSERT_NE(mCar, nullptr);
        mSusp = SuspensionOf(*mCar);
        ASSERT_NE(mSusp, nullptr);
        mBody = mCar->GetRigidBody();
        ASSERT_TRUE(static_cast<ISimable*>(mCar)->QueryInterface(&mCollision));
    }
    void TearDown() override
    {
        if (GRaceStatus::fObj != nullptr) GRaceStatus::Shutdown();
        SuspensionTest::TearDown();
    }
    Suspension::State Snapshot(float dt = 1.0f / 60.0f)
    {
        Suspension::State s{};
        mSusp->ComputeState(dt, s);
        return s;
    }
    // The navigator placed on a road running along +z.
    void OnRoad()
    {
        mSusp->mRoadNav.fValid = true;
        mSusp->mTrackDirection = UMath::Vector3{0.0f, 0.0f, 1.0f};
    }

    PVehicle* mCar = nullptr;
    TestSuspension* mSusp = nullptr;
    IRigidBody* mBody = nullptr;
    ICollisionBody* mCollision = nullptr;
};

TEST_F(HandlingTest, BlendMovesTheSixVariablesOverItsTimeThenSwitchesMode)
{
    mSusp->SetTractionMode(eTractionModeBusted, eTractionModeNormal, 2.0f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeBusted);
    EXPECT_FLOAT_EQ(mSusp->mTractionModeVars[4], 2.0f);
    const float busted[6] = {0.2f, 0.4f, 0.3f, 0.3f, 2.0f, 1.0f};
    const float normal[6] = {0.8f, 0.8f, -1.0f, -1.0f, -1.0f, 0.0f};  // a car no player drives
    mSusp->UpdateTractionMode(0.5f);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(mSusp->mTractionModeVars[i], 0.75f * busted[i] + 0.25f * normal[i], 1e-5f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeBusted);
    mSusp->UpdateTractionMode(1.5f);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(mSusp->mTractionModeVars[i], normal[i], 1e-5f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);

    // A blend of no length never runs: the second mode is ignored.
    mSusp->SetTractionMode(eTractionModeBusted, eTractionModeNormal, 0.0f);
    mSusp->UpdateTractionMode(5.0f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeBusted);
    EXPECT_FLOAT_EQ(mSusp->mTractionModeVars[0], 0.2f);

    // A player's car reads the player's tables.
    EXPECT_FLOAT_EQ(mSusp->GetTractionModeVariable(0, eTractionModeNormal), 0.8f);
    DrivingPlayer player;
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    EXPECT_FLOAT_EQ(mSusp->GetTractionModeVariable(0, eTractionModeNormal), 1.0f);
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
}

TEST_F(HandlingTest, SpinOutWithoutSpinsDurationOrNavigatorDoesNothing)
{
    GArcadeStatus& arcade = mCar->GetArcadeStatus();
    GArcadeStatus::SpinOutSettings settings;
    settings.numberSpins = 2;
    settings.spinDuration = 2.0f;

    // No road under the car: the spin-out is over before it starts.
    arcade.InitiateSpinout(settings);
    mSusp->DoSpinOut(Snapshot(), settings);
    EXPECT_FALSE(mSusp->IsDoingSpinout());
    EXPECT_EQ(arcade.GetSpinoutSettings(), nullptr);
    EXPECT_FALSE(arcade.mIsDoingSpinOut);

    OnRoad();
    const struct {
        int spins;
        float duration;
    } nothing[] = {{0, 2.0f}, {2, 0.0f}, {-1, 2.0f}};
    for (const auto& c : nothing) {
        settings.numberSpins = c.spins;
        settings.spinDuration = c.duration;
        mSusp->DoSpinOut(Snapshot(), settings);
        EXPECT_FALSE(mSusp->IsDoingSpinout()) << c.spins << " spins over " << c.duration;
        EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
    }
}

TEST_F(HandlingTest, SpinOutSlowsTowardsAFinalSpeedAboveZeroAndTurnsTheCar)
{
    OnRoad();
    GArcadeStatus::SpinOutSettings settings;
    settings.numberSpins = 1;
    settings.spinDuration = 2.0f;
    settings.slowDownInitSpeed = 30.0f;
    settings.slowDownFinalSpeed = 0.0f;
    settings.slowDownDuration = 1.0f;
    mSusp->DoSpinOut(Snapshot(), settings);
    ASSERT_TRUE(mSusp->IsDoingSpinout());
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeSpinout);
    EXPECT_FLOAT_EQ(mSusp->mSpinoutSlowdownFinalSpeed, 0.1f);

    // Fast and not yet turning: the car is held back and spun about its up axis.
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 40.0f});
    mCollision->SetForce(UMath::Vector3{0.0f, 0.0f, 0.0f});
    mSusp->UpdateSpinout(Snapshot(0.1f));
    EXPECT_LT(mCollision->GetForce().z, 0.0f);
    EXPECT_NE(mCollision->GetTorque().y, 0.0f);
}

TEST_F(HandlingTest, HandbrakeAndBustedSpinOutsSkipTheCorrection)
{
    OnRoad();
    GArcadeStatus& arcade = mCar->GetArcadeStatus();
    GArcadeStatus::SpinOutSettings settings;
    settings.numberSpins = 1;
    settings.spinDuration = 0.1f;
    settings.spinoutType = GRace::ePickupSpinoutTypeHandbrake;
    settings.spinAngle = 1.0f;
    // The car ends side-on to the road, which would need correcting.
    UMath::Matrix4 sideways{};
    sideways.v0 = {0.0f, 0.0f, -1.0f, 0.0f};
    sideways.v1 = {0.0f, 1.0f, 0.0f, 0.0f};
    sideways.v2 = {1.0f, 0.0f, 0.0f, 0.0f};
    sideways.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
    mBody->SetOrientation(sideways);

    arcade.InitiateSpinout(settings);
    mSusp->DoSpinOut(Snapshot(), settings);
    ASSERT_TRUE(mSusp->IsDoingSpinout());
    // The only spin is over: the correction ends in the same step, side-on or not.
    mSusp->UpdateSpinout(Snapshot(0.2f));
    EXPECT_FALSE(mSusp->IsDoingSpinout());
    EXPECT_FALSE(mSusp->mIsDoingSpinoutCorrection);
    EXPECT_FALSE(arcade.mIsDoingSpinOut);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);

    // Busted: the handling blends back to Normal over the slow-down time.
    settings.spinoutType = GRace::ePickupSpinoutTypeBusted;
    settings.slowDownDuration = 2.0f;
    mSusp->DoSpinOut(Snapshot(), settings);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeBusted);
    mSusp->UpdateTractionMode(1.0f);
    EXPECT_NEAR(mSusp->mTractionModeVars[0], 0.5f, 1e-5f);
    mSusp->UpdateTractionMode(1.0f);
    EXPECT_EQ(mSusp->GetTractionMode(), eTractionModeNormal);
}

TEST_F(HandlingTest, DragHardStopBringsTheCarToWalkingPaceInOneAndAHalfSeconds)
{
    GRaceStatus::Init();
    GRaceStatus& race = *GRaceStatus::fObj;
    const RaceKinds::Kind drag("drag");
    race.mRaceParms = drag.Parms();
    race.mRacerCount = 1;
    race.mRacerInfo[0].mIsimable = mCar;

    // Not yet over the line: nothing.
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 50.0f});
    mSusp->UpdateDragHardStop(Snapshot());
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);

    race.mRacerInfo[0].Finish(kFinishReason_CrossedFinish);
    mSusp->UpdateDragHardStop(Snapshot());  // records the 50 m/s it starts from
    for (int i = 0; i < 7; ++i) {
        mCollision->SetForce(UMath::Vector3{0.0f, 0.0f, 0.0f});
        mSusp->UpdateDragHardStop(Snapshot(0.1f));
        EXPECT_LT(mCollision->GetForce().z, 0.0f) << "held back while over the falling limit";
    }
    // Half-way through 1.5 s the limit is half-way from 50 to 1 m/s: 25.5.
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 25.45f});
    mSusp->UpdateDragHardStop(Snapshot(0.05f));
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 25.6f});
    mSusp->UpdateDragHardStop(Snapshot(0.001f));
    EXPECT_GT(mSusp->mLimitSpeedVelErrSum, 0.0f);
    // From 1.5 s on the limit stays at 1 m/s.
    for (int i = 0; i < 10; ++i) mSusp->UpdateDragHardStop(Snapshot(0.1f));
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 0.99f});
    mSusp->UpdateDragHardStop(Snapshot(0.1f));
    EXPECT_EQ(mSusp->mLimitSpeedVelErrSum, 0.0f);
    mBody->SetLinearVelocity(UMath::Vector3{0.0f, 0.0f, 1.2f});
    mSusp->UpdateDragHardStop(Snapshot(0.1f));
    EXPECT_GT(mSusp->mLimitSpeedVelErrSum, 0.0f);
}

}  // namespace
