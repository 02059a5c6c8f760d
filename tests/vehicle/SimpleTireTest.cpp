// The AI car's tyre on the demo car's tyre and brake records: the slip-angle
// ramp, the friction circle, the handbrake slide, landing, low-speed brakes
// and the surface grip.
#include <gtest/gtest.h>

#include <cmath>

#include "SuspensionFixture.h"
#include "gameplay/GArcadeStatus.h"
#include "vehicle/SuspensionSimple.h"

namespace {

using namespace SuspensionFixture;
using SimpleTire = SuspensionSimple::Tire;

// With a 0.3 m radius, a road speed of 10 m/s means a wheel turning at about 33.3 rad/s, the
// conversion behind the expected wheel speeds below.
constexpr float kSimpleTireRadius = 0.3f;
constexpr float kLoad = 4000.0f;
constexpr float kDegToRad = 0.0174533f;

// Each tyre from MakeTire holds raw pointers to mTires and mBrakes, so it has to die before
// TearDown. The tests keep their tyres as locals, which ensures that.
class SimpleTireTest : public SuspensionTest {
protected:
    void SetUp() override
    {
        SuspensionTest::SetUp();
        mTires = std::make_unique<Attrib::Gen::tires>(Attrib::StringToKey("demo_coupe"), 0u);
        mBrakes = std::make_unique<Attrib::Gen::brakes>(Attrib::StringToKey("demo_coupe"), 0u);
        mVehicle = std::make_unique<Attrib::Gen::pvehicle>(Attrib::StringToKey("demo_coupe"), 0u);
        // Built from *mVehicle, so the vehicle record has to exist first, and TearDown releases
        // the status before it.
        mStatus = std::make_unique<GArcadeStatus>(nullptr, *mVehicle);
    }
    void TearDown() override
    {
        mStatus.reset();
        mVehicle.reset();
        mBrakes.reset();
        mTires.reset();
        SuspensionTest::TearDown();
    }

    // A tyre of the given corner on the surface, rolling at the speed.
    std::unique_ptr<SimpleTire> MakeTire(int index, float speed, const char* surface = "asphalt",
                                   float tractionBoost = 1.0f)
    {
        auto tire = std::make_unique<SimpleTire>(kSimpleTireRadius, index, mTires.get(), mBrakes.get());
        tire->mSurface = SimSurface(Attrib::StringToKey(surface));
        tire->MatchSpeed(speed);
        tire->BeginFrame(0.5f, 1.0f, tractionBoost);
        return tire;
    }
    // One loaded step without cornering drag, at full lateral factor and unit grip scale.
    float Loaded(SimpleTire& tire, float lat_vel, float fwd_vel, float staticGrip = 1.2f)
    {
        // Returns the lateral force; the longitudinal one is read from the tyre's mLongitudeForce
        // afterwards. A staticGrip of 100 lifts the friction circle to at least 400000 N, far
        // above the forces tested, so a test can look at one effect without the circle cutting it.
        return tire.UpdateLoaded(lat_vel, fwd_vel, fwd_vel, kLoad, kDt, 0.0f, 1.0f, 1.0f, staticGrip,
                                 mTires->DYNAMIC_GRIP().Rear, *mStatus);
    }

