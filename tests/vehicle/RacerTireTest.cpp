// The player's tyre on the demo car's tyre and brake records: grip curve,
// friction circle, brake torques, touchdown, spin-out brakes and wheel sign.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "gameplay/GArcadeStatus.h"
#include "vehicle/SuspensionRacer.h"

namespace {

using namespace SuspensionFixture;
using Tire = SuspensionRacer::Tire;

// Drive torque over this radius is the force at the road: 3000 / 0.3 = 10000 N in the friction
// circle test.
constexpr float kRadius = 0.3f;

// Keeps the records that tyres point into, plus a status and a suspension state passed to each
// loaded step. Tests set a tyre's public inputs, call Loaded or UpdateFree, then read the results
// off the tyre.
class RacerTireTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mTires = std::make_unique<Attrib::Gen::tires>(Attrib::StringToKey("demo_coupe"), 0u);
        mBrakes = std::make_unique<Attrib::Gen::brakes>(Attrib::StringToKey("demo_coupe"), 0u);
        mVehicle = std::make_unique<Attrib::Gen::pvehicle>(Attrib::StringToKey("demo_coupe"), 0u);
        mStatus = std::make_unique<GArcadeStatus>(nullptr, *mVehicle);
        mState = Suspension::State{};
    }
    void TearDown() override
    {
        // Reverse order of creation: the status was built from the vehicle record, so it goes
        // before it, and the base fixture is torn down last.
        mStatus.reset();
        mVehicle.reset();
        mBrakes.reset();
        mTires.reset();
        SuspensionTest::TearDown();
    }

    // A tyre of the given corner on asphalt, already rolling at the speed.
    std::unique_ptr<Tire> MakeTire(int index, float speed)
    {
        // The tyre gets raw pointers to records this fixture owns, so it must not be used after
        // TearDown. The tests keep their tyres in locals, which end before that.
        auto tire = std::make_unique<Tire>(kRadius, index, mTires.get(), mBrakes.get());
        tire->mSurface = SimSurface(Attrib::StringToKey("asphalt"));
        tire->MatchSpeed(speed);
        tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.0f);
        return tire;
    }
    // Runs one step on the ground and returns the lateral force; brake torque, longitudinal force,
    // slip and traction are left on the tyre. The static grip must come from the tyre's own axle,
    // as the record has separate front and rear values.
    float Loaded(Tire& tire, float lat_vel, float fwd_vel, float load, bool spinout = false)
    {
        return tire.UpdateLoaded(lat_vel, fwd_vel, load, kDt, mState, 1.0f, spinout, 1.0f, 1.0f,
                                 tire.mAxleIndex == 0 ? mTires->STATIC_GRIP().Front : mTires->STATIC_GRIP().Rear,
                                 *mStatus);
    }

    std::unique_ptr<Attrib::Gen::tires> mTires;
    std::unique_ptr<Attrib::Gen::brakes> mBrakes;
    std::unique_ptr<Attrib::Gen::pvehicle> mVehicle;
    std::unique_ptr<GArcadeStatus> mStatus;
    Suspension::State mState{};
};

TEST_F(RacerTireTest, LateralForceGrowsToTenDegreesAndStaysFlat)
{
    struct Case {
        float load, degrees, grip, expected;
    } cases[] = {
        {4000.0f, 0.0f, 1.0f, 0.0f},      {4000.0f, 5.0f, 1.0f, 3000.0f},  {4000.0f, 10.0f, 1.0f, 6000.0f},
        {4000.0f, 20.0f, 1.0f, 6000.0f},  {4000.0f, 90.0f, 1.0f, 6000.0f}, {2000.0f, 10.0f, 0.8f, 2400.0f},
        {3433.5f, 2.5f, 1.2f, 1545.075f},
    };
    // The function takes its slip angle in turns, hence the division by 360. Up to 10 degrees the
    // expected force is 0.15 x load x grip per degree: 3433.5 x 1.2 x 0.15 x 2.5 = 1545.075 N.
    // Beyond that it holds at 1.5 x load x grip.
    for (const Case& c : cases)
        EXPECT_NEAR(Tire::ComputeLateralForce(c.load, c.degrees / 360.0f, c.grip), c.expected, 0.01f)
            << c.load << " N at " << c.degrees << " deg";
}

