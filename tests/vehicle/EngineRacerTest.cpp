// Tests of the racing engine's drivetrain: the demo car's figures, the clutch
// at rest, free revving, the rev limit of each gearbox, engine braking, the
// speed limiter, rpm smoothing, free wheels and sabotage.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"

namespace {

using namespace EngineFixture;

// Steps a racing engine in a test car and compares its rpm, clutch state, throttle and torque with
// figures worked out by hand. The fixture tests get the car from MakeEngine and then feed the
// engine through mDriver (pedals and gearbox mode) and mWheels (road speed and wheel spin). Run
// advances the simulation, so inputs have to be set before it and results read after it. Loops
// that need a new car for each case delete mCar at the end of the pass. The smoothing test needs
// no car and calls Engine_SmoothRPM directly.
class EngineRacerTest : public EngineTest {};

TEST_F(EngineRacerTest, TheDemoCarsFigures)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NEAR(engine->GetEngineTorque(4000.0f), 406.74f, 0.01f);
    EXPECT_NEAR(engine->GetMaxTractionForce(), 16214.5f, 1.0f);
    const BehaviorSpecsPtr<Attrib::Gen::engine> tuning(mCar, 0);
    EXPECT_NEAR(Physics::Info::EngineInertia(tuning, true), 0.275f, 1e-6f);
    // This is 0.35 of the figure above (0.275 x 0.35 = 0.09625). The neutral test divides torque
    // by it, so false stands for an engine revving apart from the drivetrain.
    EXPECT_NEAR(Physics::Info::EngineInertia(tuning, false), 0.09625f, 1e-6f);

    EXPECT_EQ(engine->GetTopGear(), G_FIFTH);
    for (GearID g : {G_FIRST, G_SECOND, G_THIRD, G_FOURTH})
        EXPECT_NEAR(engine->GetShiftPoint(g, static_cast<GearID>(g + 1)), 6250.0f, 0.5f) << g;
    // Fifth has no higher gear to shift to, so its entry is the red line instead of 6250.
    EXPECT_NEAR(engine->mShiftUpRPM[G_FIFTH], 6500.0f, 0.5f);
    // Each entry is the rpm at the road speed where the next lower gear would turn at 6250, so a
    // down-shift lands on that gear's up-shift point. Second to first: 6250 x 17.12 / 27.24 is
    // about 3928.
    const float down[] = {3928.6f, 4261.4f, 4583.3f, 5113.6f};
    for (int g = G_SECOND; g <= G_FIFTH; ++g)
        EXPECT_NEAR(engine->GetShiftPoint(static_cast<GearID>(g), static_cast<GearID>(g - 1)), down[g - G_SECOND], 0.1f)
            << g;

    const float atRedLine[] = {17.12f, 27.24f, 39.95f, 54.48f, 66.58f};
    // Speed grows with the rpm above the idle of 1000, not with the rpm itself: in first, 17.12 x
    // (6250 - 1000) / (6500 - 1000) = 16.34, where a plain 6250 / 6500 would give 16.46.
    const float atShift[] = {16.34f, 26.00f, 38.13f, 52.00f};
    for (int g = G_FIRST; g <= G_FIFTH; ++g) {
        EXPECT_NEAR(engine->CalcSpeedometer(6500.0f, g), atRedLine[g - G_FIRST], 0.01f) << g;
        // atShift holds the four gears that can shift up; fifth would read past its end.
        if (g < G_FIFTH) {
            EXPECT_NEAR(engine->CalcSpeedometer(6250.0f, g), atShift[g - G_FIRST], 0.01f) << g;
        }
    }
    EXPECT_NEAR(engine->GetMaxSpeedometer(), 66.58f, 0.01f);

