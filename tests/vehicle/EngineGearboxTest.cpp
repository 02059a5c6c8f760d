// Tests of the racing engine's gearbox: automatic up-shifts held by air and
// wheel spin, the down-shift point with the throttle, manual advice, sport
// shifts against the advice, placing a car at a speed, leaving neutral, the
// shift time and the player's shift event.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "camera/CameraShake.h"
#include "sim/SimEntity.h"

namespace {

using namespace EngineFixture;

// A local player attached to its car as the game does.
struct TestPlayer : Sim::Entity, Stubs::StubPlayer {
    // The bases are built in the order listed, so the Entity part already exists when StubPlayer
    // is handed the pointer.
    TestPlayer() : Stubs::StubPlayer(this) {}
    int GetSettingsIndex() const override { return 0; }
};

class EngineGearboxTest : public EngineTest {};

// The up-shift advice is set by hand, so only wheel contact and slip decide whether one step
// changes gear. Slip goes on a single wheel, which is enough to hold the shift: 3.9 still lets it
// through, 4.0 does not.
TEST_F(EngineGearboxTest, AutomaticUpShiftWaitsForEveryWheelDownAndGripping)
{
    struct Case {
        int onGround;
        float slip;
        bool shifts;
    };
    for (const Case& c : {Case{4, 0.0f, true}, Case{3, 0.0f, false}, Case{4, 4.0f, false}, Case{4, 3.9f, true}}) {
        ProbeEngine* engine = MakeEngine();
        ASSERT_NE(engine, nullptr);
        engine->MatchSpeed(10.0f);
        mWheels->Roll(10.0f);
        mWheels->mOnGround = c.onGround;
        mWheels->mSlip[3] = c.slip;
        mDriver->mGas = 1.0f;
        engine->mShiftPotential = SHIFT_POTENTIAL_UP;
        Run(1);
        EXPECT_EQ(engine->GetGear(), c.shifts ? G_SECOND : G_FIRST) << c.onGround << " " << c.slip;
        // Each case starts from a new car, so no gear, timer or slip carries over; engine and
        // mWheels are dead from here until MakeEngine sets them again.
        delete mCar;
    }
}

// Off the throttle the down-shift point falls towards idle; it never comes
// within 200 rpm of the lower gear's up-shift.
TEST_F(EngineGearboxTest, TheDownShiftPointFollowsTheThrottle)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    struct Case {
        GearID gear;
        float throttle;
    };
    for (const Case& c : {Case{G_SECOND, 0.0f}, Case{G_THIRD, 0.0f}, Case{G_THIRD, 0.5f}, Case{G_THIRD, 1.0f},
                          Case{G_FIFTH, 1.0f}}) {
        // Third gear's entry is about 4261 rpm. Off the throttle that becomes 1000 + 0.65 · 3261 =
        // 3120, at half throttle 3691 and at full throttle 4261 again, before the cap below is
        // applied.
        const float down = engine->mShiftDownRPM[c.gear];
        const float offThrottle = 1000.0f + 0.65f * (down - 1000.0f);
        // Indexed by GearID: reverse, neutral, then first to fifth.
        const float ratio[] = {3.2f, 0.0f, 3.5f, 2.2f, 1.5f, 1.1f, 0.9f};
        // Engine speed just after the lower gear's up-shift, less 200 rpm. Leaving second at 6250
        // rpm, for example, lands in third at 6250 · 1.5 / 2.2 = 4261 rpm, which caps the
        // down-shift point at 4061. Without the gap a car could shift up and be told at once to
        // shift back.
        const float lowerUp = engine->mShiftUpRPM[c.gear - 1] * ratio[c.gear] / ratio[c.gear - 1] - 200.0f;
        const float point = std::fmin(offThrottle + c.throttle * (down - offThrottle), lowerUp);
        engine->mThrottle = c.throttle;
        // Half an rpm on each side pins the threshold to within one rpm.
        EXPECT_EQ(engine->FindShiftPotential(c.gear, point - 0.5f), SHIFT_POTENTIAL_DOWN) << c.gear << c.throttle;
        EXPECT_EQ(engine->FindShiftPotential(c.gear, point + 0.5f), SHIFT_POTENTIAL_NONE) << c.gear << c.throttle;
        EXPECT_LE(point, lowerUp);
    }
    engine->mThrottle = 0.0f;
    EXPECT_NEAR(engine->mShiftDownRPM[G_THIRD], 4261.4f, 0.1f);
    mWheels->mSliding = true;  // no advice while drifting
    // 1500 rpm is far below third's off-throttle point of about 3120 rpm, so it is the slide that
    // silences the advice here.
    EXPECT_EQ(engine->FindShiftPotential(G_THIRD, 1500.0f), SHIFT_POTENTIAL_NONE);
    EXPECT_EQ(engine->FindShiftPotential(G_FIRST, 1500.0f), SHIFT_POTENTIAL_NONE);
}

