// Tests of the traffic car's and the scripted car's engines: free revving on
// its side, engine braking past the red line, the scripted car's gear from
// its wheels, the cinematic neutral rev and placing either car at a speed.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "vehicle/EngineSpline.h"
#include "vehicle/EngineTraffic.h"

namespace {

using namespace EngineFixture;

// Steps the two light engines, EngineTraffic and EngineSpline, and checks their gear, rpm, drive
// torque and sound answers. MakeLight builds "test_tuned", swaps its driver and engine behaviours
// by override and then looks up the driver, the wheels and the engine. The tests set the pedals
// through mDriver and the wheel speeds through Spin, then call OnTaskSimulate on the engine
// itself, so the suspension does not change the spin between steps. Tests that need several cars
// delete mCar before making the next.
class EngineTrafficTest : public EngineTest {
protected:
    // "test_tuned" (engine braking table, 1000 to 6500 rpm) with the named engine.
    template <typename T>
    T* MakeLight(const char* engine)
    {
        mCar = Make("test_tuned");
        if (mCar == nullptr) return nullptr;
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_AI.GetHash32()), UCrc32("EngineDriver"));
        mCar->SetBehaviorOverride(UCrc32(BEHAVIOR_MECHANIC_ENGINE.GetHash32()), UCrc32(engine));
        // The overrides take effect here, so the lookups below have to follow; made earlier, they
        // would not find the EngineDriver and the engine asked for.
        mCar->CommitBehaviorOverrides();
        mDriver = Find<EngineDriver>(*mCar, BEHAVIOR_MECHANIC_AI);
        mWheels = Find<EngineTestSuspension>(*mCar, BEHAVIOR_MECHANIC_SUSPENSION);
        // A missing part gives null, which the callers' ASSERT_NE turns into a failed test instead
        // of a crash on mDriver or mWheels.
        if (mDriver == nullptr || mWheels == nullptr) return nullptr;
        return Find<T>(*mCar, BEHAVIOR_MECHANIC_ENGINE);
    }
    void Spin(float w)
    {
        for (float& s : mWheels->mWheelSpin) s = w;
    }
};

TEST_F(EngineTrafficTest, OnItsSideTheTrafficEngineRevsFreelyWithoutDrive)
{
    EngineTraffic* engine = MakeLight<EngineTraffic>("EngineTraffic");
    ASSERT_NE(engine, nullptr);
    mDriver->mGas = 1.0f;
    Spin(20.0f);
    engine->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_GT(engine->GetDriveTorque(), 0.0f) << "upright, in gear, the throttle drives the wheels";

    // A quarter turn about the car's length: its up axis (v1) lies level along -x, and its forward
    // axis (v2) stays as it was.
    UMath::Matrix4 side{};
    side.v0 = {0.0f, 1.0f, 0.0f, 0.0f};
    side.v1 = {-1.0f, 0.0f, 0.0f, 0.0f};
    side.v2 = {0.0f, 0.0f, 1.0f, 0.0f};
    side.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
    mCar->GetRigidBody()->SetOrientation(side);
    const float before = engine->GetRPM();
    for (int i = 0; i < 30; ++i) engine->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_EQ(engine->GetDriveTorque(), 0.0f);
    EXPECT_GT(engine->GetRPM(), before);
    // Half a second at full gas is held at the red line of 6500, with 0.1 rpm for rounding.
    EXPECT_LE(engine->GetRPM(), 6500.0f + 0.1f);
}

TEST_F(EngineTrafficTest, WheelsPastTheGearsTopSpeedGetEngineBrakingInsteadOfDrive)
{
    EngineTraffic* engine = MakeLight<EngineTraffic>("EngineTraffic");
    ASSERT_NE(engine, nullptr);
    // The wheel speed below is too fast for first gear, so the test means nothing in another gear.
    ASSERT_EQ(engine->GetGear(), G_FIRST);
    mDriver->mGas = 1.0f;
    Spin(100.0f);  // about 30 m/s: far beyond first gear's top speed
    engine->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_TRUE(engine->IsEngineBraking());
    EXPECT_LT(engine->GetDriveTorque(), 0.0f);
}

TEST_F(EngineTrafficTest, TheSplineEnginePicksReverseAndFirstFromTheWheels)
{
    struct Case {
        GearID from;
        float w;
        GearID expected;
    };
    // The wheels have to pass a threshold between 3.1 and 3.2 rad/s, in either direction, to
    // change the gear. Below it the engine keeps the gear it has, so wheels rocking about zero do
    // not flip it between first and reverse.
    const Case cases[] = {
        {G_FIRST, -3.2f, G_REVERSE}, {G_FIRST, -3.1f, G_FIRST},   {G_NEUTRAL, 3.2f, G_FIRST},
        {G_REVERSE, 3.2f, G_FIRST},  {G_REVERSE, 3.1f, G_REVERSE}, {G_REVERSE, -10.0f, G_REVERSE},
    };
    for (const Case& c : cases) {
        EngineSpline* engine = MakeLight<EngineSpline>("EngineSpline");
        ASSERT_NE(engine, nullptr);
        // A new car is already in first, so the other starting gears are the ones that need a
        // shift.
        if (c.from != G_FIRST) {
            ASSERT_TRUE(engine->Shift(c.from));
        }
        Spin(c.w);
        engine->OnTaskSimulate(1.0f / 60.0f);
        EXPECT_EQ(engine->GetGear(), c.expected) << "from " << c.from << " at " << c.w;
        EXPECT_EQ(engine->GetDriveTorque(), 0.0f);
        delete mCar;
    }
}