    struct Guess {
        float speed;
        GearID gear;
        float rpm;
    };
    // GuessGear picks the lowest gear whose red-line speed reaches the given speed: 40 m/s is just
    // past third's 39.95, so it takes fourth. GuessRPM is the speedometer formula turned round: 5
    // m/s in first is 1000 + 5500 x 5 / 17.12, about 2606.
    for (const Guess& c : {Guess{0.0f, G_FIRST, 1000.0f}, Guess{5.0f, G_FIRST, 2606.0f}, Guess{10.0f, G_FIRST, 4213.0f},
                           Guess{20.0f, G_SECOND, 5039.0f}, Guess{30.0f, G_THIRD, 5130.0f},
                           Guess{40.0f, G_FOURTH, 5039.0f}}) {
        EXPECT_EQ(engine->GuessGear(c.speed), c.gear) << c.speed;
        EXPECT_NEAR(engine->GuessRPM(c.speed, c.gear), c.rpm, 1.0f) << c.speed;
    }
}

TEST_F(EngineRacerTest, AtRestInFirstTheClutchSlipsUntilTheThrottleReengagesIt)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mWheels->Roll(0.0f);
    EXPECT_FLOAT_EQ(engine->GetRPM(), 1000.0f);
    EXPECT_EQ(engine->GetGear(), G_FIRST);
    EXPECT_EQ(engine->mClutch.GetState(), Clutch::ENGAGED);

    Run(30);
    EXPECT_EQ(engine->mClutch.GetState(), Clutch::DISENGAGED);
    EXPECT_FLOAT_EQ(engine->GetRPM(), 1000.0f);
    EXPECT_FLOAT_EQ(engine->GetDriveTorque(), 0.0f);

    mDriver->mGas = 1.0f;
    // Two steps of 0.01 s end before the clutch has closed, which catches the state in between: it
    // is still ENGAGING but already passes torque.
    Run(2);
    EXPECT_EQ(engine->mClutch.GetState(), Clutch::ENGAGING);
    EXPECT_GT(engine->GetDriveTorque(), 0.0f);
    Run(3);  // 0.05 s in all
    EXPECT_EQ(engine->mClutch.GetState(), Clutch::ENGAGED);
}

TEST_F(EngineRacerTest, InNeutralTheEngineRevsFreelyOnALighterInertia)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mDriver->mAutomatic = false;  // an automatic box would take first at once
    ASSERT_TRUE(engine->Shift(G_NEUTRAL));
    mDriver->mGas = 1.0f;
    Run(1);
    // The torque is the one at idle, where the step began. Dividing by 0.275 instead would give
    // about a third of this acceleration.
    EXPECT_NEAR(engine->mAngularAcceleration, engine->GetEngineTorque(1000.0f) / 0.09625f, 1.0f);
    EXPECT_FLOAT_EQ(engine->GetDriveTorque(), 0.0f);
    int steps = 1;
    // The loop stops 1 rpm short of the 7000 maximum to allow for rounding, and the cap of 40
    // steps ends it if the engine never gets there.
    while (engine->mAngularVelocity * kRadToRPM < 6999.0f && steps < 40) {
        Run(1);
        ++steps;
        EXPECT_FLOAT_EQ(engine->GetDriveTorque(), 0.0f);
    }
    EXPECT_NEAR(engine->mAngularVelocity * kRadToRPM, 7000.0f, 1.0f);
    EXPECT_LE(steps, 14);
}