// The engine is not stepped between cases, so the advice has to follow the driver's shift mode at
// the moment of the call. At 5900 rpm in second a manual driver is told to shift up, while the
// automatic box still waits and has the advice by 6250. Fifth, the top gear, and reverse give no
// up advice even at 6500.
TEST_F(EngineGearboxTest, ManualAdviceStarts600RpmBelowTheRedLine)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    struct Case {
        bool automatic;
        GearID gear;
        float rpm;
        ShiftPotential advice;
    };
    for (const Case& c : {Case{false, G_SECOND, 5900.0f, SHIFT_POTENTIAL_UP}, Case{false, G_SECOND, 5899.0f, SHIFT_POTENTIAL_NONE},
                          Case{true, G_SECOND, 5900.0f, SHIFT_POTENTIAL_NONE}, Case{true, G_SECOND, 6250.0f, SHIFT_POTENTIAL_UP},
                          Case{false, G_FIFTH, 6500.0f, SHIFT_POTENTIAL_NONE}, Case{true, G_REVERSE, 6500.0f, SHIFT_POTENTIAL_NONE}}) {
        mDriver->mAutomatic = c.automatic;
        EXPECT_EQ(engine->FindShiftPotential(c.gear, c.rpm), c.advice) << c.automatic << c.gear << c.rpm;
    }
}

// The refusals come first because the one accepted shift starts a gear change, and that change
// would then be the reason for every later refusal.
TEST_F(EngineGearboxTest, SportShiftsAgainstTheAdviceOrDuringAChangeAreRefused)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mDriver->mAutomatic = false;
    engine->MatchSpeed(20.0f);
    ASSERT_EQ(engine->GetGear(), G_SECOND);
    // The engine asks for a lower gear, so going up to third is refused; with the advice turned to
    // up, going down to first is refused in the same way.
    engine->mShiftPotential = SHIFT_POTENTIAL_DOWN;
    EXPECT_FALSE(engine->SportShift(G_THIRD));
    engine->mShiftPotential = SHIFT_POTENTIAL_UP;
    EXPECT_FALSE(engine->SportShift(G_FIRST));
    EXPECT_FALSE(engine->SportShift(G_SECOND));
    EXPECT_FALSE(engine->SportShift(G_NEUTRAL));
    EXPECT_FALSE(engine->SportShift(static_cast<GearID>(G_SIXTH)));  // above the top gear
    EXPECT_TRUE(engine->SportShift(G_THIRD));
    EXPECT_EQ(engine->GetGear(), G_THIRD);
    // An accepted sport shift starts the wait that the next test runs down.
    EXPECT_FLOAT_EQ(engine->mSportShifting, 1.25f);
    EXPECT_FALSE(engine->SportShift(G_FOURTH)) << "a change is running";
}

// While a shift is advised the sport-shift wait runs down by dt·(2 − gas).
TEST_F(EngineGearboxTest, TheSportShiftWaitRunsOutFasterOffTheThrottle)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mDriver->mAutomatic = false;
    struct Case {
        float gas;
        ShiftPotential advice;
        float left;
    };
    for (const Case& c : {Case{1.0f, SHIFT_POTENTIAL_UP, 0.9f}, Case{0.0f, SHIFT_POTENTIAL_UP, 0.8f},
                          Case{0.5f, SHIFT_POTENTIAL_DOWN, 0.85f}, Case{0.0f, SHIFT_POTENTIAL_NONE, 1.0f}}) {
        // The wait is written back to 1.0 for each case, so the results don't build on one
        // another. With gas at 0.5 a step of 0.1 s takes off 0.1 · 1.5 = 0.15 and leaves 0.85;
        // without advice the wait stands still.
        engine->mSportShifting = 1.0f;
        engine->mShiftPotential = c.advice;
        mDriver->mGas = c.gas;
        engine->DoShifting(0.1f);
        EXPECT_FLOAT_EQ(engine->mSportShifting, c.left) << c.gas << " " << c.advice;
    }
}

// A player's gear change shakes that player's camera by the tuned shake with
// its x and z swapped (the shaker keeps it negated).
TEST_F(EngineGearboxTest, APlayersGearChangeShakesTheCameraByTheTunedShakeReversed)
{
    TestPlayer player;
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    mCar->Attach(static_cast<Sim::IEntity*>(&player));
    engine->MatchSpeed(20.0f);
    // The test reads slot 0, so the shakers are emptied first and the shift's shake is the one
    // found there. They are global, hence the second reset at the end.
    ResetCameraShakers();
    ASSERT_TRUE(engine->Shift(G_THIRD));
    const tShaker& shaker = CameraShakers[0];
    // The fixture's record holds 1, 2, 3. Swapping x and z gives 3, 2, 1, and the shaker stores
    // that negated.
    EXPECT_EQ(shaker.vShake.x, -3.0f);
    EXPECT_EQ(shaker.vShake.y, -2.0f);
    EXPECT_EQ(shaker.vShake.z, -1.0f);
    EXPECT_EQ(shaker.fDuration, 0.4f);
    EXPECT_EQ(shaker.fFrequency, 9.0f);
    // The player is a local that dies when this test returns, while the car lives on until
    // TearDown, so the two must be parted here.
    mCar->Detach(static_cast<Sim::IEntity*>(&player));
    ResetCameraShakers();
}

