// The player's suspension on the demo car: tyres and arms, brakes of the
// step (bias, burnout, blown tyres, staging), the drive split and the wheel
// answers.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "vehicle/SuspensionRacer.h"

namespace {

using namespace SuspensionFixture;

class TestRacer : public SuspensionRacer {
public:
    explicit TestRacer(const BehaviorParams& bp) : SuspensionRacer(bp) {}
    static Behavior* Construct(const BehaviorParams& bp)
    {
        return new (kMemCategory_Physics, "TestRacer", 0) TestRacer(bp);
    }
    using SuspensionRacer::DoDriveForces;
    using SuspensionRacer::mTires;
    using SuspensionRacer::TuneWheelParams;
};
Behavior::Prototype gTestRacer(UCrc32("TestRacer"), TestRacer::Construct);

class RacerChassisTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mCar = Make("test_player_racer");
        ASSERT_NE(mCar, nullptr);
        mRacer = Find<TestRacer>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        ASSERT_NE(mRacer, nullptr);
        mEngine = Find<TestEngine>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
        ASSERT_NE(mEngine, nullptr);
        for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.15f);
    }
    Suspension::State StateAt(float mps, float gas, float brake, float ebrake = 0.0f)
    {
        Suspension::State state{};
        state.local_vel.z = mps;
        state.gas_input = gas;
        state.brake_input = brake;
        state.ebrake_input = ebrake;
        state.shift_boost = 1.0f;
        return state;
    }

    PVehicle* mCar = nullptr;
    TestRacer* mRacer = nullptr;
    TestEngine* mEngine = nullptr;
};

TEST_F(RacerChassisTest, TyresSitAtTheCornersWithTheirRecords)
{
    EXPECT_EQ(mRacer->GetNumWheels(), 4u);
    for (unsigned int i = 0; i < 4; ++i) {
        const SuspensionRacer::Tire& tire = *mRacer->mTires[i];
        EXPECT_EQ(tire.mWheelIndex, static_cast<int>(i));
        EXPECT_EQ(tire.mAxleIndex, static_cast<int>(i / 2));
        EXPECT_GE(tire.mRadius, 0.1f);
        EXPECT_EQ(tire.mLocalArm.x < 0.0f, i % 2 == 0) << i;
        EXPECT_FLOAT_EQ(tire.mLocalArm.z, i < 2 ? 1.3f : 1.3f - 2.6f) << i;
    }
    EXPECT_FLOAT_EQ(mRacer->GetMaxSteering(), 40.0f / 360.0f);
}

TEST_F(RacerChassisTest, BurnoutHoldsOnlyTheDrivenWheelsLightly)
{
    struct Case {
        float mps, gas, brake;
        float front, rear;
    } cases[] = {
        // 2 m/s is 4.474 mph: the rear-driven demo car's rear brakes drop to 0.2237.
        {2.0f, 0.9f, 1.0f, 1.0f, 2.0f * 2.23699f / 20.0f},
        {-2.0f, 0.9f, 0.6f, 0.6f, 2.0f * 2.23699f / 20.0f},
        // Not a burnout: too little gas or brake, or too fast.
        {2.0f, 0.8f, 1.0f, 1.0f, 1.0f},
        {2.0f, 0.9f, 0.5f, 0.5f, 0.5f},
        {5.0f, 0.9f, 1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Suspension::State state = StateAt(c.mps, c.gas, c.brake, 0.7f);
        mRacer->TuneWheelParams(state);
        for (unsigned int i = 0; i < 4; ++i) {
            EXPECT_NEAR(mRacer->mTires[i]->mBrake, i < 2 ? c.front : c.rear, 1e-4f) << c.mps << " m/s, tyre " << i;
            EXPECT_EQ(mRacer->mTires[i]->mEBrake, i < 2 ? 0.0f : 0.7f);
        }
    }
}

TEST_F(RacerChassisTest, BlownTyreAndStagingGrip)
{
    Suspension::State state = StateAt(20.0f, 0.0f, 1.0f, 1.0f);
    state.blown_tires = 1 << 1 | 1 << 2;
    mRacer->TuneWheelParams(state);
    const float brake[4] = {1.0f, 0.15f, 0.15f, 1.0f};
    const float ebrake[4] = {0.0f, 0.02f, 0.02f, 1.0f};
    const float boost[4] = {1.0f, 0.5f, 0.5f, 1.0f};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(mRacer->mTires[i]->mBrake, brake[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mEBrake, ebrake[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mTractionBoost, boost[i]) << i;
    }

    for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.15f);
    Suspension::State staging = StateAt(0.0f, 1.0f, 0.0f);
    staging.flags = Suspension::State::IS_STAGING;
    mRacer->TuneWheelParams(staging);
    for (SuspensionRacer::Tire* tire : mRacer->mTires) EXPECT_EQ(tire->mTractionBoost, 0.25f);
}

TEST_F(RacerChassisTest, DriveGoesToTheRearWheelsOnTheGround)
{
    for (SuspensionRacer::Tire* tire : mRacer->mTires) tire->mCompression = 0.05f;
    mRacer->mTires[3]->mCompression = 0.0f;
    mEngine->mDriveTorque = 1000.0f;
    Suspension::State state = StateAt(10.0f, 1.0f, 0.0f);
    state.shift_boost = 1.5f;
    mRacer->DoDriveForces(state);
    const float drive[4] = {0.0f, 0.0f, 500.0f, 0.0f};
    const float boost[4] = {1.0f, 1.0f, 1.5f, 1.0f};
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_EQ(mRacer->mTires[i]->mDriveTorque, drive[i]) << i;
        EXPECT_EQ(mRacer->mTires[i]->mTractionBoost, boost[i]) << i;
    }
}

TEST_F(RacerChassisTest, GrippingWheelTurnsWithTheRoad)
{
    SuspensionRacer::Tire& tire = *mRacer->mTires[2];
    tire.mCompression = 0.05f;
    tire.mRoadSpeed = 12.0f;
    tire.mAV = 7.0f;
    tire.mTraction = 1.0f;
    EXPECT_FLOAT_EQ(mRacer->GetWheelAngularVelocity(2), 12.0f / tire.mRadius);
    tire.mTraction = 0.6f;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 7.0f);
    tire.mTraction = 1.0f;
    tire.mCompression = 0.0f;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 7.0f);
    tire.mBrakeLocked = true;
    EXPECT_EQ(mRacer->GetWheelAngularVelocity(2), 0.0f);

    mRacer->MatchSpeed(20.0f);
    for (unsigned int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(mRacer->mTires[i]->mAV, 20.0f / mRacer->GetWheelRadius(i));
        EXPECT_FALSE(mRacer->mTires[i]->mBrakeLocked);
    }
}

}  // namespace