// The rear (driven) wheels spin in the air: they are held to the engine's top
// speed through first gear, the engine to the red line of an automatic box or
// the maximum of a manual one, and the automatic box may not shift up.
TEST_F(EngineRacerTest, EachGearboxHasItsRevLimitAndFreeWheelsFollowIt)
{
    struct Case {
        bool automatic;
        float limit;
    };
    for (const Case& c : {Case{true, 6500.0f}, Case{false, 7000.0f}}) {
        ProbeEngine* engine = MakeEngine();
        ASSERT_NE(engine, nullptr);
        mDriver->mAutomatic = c.automatic;
        mDriver->mGas = 1.0f;
        mWheels->mOnGround = 2;
        // The top wheel speed in rad/s is the engine's limit divided by first gear and final
        // drive: 6500 rpm is 680.7 rad/s, and over 3.5 x 3.7 = 12.95 that leaves 52.6. For 7000
        // rpm it is 56.6.
        const float wheelLimit = c.limit / kRadToRPM / (3.5f * 3.7f);
        float most = 0.0f;
        for (int i = 0; i < 120; ++i) {
            // 100 rad/s is above both limits and is written again before each step, so every step
            // has to pull the wheels back down.
            mWheels->mWheelSpin[2] = mWheels->mWheelSpin[3] = 100.0f;
            Run(1);
            EXPECT_LE(mWheels->mWheelSpin[2], wheelLimit + 1e-3f);
            most = std::fmax(most, engine->GetRPM());
        }
        EXPECT_EQ(engine->GetGear(), G_FIRST) << c.automatic;
        EXPECT_LE(most, c.limit + 0.5f) << c.automatic;
        // The lower bound shows that the engine really reaches its limit; an engine stuck at idle
        // would pass the check above.
        EXPECT_GT(most, c.limit - 10.0f) << c.automatic;
        delete mCar;
    }
}

TEST_F(EngineRacerTest, LiftingOffBrakesWithTheEnginesTable)
{
    for (const char* car : {"test_tuned", "test_racer"}) {
        ProbeEngine* engine = MakeEngine(car);
        ASSERT_NE(engine, nullptr);
        const bool hasTable = std::string(car) == "test_tuned";
        // Engine and wheels start at the same 20 m/s, so the throttle is what changes between the
        // two steps.
        engine->MatchSpeed(20.0f);
        mWheels->Roll(20.0f);
        mDriver->mGas = 1.0f;
        Run(1);
        EXPECT_FALSE(engine->IsEngineBraking());
        EXPECT_GT(engine->GetDriveTorque(), 0.0f);
        mDriver->mGas = 0.0f;
        Run(1);
        EXPECT_EQ(engine->IsEngineBraking(), hasTable) << car;
        if (hasTable) {
            EXPECT_LT(engine->GetDriveTorque(), 0.0f);
        }
        delete mCar;
    }
}

// The speedometer stops at the limiter's start, so the limiter works on the
// road speed itself.
TEST_F(EngineRacerTest, AboveTheLimiterStartTheThrottleFadesOverItsRange)
{
    struct Case {
        float mph;
        float throttle;
    };
    // The limiter starts at 60 mph and closes the throttle over the next 10: at 65 mph (70 - 65) /
    // 10 = 0.5, at 68 mph 0.2. Below the start the throttle is untouched, and past 70 it stays at
    // 0.
    for (const Case& c : {Case{55.0f, 1.0f}, Case{65.0f, 0.5f}, Case{68.0f, 0.2f}, Case{75.0f, 0.0f}}) {
        ProbeEngine* engine = MakeEngine("test_tuned");
        ASSERT_NE(engine, nullptr);
        const float speed = c.mph * 0.44703f;
        engine->MatchSpeed(speed);
        mWheels->Roll(speed);
        mDriver->mGas = 1.0f;
        Run(1);
        EXPECT_NEAR(engine->mThrottle, c.throttle, 0.01f) << c.mph;
        EXPECT_LE(engine->GetSpeedometer(), 60.0f * 0.44703f + 1e-3f);
        delete mCar;
    }
}

