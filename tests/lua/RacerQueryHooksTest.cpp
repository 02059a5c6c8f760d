// The hooks scripts watch the racers through, run from scripts against a
// small race: look-ups, counts, speeds, distances and the lap and checkpoint
// notices.
#include <gmock/gmock.h>
#include <cstring>
#include <gtest/gtest.h>

#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GTrigger.h"
#include "sim/SimInternal.h"
#include "support/ScriptTestSupport.h"
#include "RacerHooksFixture.h"

namespace {

using ::testing::HasSubstr;
using RacerHooks::HookCar;
using RacerHooks::RacerHooksTest;

// Runs short Lua texts that call the Game hooks against cars added to a race, then checks both
// what the script gets back and what the race status holds. Number and Holds read a result, while
// AssertionOf gives the text of a failed assertion, or an empty string when nothing failed. A car
// added with false as its last argument has a script name but no place in the race. Scripts look
// racers up from 1 and Racer() counts from 0, so the order in which a test adds its cars decides
// which racer each later line means.
TEST_F(RacerHooksTest, FindsRacersByCarAndByNumber)
{
    AddCar(DRIVER_RACER, "ai");
    HookCar& human = AddCar(DRIVER_HUMAN, "human");
    AddCar(DRIVER_RACER, "stranger", false);
    AddPlayer(human);
    EXPECT_EQ(Number("Game.GetRacerIndex(human)"), 2);
    EXPECT_EQ(Number("Game.GetRacerIndex(stranger)"), -1);
    EXPECT_EQ(Number("Game.GetRacerIndex(Game.GetRacerElement(2))"), 2);
    // One past the last racer is answered with nil, whereas 0 and negative numbers assert below.
    // Racer 1 has no character yet, which also reads as nil.
    EXPECT_TRUE(Holds("Game.GetRacerElement(3) == nil and Game.GetRacerCharacter(1) == nil"));
    EXPECT_TRUE(Holds("Game.RacerIsHuman(2) and not Game.RacerIsHuman(1)"));
    EXPECT_TRUE(Holds("Game.PlayerIsLocal(human) and not Game.PlayerIsLocal(ai)"));
    EXPECT_THAT(AssertionOf("Game.GetRacerElement(0)"), HasSubstr("racerLuaIndex > 0"));
    EXPECT_THAT(AssertionOf("Game.GetRacerCharacter(-1)"), HasSubstr("racerLuaIndex > 0"));
    GCharacter character(0x7e5c0001u);
    Racer(0).mGameCharacter = &character;
    // A box with the race objects' metatable (each box has its own identity).
    EXPECT_TRUE(Holds("GetMetatable(Game.GetRacerCharacter(1)) == GetMetatable(Game.GetRacerCharacter(1))"));
    Run("Game.UnspawnRacer(1)");  // not spawned: nothing to do
    EXPECT_FALSE(character.IsSpawned());
    // The character lives on this test's stack, so the racer must let go of it before the test
    // body ends.
    Racer(0).mGameCharacter = nullptr;

    // With the race status gone the look-ups still answer, with nil and -1, instead of failing.
    GRaceStatus::Shutdown();
    EXPECT_TRUE(Holds("Game.GetRacerElement(1) == nil and Game.GetRacerIndex(human) == -1"));
}

TEST_F(RacerHooksTest, TellsCopsAndRacersByDriverClass)
{
    // The two classes are not opposites: a roadblock driver counts as a cop, while traffic and
    // remote drivers are neither cop nor racer.
    const struct {
        DriverClass driver;
        bool cop, racer;
    } cases[] = {
        {DRIVER_HUMAN, false, true},   {DRIVER_RACER, false, true}, {DRIVER_COP, true, false},
        {DRIVER_ROADBLOCKCOP, true, false}, {DRIVER_TRAFFIC, false, false}, {DRIVER_REMOTE, false, false},
    };
    for (const auto& c : cases) {
        // The car stays out of the race, so the answer comes from its driver class alone. Each
        // pass gives the name "car" to the new one.
        AddCar(c.driver, "car", false);
        EXPECT_EQ(Holds("Game.IsACop(car)"), c.cop) << c.driver;
        EXPECT_EQ(Holds("Game.IsARacer(nil, car)"), c.racer) << c.driver;
    }
    EXPECT_TRUE(Holds("not Game.IsACop(nil) and not Game.IsARacer(nil, nil)"));
}

TEST_F(RacerHooksTest, CountsTheRacersStillDriving)
{
    // In an empty race nobody is left to drive, so every "done" question is already true.
    EXPECT_TRUE(Holds("Game.AllRacersDone() and Game.HumanPlayersLeft() == 0 and Game.AllHumanPlayersDone()"));
    EXPECT_TRUE(Holds("Game.AIPlayersLeft() == 0 and Game.AllTargetsDestroyed()"));

    AddCar(DRIVER_HUMAN);
    AddCar(DRIVER_REMOTE);
    AddCar(DRIVER_RACER);
    AddCar(DRIVER_RACER);
    Race().AddSimablePlayer(nullptr);  // a racer without a car counts with the others
    // The remote driver counts as human, giving 2. The two AI cars and the racer without a car
    // give 3.
    EXPECT_EQ(Number("Game.HumanPlayersLeft()"), 2);
    EXPECT_EQ(Number("Game.AIPlayersLeft()"), 3);

    // Crossing the line and being busted both take a human out of the count. Totaling racer 2
    // lowers the AI count from 3 to 2.
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    Racer(1).mFinishReason = kFinishReason_Busted;
    Racer(2).mFinishReason = kFinishReason_Totaled;
    EXPECT_TRUE(Holds("Game.AllHumanPlayersDone() and not Game.AllRacersDone()"));
    EXPECT_EQ(Number("Game.AIPlayersLeft()"), 2);
    EXPECT_FALSE(Holds("Game.AllTargetsDestroyed()"));
    // The last two AI racers, the one without a car included, must be out before the targets count
    // as destroyed.
    Racer(3).mFinishReason = kFinishReason_Totaled;
    Racer(4).mFinishReason = kFinishReason_Totaled;
    EXPECT_TRUE(Holds("Game.AllTargetsDestroyed() and Game.AllRacersDone()"));
}

TEST_F(RacerHooksTest, ReadsSpeedsAndTheTimeFacingTheWrongWay)
{
    HookCar& car = AddCar(DRIVER_HUMAN, "car");
    AddCar(DRIVER_RACER, "stranger", false);
    car.mSpeed = 10.0f;
    // The car's speed is in metres per second: 10 * 3.6 = 36 km/h.
    EXPECT_FLOAT_EQ(Number("Game.GetSimableSpeedKmh(car)"), 36.0f);
    EXPECT_EQ(Number("Game.GetSimableSpeedKmh(nil)"), 0.0);

    // Reverse gear turns the answer round: no wrong-way time gives 100 and 2 seconds give 0. In
    // first gear the stored time comes back as it is.
    const struct {
        GearID gear;
        float wrongWay;
        double result;
    } cases[] = {{G_REVERSE, 0.0f, 100.0}, {G_REVERSE, 2.0f, 0.0}, {G_FIRST, 2.0f, 2.0}, {G_NEUTRAL, 0.0f, 0.0}};
    for (const auto& c : cases) {
        car.mGear = c.gear;
        Racer(0).mTimeFacingWrongWay = c.wrongWay;
        EXPECT_FLOAT_EQ(Number("Game.TimePlayerFacingWrongWay(car)"), c.result) << c.gear << " " << c.wrongWay;
    }
    EXPECT_EQ(Number("Game.TimePlayerFacingWrongWay(stranger)"), 0.0);
}

TEST_F(RacerHooksTest, ComparesRacerDistancesInAStraightLineOrAlongTheRace)
{
    HookCar& first = AddCar(DRIVER_HUMAN);
    HookCar& second = AddCar(DRIVER_RACER);
    first.mPosition = {10.0f, 0.0f, 0.0f};
    // The cars differ only in z, so that gap is the whole distance. Exactly 50 is still within the
    // limit; 51 is beyond it.
    for (const float apart : {50.0f, 51.0f}) {
        second.mPosition = {10.0f, 0.0f, apart};
        EXPECT_EQ(Holds("Game.DistanceDifference(50, 1, false)"), apart > 50.0f) << apart;
    }
    // There is no racer 9, and the answer is a plain false, not an assertion.
    EXPECT_FALSE(Holds("Game.DistanceDifference(50, 9, false)"));

    // Along the race a racer a whole lap ahead stands level.
    Race().fFirstLapLength = 1000.0f;
    Race().fSubsequentLapLength = 800.0f;
    // The gap left after taking off a lap is held against 50. For 100 and 1120 it is 1020 - 1000 =
    // 20, so not apart. For 100 and 920, with a lap done by racer 0, it is 820 - 800 = 20. In the
    // last row 1020 - 800 = 220, so apart.
    const struct {
        int d0, d1, lapsOf0, lapsOf1;
        bool apart;
    } cases[] = {
        {100, 140, 0, 0, false}, {100, 160, 0, 0, true},
        {100, 1120, 0, 0, false},  // racer 1 a first lap ahead
        {100, 920, 1, 0, false},   // a later lap: racer 0 has one behind it
        {1120, 100, 0, 0, false},  // racer 0 a first lap ahead
        {1120, 100, 0, 2, true},   // racer 1 is on a later lap: 800 m taken off
    };
    // Distances along the race: a race of 100 m, so the percentages are metres.
    Race().fRaceLength = 100.0f;
    for (const auto& c : cases) {
        Racer(0).mPctRaceComplete = static_cast<float>(c.d0);
        Racer(1).mPctRaceComplete = static_cast<float>(c.d1);
        Racer(0).mLapsCompleted = c.lapsOf0;
        Racer(1).mLapsCompleted = c.lapsOf1;
        EXPECT_EQ(Holds("Game.DistanceDifference(50, 1, true)"), c.apart) << c.d0 << " " << c.d1;
    }
}

TEST_F(RacerHooksTest, KeepsProximityAndReadsRankingsAndHuds)
{
    HookCar& car = AddCar(DRIVER_HUMAN);
    AddCar(DRIVER_RACER);
    Racer(1).mRanking = 1;
    Run("Game.RacerSetProximity(2, 10)");
    // The field does not hold the number the script passed: 10 is stored as 100.
    EXPECT_FLOAT_EQ(Racer(1).mProximity, 100.0f);
    EXPECT_EQ(Number("Game.GetRanking(1)"), 1);

    EXPECT_TRUE(Holds("Game.PlayerHudExist()"));  // no local players
    AddPlayer(car, true);
    EXPECT_TRUE(Holds("Game.PlayerHudExist()"));
    // One local player without a HUD is enough to make the answer false, even though the first
    // player has one.
    AddPlayer(car, false);
    EXPECT_FALSE(Holds("Game.PlayerHudExist()"));
    Run("Game.ClearRacerHitPoints()");
}

TEST_F(RacerHooksTest, RanksOnlyAPlayersCarInASpeedTrapRace)
{
    AddCar(DRIVER_HUMAN, "player");
    AddCar(DRIVER_RACER, "ai");
    // A known starting value, so that the checks below can tell whether the hook wrote a new
    // ranking.
    Racer(0).mRanking = 2;
    EXPECT_EQ(Number("Game.CalculateRanking(player, 3)"), 3);  // a circuit race is not re-ranked
    EXPECT_EQ(Racer(0).mRanking, 2);

    mParms.mRaceTypeName = "speedtrap";
    // Rebind makes the race parameters afresh, so the type name has to be set before it.
    Rebind();
    EXPECT_EQ(Number("Game.CalculateRanking(ai, 3)"), 3);
    EXPECT_THAT(AssertionOf("Game.CalculateRanking(nil, 3)"), HasSubstr("racer != NULL"));
    // The macro takes the ranking by reference and reads it after the script has run, so this
    // compares the result with the newly stored value.
    EXPECT_EQ(Number("Game.CalculateRanking(player, 3)"), Racer(0).mRanking);
    // Without this check a hook that merely returned the old 2 would pass the line above.
    EXPECT_NE(Racer(0).mRanking, 2);

    Sim::Internal::mUserMode = Sim::USER_SPLIT_SCREEN;
    Racer(0).mRanking = 2;
    EXPECT_EQ(Number("Game.CalculateRanking(player, 3)"), 3);
    // The user mode is static and outlives the test, so it is put back for the tests that follow.
    Sim::Internal::mUserMode = Sim::USER_SINGLE;
}

TEST_F(RacerHooksTest, LapAndCheckpointNoticesRecordTheRacersTimes)
{
    AddCar(DRIVER_RACER, "ai");
    AddCar(DRIVER_HUMAN, "human");
    AddCar(DRIVER_RACER, "stranger", false);
    for (int i = 0; i < 2; ++i) Racer(i).StartRace();
    // The timers are set after StartRace, so these are the times the notices find and record.
    Racer(1).mLapTimer.SetTime(61.5f);
    Racer(1).mCheckTimer.SetTime(12.25f);

    Run("Game.NotifyCheckpointReached(human, 1)");
    // The indices are lap, checkpoint and racer: the human is on lap 0 and is racer 1.
    EXPECT_FLOAT_EQ(Race().mCheckTimes[0][1][1], 12.25f);
    EXPECT_EQ(Racer(1).mCheckpointsHitThisLap, 1);
    // The checkpoint timer starts again from zero, so each recorded time covers one stretch only.
    EXPECT_EQ(Racer(1).mCheckTimer.GetTime(), 0.0f);

    Mosk::TelemetryPlugin link;
    link.mEnabled = true;
    // The interface keeps a bare pointer to a local object, so it is set for this one call and
    // cleared straight after.
    Mosk::MoskInterface::mHostTelemetry = &link;
    Run("Game.NotifyLapFinished(human, 1)");
    Mosk::MoskInterface::mHostTelemetry = nullptr;
    EXPECT_STREQ(link.mLastEventName, "EventRankings");
    EXPECT_STREQ(link.mLastEventText2, "Human");
    EXPECT_FLOAT_EQ(Race().mLapTimes[0][1], 61.5f);
    EXPECT_EQ(Racer(1).mLapsCompleted, 1);
    EXPECT_TRUE(Racer(1).mJustMadeALap);
    EXPECT_FALSE(Racer(0).mJustMadeALap);
    const auto queued = ScriptTest::QueuedMessages();
    // Only the lap notice leaves a message in the queue; the checkpoint notice before it adds
    // none.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->mKind, EventSys::Hash32("MNotifyLapFinished"));

    // A car that is not racing has no times to write: nothing changes.
    static float lapTimes[GRaceStatus::kMaxLaps][GRaceStatus::kMaxRacers];
    // Both copies have the dimensions of the race's own tables, so sizeof covers each table in
    // full.
    static float checkTimes[GRaceStatus::kMaxLaps][GRaceStatus::kMaxCheckpoints][GRaceStatus::kMaxRacers];
    std::memcpy(lapTimes, Race().mLapTimes, sizeof(lapTimes));
    std::memcpy(checkTimes, Race().mCheckTimes, sizeof(checkTimes));
    EXPECT_EQ(AssertionOf("Game.NotifyCheckpointReached(stranger, 1) Game.NotifyLapFinished(stranger, 1)"), "");
    EXPECT_EQ(std::memcmp(lapTimes, Race().mLapTimes, sizeof(lapTimes)), 0);
    EXPECT_EQ(std::memcmp(checkTimes, Race().mCheckTimes, sizeof(checkTimes)), 0);
    // Slot 2 is the first one after the two racing cars, and it must stay untouched too.
    EXPECT_EQ(Racer(2).mJustMadeALap, false);

    // A racer index outside the tables is refused, -1 included.
    EXPECT_THAT(FailureOf([&] { Race().SetLapTime(1, -1, 5.0f); }), HasSubstr("racerIndex < kMaxRacers"));
    EXPECT_THAT(FailureOf([&] { Race().SetCheckpointTime(1, 0, -1, 5.0f); }), HasSubstr("racerIndex < kMaxRacers"));
}

TEST_F(RacerHooksTest, ChecksLapsLeftAndSwitchesCheckpoints)
{
    AddCar(DRIVER_HUMAN);
    Racer(0).mLapsCompleted = 1;
    // The hook holds the number against the laps already done: after one lap, 1 left is accepted
    // and 2 asserts.
    EXPECT_EQ(AssertionOf("Game.SetRacerLapsLeft(1, 1)"), "");
    EXPECT_THAT(AssertionOf("Game.SetRacerLapsLeft(1, 2)"), HasSubstr("lapsLeft =="));
    EXPECT_THAT(AssertionOf("Game.SetRacerLapsLeft(0, 1)"), HasSubstr("racerLuaIndex > 0"));

    // The next checkpoint comes as a box even when there is none.
    Run("box = Game.GetNextCheckpoint()");
    // A box is its own metatable, which tells it from a plain value.
    EXPECT_TRUE(Holds("box ~= nil and GetMetatable(box) == box"));
    GTrigger trigger(0x51);
    LuaBoxes::PushBox(L(), &trigger, LuaBoxes::kInstanceMeta);
    // Naming the box also pops it, which leaves the Lua stack as it was.
    lua_setglobal(L(), "trigger");
    Run("Game.ActivateCheckpoint(trigger)");
    EXPECT_TRUE(trigger.IsEnabled());
    Run("Game.DeactivateCheckpoint(trigger)");
    EXPECT_FALSE(trigger.IsEnabled());
    EXPECT_THAT(AssertionOf("Game.ActivateCheckpoint(nil)"), HasSubstr("trigger"));
    Race().SetNextCheckpointPos(&trigger);
    EXPECT_EQ(Race().GetNextCheckpoint(), &trigger);
    EXPECT_TRUE(Holds("Game.IsDragRace() == false"));
}

}  // namespace