TEST_F(RacerTireTest, BrakeTorquesOfTheDemoCar)
{
    // Torque is proportional to the pedal: 1626.96 in full and 813.48 at half for a front tyre.
    // Foot brake and handbrake add up at the rear: 1084.64 + 5423.2 = 6507.84. The sign is
    // negative because the torque opposes forward rolling.
    struct Case {
        int index;
        float brake, ebrake, torque;
    } cases[] = {
        {0, 1.0f, 0.0f, -1626.96f}, {1, 0.5f, 0.0f, -813.48f}, {2, 1.0f, 0.0f, -1084.64f},
        {3, 0.0f, 1.0f, -5423.2f},  {2, 1.0f, 1.0f, -6507.84f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Tire> tire = MakeTire(c.index, 20.0f);
        tire->mBrake = c.brake;
        tire->mEBrake = c.ebrake;
        Loaded(*tire, 0.0f, 20.0f, 3433.5f);
        EXPECT_NEAR(tire->mBrakeTorque, c.torque, 0.01f) << "tyre " << c.index;
    }
    // Rolling backwards, the brake turns the other way.
    std::unique_ptr<Tire> reverse = MakeTire(0, -20.0f);
    reverse->mBrake = 1.0f;
    Loaded(*reverse, 0.0f, -20.0f, 3433.5f);
    EXPECT_NEAR(reverse->mBrakeTorque, 1626.96f, 0.01f);
}

// A car standing on its brakes is not pushed; a creeping one is stopped, not
// pushed back.
TEST_F(RacerTireTest, BrakeAtRestNeverPushesTheCar)
{
    std::unique_ptr<Tire> still = MakeTire(0, 0.0f);
    still->mBrake = 1.0f;
    still->mEBrake = 1.0f;
    Loaded(*still, 0.0f, 0.0f, 3433.5f);
    EXPECT_EQ(still->mBrakeTorque, 0.0f);
    EXPECT_EQ(still->mLongitudeForce, 0.0f);

    for (const float creep : {0.001f, -0.001f}) {
        std::unique_ptr<Tire> tire = MakeTire(0, creep);
        // With the wheel stopped by hand while the road still creeps, the wheel's own spin can't
        // give the brake its direction.
        tire->mAV = 0.0f;
        tire->mBrake = 1.0f;
        Loaded(*tire, 0.0f, creep, 3433.5f);
        // Against the road: what stops the wheel and the tyre's share of
        // the car (its load) in one step, more than the wheel alone needs.
        const float wheel = 10.0f * std::fabs(creep) / kRadius / kDt;
        // Load over 9.81 is the mass carried, 350 kg. The share is then 350 x 0.3 x 0.3 / 10 =
        // 3.15 times the wheel's part, whatever the step length, so the total is well clear of the
        // factor of two checked below.
        const float share = 3433.5f / 9.81f * kRadius * std::fabs(creep) / kDt;
        // A negative product means opposite signs, so one check serves both creep directions.
        EXPECT_LT(tire->mBrakeTorque * creep, 0.0f);
        EXPECT_NEAR(std::fabs(tire->mBrakeTorque), wheel + share, 1e-3f * (wheel + share));
        EXPECT_GT(std::fabs(tire->mBrakeTorque), 2.0f * wheel);
    }

    // In the air a wheel at rest stays at rest under the brakes.
    std::unique_ptr<Tire> air = MakeTire(2, 0.0f);
    air->mBrake = 0.01f;
    air->UpdateFree(kDt);
    EXPECT_EQ(air->mAV, 0.0f);
}

TEST_F(RacerTireTest, FrictionCircleScalesOrKeepsTheLateralForce)
{
    // Demo front tyre: 3000 N sideways at 5 degrees of slip, a limit of
    // 0.8 x 4000 N x 1.2 = 3840 N, and a drive far beyond it.
    const float fwd = 20.0f;
    // Sideways speed that gives a 5 degree slip angle at 20 m/s, about 1.75 m/s; the factor turns
    // degrees into radians.
    const float lat = fwd * std::tan(5.0f * 0.0174533f);
    for (const float tc : {0.0f, 1.0f}) {
        std::unique_ptr<Tire> tire = MakeTire(0, fwd);
        tire->mTC = tc;
        // 3000 / 0.3 = 10000 N forward, which with 3000 N sideways makes about 10440 N, far
        // outside the 3840 N circle.
        tire->ApplyDriveTorque(3000.0f);
        const float lateral = Loaded(*tire, lat, fwd, 4000.0f);
        EXPECT_NEAR(std::hypot(lateral, tire->mLongitudeForce), 3840.0f, 1.0f) << tc;
        EXPECT_LT(tire->mTraction, 1.0f);
        if (tc == 0.0f) {
            // Uniform: the 3000 : 10000 proportion stays.
            EXPECT_NEAR(tire->mLongitudeForce / -lateral, 10000.0f / 3000.0f, 0.01f);
        } else {
            // With mTC at 1 the lateral force is kept whole and the drive gets what is left of the
            // circle, about 2397 N. Uniform scaling would leave only about 1103 N sideways.
            EXPECT_NEAR(lateral, -3000.0f, 1.0f);
            EXPECT_NEAR(tire->mLongitudeForce, std::sqrt(3840.0f * 3840.0f - 3000.0f * 3000.0f), 1.0f);
        }
    }
    // Within the circle nothing is cut.
    std::unique_ptr<Tire> gentle = MakeTire(0, fwd);
    // 300 / 0.3 = 1000 N; with 3000 N sideways that is about 3162 N, inside the 3840 N limit.
    gentle->ApplyDriveTorque(300.0f);
    EXPECT_NEAR(Loaded(*gentle, lat, fwd, 4000.0f), -3000.0f, 1.0f);
    EXPECT_NEAR(gentle->mLongitudeForce, 1000.0f, 0.1f);
    EXPECT_EQ(gentle->mTraction, 1.0f);
}

TEST_F(RacerTireTest, LandingWheelStartsAtRoadSpeedUnlessLockedInTheAir)
{
    std::unique_ptr<Tire> free = MakeTire(2, 0.0f);
    // The step in the air is what makes the next loaded step a landing, where the wheel takes up
    // the road speed and so has no slip.
    free->UpdateFree(kDt);
    Loaded(*free, 0.0f, 20.0f, 3433.5f);
    EXPECT_EQ(free->mSlip, 0.0f);

    std::unique_ptr<Tire> locked = MakeTire(2, 0.0f);
    locked->mEBrake = 1.0f;
    locked->UpdateFree(kDt);
    // The slip below means nothing unless the handbrake really locked the wheel in the air.
    ASSERT_TRUE(locked->mBrakeLocked);
    locked->BeginFrame(0.5f, 1.0f, 1.0f, 0.0f);
    Loaded(*locked, 0.0f, 20.0f, 3433.5f);
    // Slip is wheel speed less road speed: 0 - 20 for a wheel that lands locked.
    EXPECT_FLOAT_EQ(locked->mSlip, -20.0f);
}

TEST_F(RacerTireTest, SpinningOutBrakesTheRearWheelsOnly)
{
    for (int index = 0; index < 4; ++index) {
        std::unique_ptr<Tire> tire = MakeTire(index, 20.0f);
        Loaded(*tire, 0.0f, 20.0f, 3433.5f, true);
        // Tyres 2 and 3 are the rear pair. The test never sets a brake itself, so the values of 1
        // come from the loaded step, which overwrites the tyre's brake inputs.
        const float expected = index >= 2 ? 1.0f : 0.0f;
        EXPECT_EQ(tire->mBrake, expected) << index;
        EXPECT_EQ(tire->mEBrake, expected) << index;
    }
}

TEST_F(RacerTireTest, UndrivenWheelStopsAtZeroBeforeReversing)
{
    struct Case {
        // A change of sign is caught at zero only without drive torque: 5 to -0.5 gives 0, but
        // stays -0.5 with a drive of 100. A wheel starting from 0 may turn either way, and 5 to 2
        // crosses nothing.
        float before, after, drive, expected;
    } cases[] = {
        {5.0f, -0.5f, 0.0f, 0.0f},  {-5.0f, 0.5f, 0.0f, 0.0f}, {5.0f, -0.5f, 100.0f, -0.5f},
        {0.0f, -0.5f, 0.0f, -0.5f}, {5.0f, 2.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Tire> tire = MakeTire(0, 0.0f);
        tire->mAV = c.before;
        // The first call notes the sign before the speed changes; the second compares against it.
        // Without it there would be no earlier direction to hold the wheel to.
        tire->CheckSign();
        tire->mAV = c.after;
        tire->ApplyDriveTorque(c.drive);
        tire->CheckSign();
        EXPECT_EQ(tire->mAV, c.expected) << c.before << " to " << c.after;
    }
}

TEST_F(RacerTireTest, NitrousFromAStandstillBurnsTheWheels)
{
    std::unique_ptr<Tire> tire = MakeTire(2, 2.0f);
    mState.flags = Suspension::State::IS_NOS_BELOW_SHAKE_SPEED;
    Loaded(*tire, 0.0f, 2.0f, 3433.5f);
    // This slip isn't the usual speed difference, which would be -2 for a stopped wheel on a road
    // moving at 2 m/s.
    EXPECT_EQ(tire->mSlip, 50.0f);
    EXPECT_EQ(tire->mAV, 0.0f);
}

// Golden tyres grip on the wheel's default surface, whatever the ground.
TEST_F(RacerTireTest, GoldenTyresGripLikeAsphaltOnAnySurface)
{
    const float fwd = 20.0f;
    const float lat = fwd * std::tan(5.0f * 0.0174533f);
    std::unique_ptr<Tire> tire = MakeTire(0, fwd);
    tire->mSurface = SimSurface(Attrib::StringToKey("test_mud"));
    tire->mDefaultSurface = SimSurface(Attrib::StringToKey("asphalt"));
    const float onMud = Loaded(*tire, lat, fwd, 4000.0f);
    mStatus->GainGoldenTires();
    mStatus->GoldenTiresTimer -= 0.5f;  // half a second into the set
    ASSERT_GT(mStatus->HasGoldenTires(), 0.0f);
    // Starts a fresh step, so that the second force is worked out with the golden tyres active.
    tire->BeginFrame(0.5f, 1.0f, 1.0f, 0.0f);
    const float golden = Loaded(*tire, lat, fwd, 4000.0f);
    EXPECT_NEAR(golden, -3000.0f, 1.0f);
    // Guards the check above: if mud gripped like asphalt, -3000 N would prove nothing about the
    // golden tyres.
    EXPECT_NE(onMud, golden);
}

}  // namespace

namespace {

using Differential = SuspensionRacer::Differential;

Differential Split(float front, float rear, int traction0, int traction1, float bias0, float factor, bool isAxle)
{
    // Filled by position, so the order must match the members of Differential: speeds, traction,
    // bias, factor, then the split that CalcSplit writes.
    Differential d{{front, rear}, {traction0, traction1}, bias0, factor, {0.0f, 0.0f}};
    d.CalcSplit(isAxle);
    return d;
}

TEST(RacerDifferentialTest, LimitedSlipGivesTheFasterSideLessTorque)
{
    struct Case {
        // In the limited part each side's bias is weighted by the other side's speed: 0.4 x 20 = 8
        // against 0.6 x 40 = 24. The open part keeps the plain bias. At factor 0.5 the front gets
        // 0.5 x 0.4 + 0.5 x 8 / 32 = 0.325 and the rear 0.675, which still add up to 1. At rest
        // both weights are zero, so the expected split is the bias itself.
        float front, rear;
        int traction0, traction1;
        float bias0, factor;
        bool isAxle;
        float split0, split1;
    } cases[] = {
        // Centre, 40 % front, half limited: front spinning twice as fast as the rear.
        {40.0f, 20.0f, 1, 1, 0.4f, 0.5f, false, 0.2f + 0.5f * 8.0f / 32.0f, 0.3f + 0.5f * 24.0f / 32.0f},
        // Axles turning alike keep the bias.
        {20.0f, 20.0f, 1, 1, 0.6f, 1.0f, false, 0.6f, 0.4f},
        // Open: one side off the ground, no factor, an axle, or wheels at rest.
        {40.0f, 20.0f, 0, 1, 0.4f, 0.5f, false, 0.4f, 0.6f},
        {40.0f, 20.0f, 1, 1, 0.4f, 0.0f, false, 0.4f, 0.6f},
        {40.0f, 20.0f, 1, 1, 0.5f, 1.0f, true, 0.5f, 0.5f},
        {0.0f, 0.0f, 1, 1, 0.3f, 1.0f, false, 0.3f, 0.7f},
    };
    for (const Case& c : cases) {
        const Differential d = Split(c.front, c.rear, c.traction0, c.traction1, c.bias0, c.factor, c.isAxle);
        EXPECT_NEAR(d.torque_split[0], c.split0, 1e-5f) << c.front << "/" << c.rear << " factor " << c.factor;
        EXPECT_NEAR(d.torque_split[1], c.split1, 1e-5f) << c.front << "/" << c.rear << " factor " << c.factor;
    }
    // States the direction on its own, apart from the formula: the faster front must get less than
    // its 0.4 bias.
    EXPECT_LT(Split(40.0f, 20.0f, 1, 1, 0.4f, 0.5f, false).torque_split[0], 0.4f);
}

}  // namespace