TEST(EngineSmoothRPMTest, TheFallIsLimitedByInertiaAndTheShownRPMLags)
{
    struct Case {
        bool shifting, staging;
        GearID gear;
        float from, to, expected;
    };
    // inertia 0.275, 0.1 s: in gear 909 rpm at most, shifting or in neutral
    // 5455, staging 473; then 0.45 of the old and 0.55 of the new.
    const float inGear = 0.45f * 5000.0f + 0.55f * (5000.0f - 2500.0f / 0.275f * 0.1f);
    // The fall is held to 1300 / 0.275 x 0.1 = 473 rpm, so the result is 2250 + 0.55 x 4527 =
    // 4740; inGear comes to 4500 the same way.
    const float staged = 0.45f * 5000.0f + 0.55f * (5000.0f - 1300.0f / 0.275f * 0.1f);
    // Shifting lifts the in-gear limit except in first, and staging wins over shifting. Where 5455
    // rpm are allowed, the fall of 4000 is complete and gives 0.45 x 5000 + 0.55 x 1000 = 2800. A
    // rise is not limited: 450 + 2750 = 3200.
    for (const Case& c : {Case{false, false, G_THIRD, 5000.0f, 1000.0f, inGear},
                          Case{true, false, G_FIRST, 5000.0f, 1000.0f, inGear},
                          Case{true, false, G_THIRD, 5000.0f, 1000.0f, 2800.0f},
                          Case{false, false, G_NEUTRAL, 5000.0f, 1000.0f, 2800.0f},
                          Case{true, true, G_THIRD, 5000.0f, 1000.0f, staged},
                          Case{false, false, G_THIRD, 1000.0f, 5000.0f, 3200.0f}})
        EXPECT_NEAR(Engine_SmoothRPM(c.shifting, c.staging, c.gear, 0.1f, c.from, c.to, 0.275f), c.expected, 0.05f)
            << c.gear << c.shifting << c.staging;
    // With a step of 0 the limit would allow no fall at all and give 5000; 2800 shows that it is
    // skipped while the smoothing still applies.
    EXPECT_FLOAT_EQ(Engine_SmoothRPM(false, false, G_THIRD, 0.0f, 5000.0f, 1000.0f, 0.275f), 2800.0f);
}

TEST_F(EngineRacerTest, ASabotagedEngineStuttersAt12HzAndBlowsOnce)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mDriver->mAutomatic = false;
    ASSERT_TRUE(engine->Shift(G_NEUTRAL));
    // Idle in neutral: nothing else moves the engine.
    engine->mAngularVelocity = 3000.0f / kRadToRPM;
    engine->Sabotage(1.0f);
    EXPECT_TRUE(engine->IsSabotaged());
    engine->Sabotage(0.2f);  // a running sabotage keeps its time
    float expected = engine->mAngularVelocity;
    const float dt = 1.0f / 60.0f;
    for (int i = 1; i <= 50; ++i) {
        // The wave runs on the time left after the step, not on the time gone by.
        const float left = 1.0f - i * dt;
        // Each step scales the speed left by the step before, so the stutter builds on itself
        // until the clamp holds it. At 60 steps a second a 12 Hz wave repeats every 5 steps; the
        // first step has sin(2 pi x 11.8) = -0.95, which takes 3000 rpm to about 1573.
        expected = UMath::Clamp(expected * (1.0f + 0.5f * std::sin(6.2831855f * 12.0f * left)), 1000.0f / kRadToRPM,
                                7000.0f / kRadToRPM);
        Run(1, dt);
        ASSERT_NEAR(engine->mAngularVelocity, expected, expected * 1e-3f) << i;
    }
    EXPECT_TRUE(DrainEvents().empty());
    // The 50 steps above used 0.83 s of the 1 s; these 20 carry the time past its end, where the
    // engine blows.
    Run(20, dt);
    EXPECT_TRUE(engine->IsBlown());
    EXPECT_FALSE(engine->IsSabotaged());
    EXPECT_EQ(DrainEvents(), (std::vector<std::string>{"EEngineBlown"}));
    // A second Blow must post nothing; the empty queue checked further down covers this call too.
    engine->Blow();
    engine->Sabotage(1.0f);  // a blown engine cannot be sabotaged
    EXPECT_FALSE(engine->IsSabotaged());
    mDriver->mGas = 1.0f;
    Run(5, dt);
    EXPECT_FLOAT_EQ(engine->mThrottle, 0.0f);
    EXPECT_TRUE(DrainEvents().empty());
    engine->Repair();
    EXPECT_FALSE(engine->IsBlown());
}

}  // namespace