TEST_F(EngineTrafficTest, ACinematicNeutralRevRisesAtItsRateAndJumpsAtRateZero)
{
    EngineSpline* engine = MakeLight<EngineSpline>("EngineSpline");
    ASSERT_NE(engine, nullptr);
    // Puts the engine at its idle of 1000 rpm, the start that the figures below count from.
    engine->RestoreState();
    // Half-way between idle and red line, a fifth of the span a second.
    engine->SetNeutralRev(true, 0.5f, 0.2f);
    // Half a second at 0.2 of the span a second is 0.1 of the 5500 rpm between idle and red line:
    // 1550 rpm.
    engine->OnTaskSimulate(0.5f);
    EXPECT_NEAR(engine->GetRPM(), 1000.0f + 0.1f * 5500.0f, 0.1f);
    EXPECT_EQ(engine->GetGear(), G_NEUTRAL);
    // Five more seconds would add the whole span, but the rev stops at its target of 1000 + 0.5 x
    // 5500 = 3750.
    for (int i = 0; i < 10; ++i) engine->OnTaskSimulate(0.5f);
    EXPECT_NEAR(engine->GetRPM(), 3750.0f, 0.1f) << "no overshoot";

    engine->SetNeutralRev(true, 0.8f, 0.0f);
    engine->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_NEAR(engine->GetRPM(), 1000.0f + 0.8f * 5500.0f, 0.1f);
    // The gas is worked back from the rpm: (5400 - 1000) / 5500 = 0.8.
    EXPECT_NEAR(mDriver->GetControlGas(), 0.8f, 1e-4f) << "the gas shows the rpm between idle and red line";

    engine->SetNitro(true);
    EXPECT_TRUE(engine->IsNOSEngaged());
    engine->RestoreState();
    EXPECT_FALSE(engine->IsNOSEngaged());
    EXPECT_EQ(engine->GetRPM(), 1000.0f);
}

TEST_F(EngineTrafficTest, BothEnginesAnswerTheSoundQueriesWithZero)
{
    EngineTraffic* traffic = MakeLight<EngineTraffic>("EngineTraffic");
    ASSERT_NE(traffic, nullptr);
    mDriver->mGas = 1.0f;
    Spin(30.0f);
    traffic->OnTaskSimulate(1.0f / 60.0f);
    // The engine is turning above idle, so the zeros below are not those of an engine at rest.
    EXPECT_GT(traffic->GetRPM(), 1000.0f);
    EXPECT_EQ(traffic->GetAudioRPM(), 0.0f);
    EXPECT_EQ(traffic->GetAudioLoad(), 0.0f);
    delete mCar;
    EngineSpline* spline = MakeLight<EngineSpline>("EngineSpline");
    ASSERT_NE(spline, nullptr);
    Spin(30.0f);
    spline->OnTaskSimulate(1.0f / 60.0f);
    EXPECT_GT(spline->GetRPM(), 0.0f);
    EXPECT_EQ(spline->GetAudioRPM(), 0.0f);
    EXPECT_EQ(spline->GetAudioLoad(), 0.0f);
}

// A car placed at a speed takes the lowest gear that reaches it, so its
// engine never runs past the red line; beyond every gear, the top gear.
TEST_F(EngineTrafficTest, PlacedAtASpeedTheEngineTakesTheLowestGearThatReachesIt)
{
    for (const char* name : {"EngineTraffic", "EngineSpline"}) {
        // EngineLight is the common base, so one lookup type serves both engines.
        IEngine* engine = MakeLight<EngineLight>(name);
        ASSERT_NE(engine, nullptr) << name;
        ITransmission* gearbox = dynamic_cast<ITransmission*>(engine);
        ASSERT_NE(gearbox, nullptr);
        struct Case {
            float speed;
            GearID gear;
        };
        // First tops out near 19 m/s, second near 29 m/s.
        for (const Case& c : {Case{10.0f, G_FIRST}, Case{20.0f, G_SECOND}, Case{200.0f, gearbox->GetTopGear()},
                              Case{-5.0f, G_REVERSE}, Case{0.0f, G_FIRST}}) {
            engine->MatchSpeed(c.speed);
            EXPECT_EQ(gearbox->GetGear(), c.gear) << name << " at " << c.speed;
        }
        delete mCar;
    }
}

}  // namespace
