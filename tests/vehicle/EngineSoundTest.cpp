// Tests of the racing engine's induction and sound signals: turbo and
// supercharger spool, the boost gauge's rate, the burnout sound and the sound
// load of a car with and without torque.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"

namespace {

using namespace EngineFixture;

class EngineSoundTest : public EngineTest {};

// The turbo of "test_turbo" boosts from 3750 rpm and spools up in 1 s and down in 0.5 s.
TEST_F(EngineSoundTest, ATurboSpoolsOnlyAboveItsBoostRpmAndLosesSpoolInEveryShift)
{
    ProbeEngine* engine = MakeEngine("test_turbo");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->InductionType(), Physics::Info::INDUCTION_TURBO_CHARGER);
    EXPECT_FLOAT_EQ(engine->GetMaxInductionPSI(), 15.0f);
    engine->mThrottle = 1.0f;
    engine->mAngularVelocity = 3700.0f / kRadToRPM;
    engine->DoInduction(nullptr, 0.1f);
    EXPECT_FLOAT_EQ(engine->InductionSpool(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetInductionPSI(), 0.0f);

    engine->mAngularVelocity = 5000.0f / kRadToRPM;
    engine->mThrottle = 0.25f;  // half spool wanted
    for (int i = 1; i <= 8; ++i) {
        engine->DoInduction(nullptr, 0.1f);
        EXPECT_NEAR(engine->InductionSpool(), std::fmin(0.1f * i, 0.5f), 1e-5f) << i;
    }
    engine->mThrottle = 1.0f;
    engine->DoInduction(nullptr, 0.1f);
    EXPECT_NEAR(engine->InductionSpool(), 0.6f, 1e-5f);
    engine->mGearShiftTimer = 0.2f;
    engine->DoInduction(nullptr, 0.1f);
    EXPECT_NEAR(engine->InductionSpool(), 0.4f, 1e-5f);
}

// The gauge moves at most 20 psi a second; a spool time of 0 follows the throttle at once.
TEST_F(EngineSoundTest, ASuperchargerSpoolsAtAnyRpmAndTheGaugeIsRateLimited)
{
    ProbeEngine* engine = MakeEngine("test_blower");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->InductionType(), Physics::Info::INDUCTION_SUPER_CHARGER);
    engine->mAngularVelocity = 1500.0f / kRadToRPM;
    engine->mThrottle = 0.25f;
    engine->DoInduction(nullptr, 0.01f);
    EXPECT_FLOAT_EQ(engine->InductionSpool(), 0.5f);
    engine->mThrottle = 1.0f;
    engine->DoInduction(nullptr, 0.01f);
    EXPECT_FLOAT_EQ(engine->InductionSpool(), 1.0f);
    EXPECT_NEAR(engine->GetInductionPSI(), 0.4f, 1e-5f);
    float previous = engine->GetInductionPSI();
    for (int i = 0; i < 100; ++i) {
        engine->DoInduction(nullptr, 0.01f);
        EXPECT_LE(engine->GetInductionPSI() - previous, 0.2f + 1e-5f);
        previous = engine->GetInductionPSI();
    }
    EXPECT_FLOAT_EQ(engine->GetInductionPSI(), 10.0f);
    engine->mThrottle = 0.0f;
    engine->DoInduction(nullptr, 0.01f);
    EXPECT_FLOAT_EQ(engine->InductionSpool(), 0.0f);
    EXPECT_NEAR(engine->GetInductionPSI(), 9.8f, 1e-4f);

    ProbeEngine* plain = MakeEngine("test_racer");
    ASSERT_NE(plain, nullptr);
    plain->mThrottle = 1.0f;
    plain->DoInduction(nullptr, 0.1f);
    EXPECT_EQ(plain->InductionType(), Physics::Info::INDUCTION_NONE);
    EXPECT_FLOAT_EQ(plain->InductionSpool(), 0.0f);
}

TEST_F(EngineSoundTest, BrakeAndGasAtAStandstillRaiseTheSoundAlongTheBurnoutCurve)
{
    ProbeEngine* engine = MakeEngine("test_tuned");
    ASSERT_NE(engine, nullptr);
    mWheels->Roll(0.0f);
    mDriver->mGas = 1.0f;
    mDriver->mBrake = 1.0f;
    Run(30);
    // Half way along the curve (0, 0.5, 1, 1): 0.6875 of the way to MAX_RPM.
    const float half = engine->GetRPM() + 0.6875f * (7000.0f - engine->GetRPM());
    EXPECT_NEAR(engine->GetAudioRPM(), half, 60.0f);
    EXPECT_LT(engine->GetAudioRPM(), 7000.0f);
    Run(31);
    EXPECT_FLOAT_EQ(engine->GetAudioRPM(), 7000.0f);
    mDriver->mBrake = 0.0f;
    Run(1);
    EXPECT_NEAR(engine->GetAudioRPM(), engine->GetRPM(), 1e-3f);
}

// A car without torque has no load to show; a car with torque shows the
// share of its grip that the forward g-force uses.
TEST_F(EngineSoundTest, TheSoundLoadIsTheUsedShareOfTheGripAndZeroWithoutTorque)
{
    struct Case {
        const char* car;
        float g;
        float load;
    };
    const float half = 0.5f * 16214.5f / 1400.0f / 9.81f;
    for (const Case& c : {Case{"test_tuned", half, 0.5f}, Case{"test_tuned", 4.0f * half, 1.0f},
                          Case{"test_flat", 0.0f, 0.0f}, Case{"test_flat", 1.0f, 0.0f}}) {
        ProbeEngine* engine = MakeEngine(c.car);
        ASSERT_NE(engine, nullptr);
        mDriver->mGas = 1.0f;
        mWheels->mG = UMath::Vector3{0.0f, 0.0f, c.g};
        Run(1);
        EXPECT_FALSE(std::isnan(engine->GetAudioLoad())) << c.car;
        EXPECT_NEAR(engine->GetAudioLoad(), c.load, 1e-3f) << c.car << " " << c.g;
        delete mCar;
    }
}

}  // namespace
