// Tests of the drag engine: the optimal shift window and the bonus of an
// up-shift in it, judged up-shifts and their nitrous, the limiter while
// staging, heat, the torque a hot engine loses, the blown engine's
// countdown and a gearbox with first gear only.
#include <gtest/gtest.h>

#include <cmath>

#include "RaceExtrasFixture.h"

namespace {

using namespace RaceExtrasFixture;

// "x_dragengine": top gear fifth; the window is 200 + (gear - 1) / 5 x 400 rpm
// (the spread 400.5 cut to whole rpm); a perfect shift gives 0.1 of the
// nitrous bottle, a bad one takes 0.05.
class EngineDragsterTest : public RaceExtrasTest {
protected:
    // A drag car; a player's when player is given.
    ProbeDragster* MakeDragster(ExtrasPlayer* player, const char* name = "x_dragengine",
                                DriverClass driver = DRIVER_HUMAN)
    {
        ProbeDragster* engine = MakeDriven<ProbeDragster>(name, driver);
        if (player != nullptr) player->Enter(mCar);
        return engine;
    }
    static float Nitrous(const ProbeDragster* engine)
    {
        return engine->mPowerslideNOSCapacities[0] + engine->mPowerslideNOSCapacities[1];
    }
    // Puts the engine in gear at rpm with the advice the gearbox gives there.
    static void Ready(ProbeDragster* engine, GearID gear, float rpm)
    {
        engine->mGear = gear;
        engine->mRPM = rpm;
        engine->mShiftPotential = engine->UpdateShiftPotential(gear, rpm);
    }
};

TEST_F(EngineDragsterTest, TheShiftWindowWidensToTheTopGearAndRewardsItsStart)
{
    ExtrasPlayer player;
    ProbeDragster* engine = MakeDragster(&player);
    ASSERT_NE(engine, nullptr);
    engine->mGear = G_SECOND;
    EXPECT_FLOAT_EQ(engine->GetOptimalShiftRange(G_SECOND), 360.0f);
    EXPECT_FLOAT_EQ(engine->GetOptimalShiftRange(G_THIRD), 440.0f);
    EXPECT_FLOAT_EQ(engine->GetOptimalShiftRange(G_FIFTH), 600.0f);
    EXPECT_EQ(engine->GetOptimalShiftRange(G_NEUTRAL), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetPerfectShiftRange(), 440.0f);
    engine->mGear = G_FIFTH;
    EXPECT_EQ(engine->GetPerfectShiftRange(), 0.0f) << "no window out of the top gear";

    const float up = engine->mShiftUpRPM[G_SECOND];
    struct Case {
        float rpm, bonus;
    };
    for (const Case& c : {Case{up - 440.0f, 1.0f}, Case{up - 220.0f, 0.5f}, Case{up, -1.0f}, Case{up + 50.0f, -1.0f},
                          Case{up - 500.0f, 0.0f}})
        EXPECT_NEAR(engine->CalcPotentialShiftBonus(c.rpm, G_SECOND, G_THIRD), c.bonus, 1e-4f) << c.rpm;
    EXPECT_EQ(engine->CalcPotentialShiftBonus(up - 440.0f, G_THIRD, G_SECOND), 0.0f) << "down-shifts earn nothing";
}

// Each first up-shift into a gear is judged: at the window's start a perfect
// shift (boost and nitrous), at the up-shift point a miss (nitrous drained),
// just before the window good, well before it early.
TEST_F(EngineDragsterTest, UpShiftsAreJudgedByTheAdviceAtTheMomentOfTheShift)
{
    struct Case {
        float offset;  // rpm from the up-shift point
        ShiftStatus status;
        float nitrous;
        const char* event;
        float boost;
    };
    for (const Case& c : {Case{-440.0f, SHIFT_STATUS_PERFECT, 0.2f, "EPerfectShift", 0.75f},
                          Case{0.0f, SHIFT_STATUS_MISSED, -0.1f, "EMissShift", 0.0f},
                          Case{-500.0f, SHIFT_STATUS_GOOD, -0.1f, "EMissShift", 0.0f},
                          Case{-1000.0f, SHIFT_STATUS_NORMAL, -0.1f, "EMissShift", 0.0f}}) {
        ExtrasPlayer player;
    ProbeDragster* engine = MakeDragster(&player);
        ASSERT_NE(engine, nullptr);
        engine->mPowerslideNOSCapacities[0] = 0.5f;
        Ready(engine, G_SECOND, engine->mShiftUpRPM[G_SECOND] + c.offset);
        DrainEvents();
        ASSERT_TRUE(engine->Shift(G_THIRD));
        EXPECT_EQ(engine->GetShiftStatus(), c.status) << c.offset;
        EXPECT_NEAR(Nitrous(engine), 0.5f + c.nitrous, 1e-5f) << c.offset;
        EXPECT_EQ(Posted(c.event), 1) << c.offset;
        EXPECT_FLOAT_EQ(engine->GetBoost(), c.boost);
        EXPECT_EQ(engine->GetShiftBoost(), 1.0f) << "no boost while the gear changes";
        if (c.boost > 0.0f) {
            engine->mGearShiftTimer = 0.0f;
            EXPECT_FLOAT_EQ(engine->GetShiftBoost(), 1.75f);
        }
        // Down and up into third again: nothing more is judged for nitrous.
        engine->mGearShiftTimer = 0.0f;
        ASSERT_TRUE(engine->Shift(G_SECOND));
        engine->mGearShiftTimer = 0.0f;
        Ready(engine, G_SECOND, engine->mShiftUpRPM[G_SECOND] + c.offset);
        ASSERT_TRUE(engine->Shift(G_THIRD));
        EXPECT_NEAR(Nitrous(engine), 0.5f + c.nitrous, 1e-5f) << "second shift into third, " << c.offset;
        player.Leave();
        delete mCar;
        mCar = nullptr;
    }
}

TEST_F(EngineDragsterTest, AnAICarNeverMissesAndNeverHeats)
{
    ProbeDragster* engine = MakeDragster(nullptr, "x_dragengine", DRIVER_RACER);
    ASSERT_NE(engine, nullptr);
    const float up = engine->mShiftUpRPM[G_SECOND];
    EXPECT_EQ(engine->CalcPotentialShiftBonus(up, G_SECOND, G_THIRD), 0.0f);
    Ready(engine, G_SECOND, up + 100.0f);
    EXPECT_NE(engine->mShiftPotential, SHIFT_POTENTIAL_MISS);
    engine->mGear = G_THIRD;
    engine->mOverrev = 1.0f;
    engine->ComputeEngineHeat(1.0f);
    EXPECT_EQ(engine->GetHeat(), 0.0f);
}

TEST_F(EngineDragsterTest, TheRevLimiterWorksOnlyWhileStaging)
{
    ExtrasPlayer player;
    ProbeDragster* engine = MakeDragster(&player);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->UseRevLimiter());
    mCar->SetStaging(1);
    EXPECT_TRUE(engine->UseRevLimiter());
    // Staging, only neutral and first can be chosen.
    engine->mGear = G_NEUTRAL;
    EXPECT_EQ(engine->OnGearChange(G_SECOND), SHIFT_STATUS_NONE);
    EXPECT_EQ(engine->OnGearChange(G_FIRST), SHIFT_STATUS_NORMAL);
    mCar->SetStaging(0);
}