TEST_F(EngineGearboxTest, ShiftsTakeTimeByTheNewRatioAndOnlyAPlayersFastShiftPostsItsEvent)
{
    TestPlayer player;
    struct Case {
        bool player;
        float rpm;
        bool posted;
    };
    // The event's threshold lies between 3400 and 3600 rpm for a player's car; without a player
    // even 6000 rpm posts nothing.
    for (const Case& c : {Case{true, 3600.0f, true}, Case{true, 3400.0f, false}, Case{false, 6000.0f, false}}) {
        ProbeEngine* engine = MakeEngine();
        ASSERT_NE(engine, nullptr);
        if (c.player) mCar->Attach(static_cast<Sim::IEntity*>(&player));
        ASSERT_EQ(mCar->IsPlayer(), c.player);
        engine->MatchSpeed(20.0f);
        engine->mRPM = c.rpm;
        // Empties the queue of whatever attaching and placing the car left there, so the list
        // checked below belongs to the shift.
        DrainEvents();
        ASSERT_TRUE(engine->Shift(G_THIRD));
        // A tenth of a second times the new gear's ratio: 0.15 s for third.
        EXPECT_NEAR(engine->mGearShiftTimer, 0.1f * 1.5f, 1e-6f);
        EXPECT_TRUE(engine->IsGearChanging());
        EXPECT_EQ(engine->GetShiftStatus(), SHIFT_STATUS_NORMAL);
        EXPECT_EQ(DrainEvents(), c.posted ? std::vector<std::string>{"EPlayerShift"} : std::vector<std::string>{});
        engine->mRPM = 0.0f;
        // Shift, unlike SportShift, accepts another gear while a change is still running. Going
        // back to second at zero rpm takes a quarter of the usual time: 0.1 · 2.2 · 0.25 = 0.055
        // s.
        ASSERT_TRUE(engine->Shift(G_SECOND));
        EXPECT_NEAR(engine->mGearShiftTimer, 0.1f * 2.2f * 0.25f, 1e-6f);
        EXPECT_FALSE(engine->Shift(G_SECOND)) << "the same gear";
        EXPECT_FALSE(engine->Shift(static_cast<GearID>(G_SIXTH)));
        if (c.player) mCar->Detach(static_cast<Sim::IEntity*>(&player));
        delete mCar;
    }
}

TEST_F(EngineGearboxTest, PlacingACarPicksItsGearAndAnAutomaticBoxLeavesNeutralAtOnce)
{
    ProbeEngine* engine = MakeEngine();
    ASSERT_NE(engine, nullptr);
    engine->MatchSpeed(30.0f);
    EXPECT_EQ(engine->GetGear(), G_THIRD);
    engine->MatchSpeed(0.0f);
    EXPECT_EQ(engine->GetGear(), G_FIRST);
    EXPECT_FLOAT_EQ(engine->GetRPM(), 1000.0f);
    EXPECT_EQ(engine->mClutch.GetState(), Clutch::ENGAGED);
    engine->MatchSpeed(-5.0f);
    EXPECT_EQ(engine->GetGear(), G_REVERSE);
    EXPECT_TRUE(engine->IsReversing());

    // Neutral can only be held with the manual setting, since an automatic box leaves it in the
    // next step, as the end of this test shows.
    mDriver->mAutomatic = false;
    engine->MatchSpeed(0.0f);
    ASSERT_TRUE(engine->Shift(G_NEUTRAL));
    Run(1);
    EXPECT_EQ(engine->GetGear(), G_NEUTRAL);
    DrainEvents();
    mDriver->mAutomatic = true;
    mDriver->mGas = 1.0f;
    Run(1);
    EXPECT_EQ(engine->GetGear(), G_FIRST);
    // A timed change into first would last 0.1 · 3.5 = 0.35 s, far longer than the single step run
    // here, so a running timer would show.
    EXPECT_FALSE(engine->IsGearChanging());
    EXPECT_EQ(engine->GetShiftStatus(), SHIFT_STATUS_NORMAL);  // the change into neutral's
    EXPECT_TRUE(DrainEvents().empty());
}

}  // namespace