    std::unique_ptr<Attrib::Gen::tires> mTires;
    std::unique_ptr<Attrib::Gen::brakes> mBrakes;
    std::unique_ptr<Attrib::Gen::pvehicle> mVehicle;
    std::unique_ptr<GArcadeStatus> mStatus;
};

TEST_F(SimpleTireTest, LateralForceRampsUpToTwelveDegreesOfSlip)
{
    // The expected forces below carry no dynamic grip factor, which holds only while this record
    // value is 1.
    ASSERT_FLOAT_EQ(mTires->DYNAMIC_GRIP().Rear, 1.0f);
    // The share grows linearly up to 12 degrees and then stays at 1: 3 degrees gives 3 / 12 =
    // 0.25, while 30 and 80 degrees both give the full force.
    const struct {
        float degrees, share;
    } cases[] = {{0.0f, 0.0f}, {3.0f, 0.25f}, {6.0f, 0.5f}, {12.0f, 1.0f}, {30.0f, 1.0f}, {80.0f, 1.0f}};
    for (const auto& c : cases) {
        for (float side : {1.0f, -1.0f}) {
            auto tire = MakeTire(0, 20.0f);
            // Turns the slip angle into a sideways speed: 12 degrees at 20 m/s is 20 x 0.2126,
            // about 4.25 m/s.
            const float lat = side * 20.0f * std::tan(c.degrees * kDegToRad);
            // A wide friction circle keeps the ramp itself in view.
            const float force = Loaded(*tire, lat, 20.0f, 100.0f);
            // The force opposes the sideways motion, hence -side. Its peak is 1.54 x 4000 = 6160
            // N, and the tolerance is 1% of that peak so that the zero-degree case has some room
            // too.
            EXPECT_NEAR(force, -side * 1.54f * kLoad * c.share, 0.01f * 1.54f * kLoad) << c.degrees << " deg";
        }
    }
}

TEST_F(SimpleTireTest, BothForcesStayInsideTheFrictionCircleThatBrakingWidens)
{
    for (int index : {0, 2}) {
        for (float brake : {0.0f, 0.5f, 1.0f}) {
            for (float ebrake : {0.0f, 1.0f}) {
                for (float degrees : {4.0f, 12.0f, 45.0f}) {
                    auto tire = MakeTire(index, 25.0f, "asphalt", 1.3f);
                    tire->mBrake = brake;
                    // Tyre 0 gets no handbrake, so for it both ebrake passes run the same case.
                    tire->mEBrake = index >= 2 ? ebrake : 0.0f;
                    // Full drive on a spinning wheel.
                    tire->mAppliedTorque = 3000.0f;
                    tire->mAllowSlip = true;
                    // 150 rad/s x 0.3 m is 45 m/s at the tread against 25 m/s of road, so the
                    // wheel spins 20 m/s too fast and asks for a large longitudinal force beside
                    // the lateral one.
                    tire->mAV = 150.0f;
                    Loaded(*tire, 25.0f * std::tan(degrees * kDegToRad), 25.0f);
                    // Without brakes the limit is 1.3 x 4000 x 1.2 = 6240 N; full braking
                    // multiplies it by 3.5 to 21840 N.
                    const float limit = 1.3f * kLoad * 1.2f * (1.0f + 2.5f * brake);
                    // The limit applies to the combined length of the two forces, not to either
                    // alone. The extra 0.01% absorbs float rounding.
                    EXPECT_LE(std::hypot(tire->mLateralForce, tire->mLongitudeForce), limit * 1.0001f)
                        << "tyre " << index << " brake " << brake << " handbrake " << ebrake << " at " << degrees;
                }
            }
        }
    }
}

TEST_F(SimpleTireTest, AHandbrakedRearTyreSlidesAlongTheSkidWithItsWheelStill)
{
    auto tire = MakeTire(2, 10.0f);
    for (int step = 0; step < 5; ++step) {
        tire->BeginFrame(0.5f, 1.0f, 1.0f);
        tire->mEBrake = 1.0f;
        Loaded(*tire, 2.0f, 10.0f, 100.0f);
        EXPECT_TRUE(tire->mBrakeLocked);
        EXPECT_EQ(tire->mAV, 0.0f);
        // The wheel stops at the end of the step that locks it; from then on
        // it slips -10 m/s, with 2 m/s across: the longitudinal share / 1.5,
        // the lateral share x 1.5.
        if (step == 0) continue;
        EXPECT_LT(tire->mLongitudeForce, 0.0f);
        EXPECT_LT(tire->mLateralForce, 0.0f);
        // The shares work out as (-10 / 1.5) / (-2 x 1.5) = 2.22, which is the same as -10 / (2.25
        // x -2). Comparing the ratio keeps load and grip out of the check.
        EXPECT_NEAR(tire->mLongitudeForce / tire->mLateralForce, -10.0f / (2.25f * -2.0f), 1e-3f);
    }
    // A front tyre never locks: it rolls with the road.
    auto front = MakeTire(0, 10.0f);
    front->mEBrake = 1.0f;
    Loaded(*front, 2.0f, 10.0f);
    EXPECT_FALSE(front->mBrakeLocked);
    EXPECT_NEAR(front->mAV, 10.0f / kSimpleTireRadius, 1e-3f);
}

TEST_F(SimpleTireTest, ALandingTyreStartsAtRoadSpeedUnlessTheHandbrakeHoldsIt)
{
    for (bool handbrake : {false, true}) {
        auto tire = MakeTire(2, 15.0f);
        // Airborne, the driven wheel spins up.
        tire->mAppliedTorque = 500.0f;
        tire->mEBrake = handbrake ? 1.0f : 0.0f;
        for (int step = 0; step < 30; ++step) tire->UpdateFree(kDt);
        EXPECT_EQ(tire->mLoad, 0.0f);
        tire->BeginFrame(0.5f, 1.0f, 1.0f);
        tire->mAllowSlip = true;
        tire->mEBrake = handbrake ? 1.0f : 0.0f;
        Loaded(*tire, 0.0f, 15.0f);
        if (handbrake) {
            EXPECT_EQ(tire->mAV, 0.0f);
            // Slip is tread speed minus road speed, so a held wheel at 15 m/s gives 0 - 15 = -15.
            EXPECT_NEAR(tire->mSlip, -15.0f, 1e-4f);
        } else {
            // Spin kept from the airborne steps would show here as positive slip on the first
            // loaded step.
            EXPECT_NEAR(tire->mSlip, 0.0f, 1e-4f);
            EXPECT_NEAR(tire->mAV, 15.0f / kSimpleTireRadius, 0.05f);
        }
    }
}

TEST_F(SimpleTireTest, BelowOneMetrePerSecondTheBrakeHoldsInProportionToTheSpeed)
{
    // Negative because it opposes forward rolling; the case at -5 m/s flips the sign.
    const float fullTorque = -10.0f * 1.3558f * mBrakes->BRAKES().Front;
    // Below 1 m/s the torque is brake x load x speed / radius: 0.5 x 4000 x 0.9 / 0.3 = 6000 for
    // the half-braked case. It reaches zero at standstill, so the brake cannot push a stopped car.
    const struct {
        float speed, brake, torque;
    } cases[] = {
        {0.5f, 1.0f, -kLoad * 0.5f / kSimpleTireRadius}, {-0.5f, 1.0f, kLoad * 0.5f / kSimpleTireRadius},
        {0.9f, 0.5f, -0.5f * kLoad * 0.9f / kSimpleTireRadius}, {0.0f, 1.0f, 0.0f},
        {5.0f, 1.0f, fullTorque}, {-5.0f, 1.0f, -fullTorque},
    };
    for (const auto& c : cases) {
        auto tire = MakeTire(0, c.speed);
        tire->mBrake = c.brake;
        Loaded(*tire, 0.0f, c.speed, 100.0f);
        EXPECT_NEAR(tire->mAppliedTorque, c.torque, 0.01f) << c.speed;
        EXPECT_NEAR(tire->mLongitudeForce, c.torque / kSimpleTireRadius, 0.05f) << c.speed;
    }
    // Nearly stopped, the sideways force fades with the sideways speed.
    auto slow = MakeTire(0, 0.5f);
    auto slower = MakeTire(0, 0.5f);
    const float full = Loaded(*slow, 0.5f, 0.5f, 100.0f);
    // The slip angles are 45 and about 27 degrees, both past the 12-degree end of the ramp, so the
    // ramp alone would give equal forces. The difference comes from the low-speed fade.
    const float faded = Loaded(*slower, 0.25f, 0.5f, 100.0f);
    EXPECT_LT(std::fabs(faded), std::fabs(full));
}

TEST_F(SimpleTireTest, OnlyUnbrakedRearTyresFeelTheSurfaceGrip)
{
    const struct {
        int index;
        float brake;
        float lateral, longitudinal;  // share kept on the slippery surface
    } cases[] = {{0, 0.0f, 1.0f, 1.0f}, {1, 0.3f, 1.0f, 1.0f}, {2, 0.0f, 0.5f, 0.25f}, {3, 0.3f, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        float lat[2], lon[2];
        int k = 0;
        // The order matters: asphalt fills slot 0 as the baseline and the slippery surface fills
        // slot 1.
        for (const char* surface : {"asphalt", "test_ice"}) {
            auto tire = MakeTire(c.index, 20.0f, surface);
            tire->mBrake = c.brake;
            tire->mAppliedTorque = 400.0f;
            lat[k] = Loaded(*tire, 20.0f * std::tan(4.0f * kDegToRad), 20.0f, 100.0f);
            // The index advances only here, after the lateral force was stored, so both forces of
            // a surface share a slot.
            lon[k++] = tire->mLongitudeForce;
        }
        EXPECT_NEAR(lat[1], lat[0] * c.lateral, 1e-2f) << "tyre " << c.index;
        EXPECT_NEAR(lon[1], lon[0] * c.longitudinal, 1e-2f) << "tyre " << c.index;
    }
}

}  // namespace