// Over the red line the engine heats at 0.45 a second and cools at 0.1; a
// hot engine loses up to 75 % of its torque above first gear, all of it at
// heat 0.6; at heat 1 it blows and, 3 s later, is running again.
TEST_F(EngineDragsterTest, OverRevvingHeatsTheEngineUntilItBlows)
{
    ExtrasPlayer player;
    ProbeDragster* engine = MakeDragster(&player);
    ASSERT_NE(engine, nullptr);
    engine->mGear = G_THIRD;
    engine->mOverrev = 0.5f;
    engine->ComputeEngineHeat(1.0f);
    EXPECT_FLOAT_EQ(engine->GetHeat(), 0.45f);
    engine->mOverrev = 0.0f;
    engine->ComputeEngineHeat(1.0f);
    EXPECT_FLOAT_EQ(engine->GetHeat(), 0.35f);

    struct Case {
        float heat;
        GearID gear;
        float factor;
    };
    for (const Case& c : {Case{0.3f, G_THIRD, 0.625f}, Case{0.6f, G_THIRD, 0.25f}, Case{0.9f, G_THIRD, 0.25f},
                          Case{0.9f, G_FIRST, 1.0f}}) {
        engine->mGear = c.gear;
        engine->mHeat = 0.0f;
        const float cold = engine->GetEngineTorque(4000.0f);
        engine->mHeat = c.heat;
        EXPECT_NEAR(engine->GetEngineTorque(4000.0f), cold * c.factor, 1e-3f * cold) << c.heat << " " << c.gear;
    }

    engine->mGear = G_THIRD;
    engine->mHeat = 0.9f;
    engine->mOverrev = 1.0f;
    DrainEvents();
    engine->ComputeEngineHeat(0.5f);
    EXPECT_TRUE(engine->IsBlown());
    EXPECT_EQ(engine->GetHeat(), 1.0f);
    EXPECT_EQ(Posted("EEngineBlown"), 1);
    EXPECT_FLOAT_EQ(engine->GetBlownEngineDeathTimer(), 3.0f);
    Step(engine, 170, 1.0f / 60.0f);
    EXPECT_TRUE(engine->IsBlown());
    Step(engine, 20, 1.0f / 60.0f);
    EXPECT_FALSE(engine->IsBlown()) << "the race is over for the driver; the engine runs again";
    engine->Repair();
    EXPECT_EQ(engine->GetHeat(), 0.0f);
}

// With first gear only there is no judged shift: gear changes charge nothing.
TEST_F(EngineDragsterTest, AFirstGearOnlyGearboxChargesNoNitrous)
{
    for (const bool player : {false, true}) {
        ExtrasPlayer seat;
        ProbeDragster* engine = MakeDragster(player ? &seat : nullptr, "x_dragone", player ? DRIVER_HUMAN : DRIVER_RACER);
        ASSERT_NE(engine, nullptr);
        ASSERT_EQ(engine->GetTopGear(), G_FIRST);
        engine->mPowerslideNOSCapacities[0] = 0.5f;
        engine->mGear = G_NEUTRAL;
        ASSERT_TRUE(engine->Shift(G_FIRST));
        EXPECT_FLOAT_EQ(Nitrous(engine), 0.5f) << player;
        EXPECT_TRUE(std::isfinite(Nitrous(engine)));
        seat.Leave();
        delete mCar;
        mCar = nullptr;
    }
}

}  // namespace
