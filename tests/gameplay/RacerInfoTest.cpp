// A racer's record: splits, the ranking order, the rubber band, the car
// behind the start line, finishing and the close of the race.
#include <cstring>
#include <string>

#include "RaceStatusFixture.h"
#include "attrib/AttribHash.h"
#include "database/DALManager.h"
#include "gameplay/GPickUpManager.h"
#include "support/PickupSounds.h"
#include "support/PickUpFakes.h"

namespace {

using RaceTest::RaceStatusTest;

TEST_F(RaceStatusTest, OneSplitIsRecordedPerUpdateHighestFirst)
{
    GRacerInfo& r = Racer(0);
    r.ClearRaceStats();
    r.mRanking = 2;
    r.mRaceTimer.SetTime(30.0f);
    r.mPctRaceComplete = 19.9f;
    r.UpdateSplits();
    for (int s = 0; s < 4; ++s) EXPECT_EQ(r.GetSplitTime(s), 0.0f) << s;

    r.mPctRaceComplete = 85.0f;
    r.UpdateSplits();
    EXPECT_EQ(r.GetSplitTime(3), 30.0f);
    EXPECT_EQ(r.GetSplitRanking(3), 2);
    EXPECT_EQ(r.GetSplitTime(2), 0.0f);

    r.mRaceTimer.SetTime(31.0f);
    r.UpdateSplits();
    EXPECT_EQ(r.GetSplitTime(2), 31.0f);
    EXPECT_EQ(r.GetSplitTime(1), 0.0f);
}

TEST_F(RaceStatusTest, IsBehindOrdersFinishedRacersByTheRaceKind)
{
    struct Case {
        const char* type;
        int reasonA, reasonB;
        float pctA, pctB, timeA, timeB;
        bool aBehind;
    } cases[] = {
        // Both finished in a timed circuit: the lap distance driven decides.
        {"timedcircuit", 0x3, 0x3, 90.0f, 95.0f, 50.0f, 60.0f, true},
        {"timedcircuit", 0x3, 0x3, 95.0f, 90.0f, 60.0f, 50.0f, false},
        // Both finished elsewhere: the race time decides.
        {"circuit", 0x3, 0x3, 100.0f, 100.0f, 100.0f, 90.0f, true},
        {"circuit", 0x3, 0x3, 100.0f, 100.0f, 90.0f, 100.0f, false},
        // A did-not-finish racer is behind everybody, even a racer still racing.
        {"circuit", 0x5, 0x3, 99.0f, 100.0f, 10.0f, 90.0f, true},
        {"circuit", 0x5, 0x0, 99.0f, 10.0f, 10.0f, 90.0f, true},
        {"circuit", 0x0, 0x5, 10.0f, 99.0f, 10.0f, 90.0f, false},
        // A finished racer is ahead of one still racing; racing ones by progress.
        {"circuit", 0x0, 0x3, 99.0f, 100.0f, 10.0f, 90.0f, true},
        {"circuit", 0x0, 0x0, 40.0f, 41.0f, 0.0f, 0.0f, true},
        {"circuit", 0x0, 0x0, 41.0f, 40.0f, 0.0f, 0.0f, false},
    };
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    for (const Case& c : cases) {
        mParms.mRaceTypeName = c.type;
        Rebind();
        GRacerInfo a, b;
        a.mFinishReason = c.reasonA;
        b.mFinishReason = c.reasonB;
        a.mPctRaceComplete = c.pctA;
        b.mPctRaceComplete = c.pctB;
        a.mRaceTimer.SetTime(c.timeA);
        b.mRaceTimer.SetTime(c.timeB);
        EXPECT_EQ(a.IsBehind(b), c.aBehind) << c.type << " " << c.reasonA << "/" << c.reasonB << " " << c.pctA;
    }
}

TEST_F(RaceStatusTest, RubberBandFollowsTheGapToTheCarAhead)
{
    struct Case {
        float d[3];
        float expected[3];
    } cases[] = {
        // Not every racer has 10 m yet.
        {{500.0f, 480.0f, 9.0f}, {0.0f, 0.0f, 0.0f}},
        // Third 380 m behind the second: all the way; the close second counts as the leader.
        {{500.0f, 480.0f, 100.0f}, {0.0f, 0.0f, 1.0f}},
        // Gaps of 100 m and 250 m: by the share of the field's spread.
        {{500.0f, 400.0f, 150.0f}, {0.0f, 100.0f / 350.0f, 1.0f}},
    };
    AddCar();
    AddCar();
    AddCar();
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    GRacerInfo::IsRubberbandingEnable = true;
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            Racer(i).mRanking = i + 1;
            Racer(i).mRaceDistanceCompleted = c.d[i];
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Racer(i).GetRubberBandBonusFactor(0.0f), c.expected[i], 1e-5f) << "racer " << i << " d " << c.d[2];
    }
    GRacerInfo::IsRubberbandingEnable = false;
    EXPECT_EQ(Racer(2).GetRubberBandBonusFactor(0.0f), 0.0f);
    GRacerInfo::IsRubberbandingEnable = true;
    Racer(2).mRanking = 0;
    EXPECT_EQ(Racer(2).GetRubberBandBonusFactor(0.0f), 0.0f) << "not ranked yet";
}

// A 300 m circuit with two checkpoints, every leg 100 m, and one car racing.
class CircuitTest : public RaceStatusTest {
protected:
    RaceTest::RacerCar& StartCircuit(float firstLap, float raceLength)
    {
        RaceTest::RacerCar& car = AddCar();
        StartRacing(firstLap, 300.0f, raceLength);
        mParms.mNumCheckpoints = 2;
        Rebind();
        Race().mNumRaceSegments = 4;
        for (int i = 0; i < 4; ++i) Race().mSegmentLengths[i] = 100.0f;
        Racer(0).StartRace();
        return car;
    }
};

TEST_F(CircuitTest, ACarBehindTheStartLineCountsOneLapBack)
{
    RaceTest::RacerCar& car = StartCircuit(300.0f, 900.0f);
    GRacerInfo& r = Racer(0);
    car.mStaging = true;
    car.mLapDistance = 290.0f;  // the lap's far end: 10 m short of the line
    r.Update(0.1f);
    EXPECT_EQ(r.mBackwardLapsCompleted, -1);
    EXPECT_NEAR(r.mRaceDistanceCompleted, -10.0f, 1e-4f);
    EXPECT_LE(r.mPctRaceComplete, 0.0f);
    for (float t : r.mPercentTimes) EXPECT_EQ(t, 0.0f) << "no entry behind the line";
    EXPECT_EQ(r.mSplitRankings[3], 0) << "no ranking time before the first ranking";

    car.mStaging = false;
    car.mLapDistance = 295.0f;
    r.Update(0.1f);
    EXPECT_EQ(r.mBackwardLapsCompleted, -1) << "never below one lap back";
    EXPECT_LE(r.mPctRaceComplete, 0.0f);

    car.mLapDistance = 5.0f;  // over the line
    r.Update(0.1f);
    EXPECT_EQ(r.mBackwardLapsCompleted, 0);
    EXPECT_NEAR(r.mRaceDistanceCompleted, 5.0f, 1e-4f);
    EXPECT_GT(r.mPctRaceComplete, 0.0f);
}

// No longer staging when its distance is first read (the race has just
// started), a car that reads the lap's far end is behind the line too, not
// a lap ahead.
TEST_F(CircuitTest, ACarFirstReadAtTheLapsEndCountsOneLapBackWithoutStaging)
{
    RaceTest::RacerCar& car = StartCircuit(300.0f, 900.0f);
    GRacerInfo& r = Racer(0);
    car.mStaging = false;
    car.mLapDistance = 290.0f;
    r.Update(0.1f);
    EXPECT_EQ(r.mBackwardLapsCompleted, -1);
    EXPECT_NEAR(r.mRaceDistanceCompleted, -10.0f, 1e-4f);
    EXPECT_LE(r.mPctRaceComplete, 0.0f);
}

// The grid 50 m short of the line: the first lap is 350 m and counts from
// the grid, so the race distance runs on without a step across the line,
// on the way out of the grid and at the lap's end.
TEST_F(CircuitTest, TheFirstLapCountsFromTheGridAndRunsOnAcrossTheLine)
{
    RaceTest::RacerCar& car = StartCircuit(350.0f, 650.0f);
    GRacerInfo& r = Racer(0);
    // The distance the car reads counts from the line, wrapped at 300 m.
    struct Step {
        const char* where;
        float read;
        bool staging;
        int checkpoints;  // hit by now this lap; -1: the lap has just been counted
        float distance, lapPct;
    };
    const Step steps[] = {
        {"on the grid", 250.0f, true, 0, 0.0f, 0.0f},
        {"10 m short of the line", 290.0f, false, 0, 40.0f, 40.0f / 3.5f},
        {"5 m over the line", 5.0f, false, 0, 55.0f, 55.0f / 3.5f},
        {"at the line a lap on", 298.0f, false, 2, 348.0f, 348.0f / 3.5f},
        {"the lap counted, the distance not yet round", 299.0f, false, -1, 349.0f, 299.0f / 3.0f},
        {"over the line on the second lap", 2.0f, false, 0, 352.0f, 2.0f / 3.0f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.where);
        car.mStaging = s.staging;
        car.mLapDistance = s.read;
        for (int cp = r.mCheckpointsHitThisLap + 1; cp <= s.checkpoints; ++cp) r.StartCheckpoint(cp);
        if (s.checkpoints < 0) {
            r.mJustMadeALap = true;
            r.StartLap(2);
        }
        r.Update(0.1f);
        EXPECT_NEAR(r.mRaceDistanceCompleted, s.distance, 1e-3f);
        EXPECT_NEAR(r.mPctLapComplete, s.lapPct, 1e-3f);
    }
    EXPECT_FALSE(r.mJustMadeALap);
}

TEST_F(RaceStatusTest, LaterLapsAddUpAndTheFinishHasNoPercentEntry)
{
    RaceTest::RacerCar& car = AddCar();
    StartRacing(350.0f, 300.0f, 650.0f);
    GRacerInfo& r = Racer(0);
    r.StartRace();
    r.StartLap(2);
    r.mRanking = 1;
    car.mLapDistance = 300.0f;  // the end of the second lap
    r.Update(0.5f);
    EXPECT_EQ(car.mAskedLap, 1);
    EXPECT_NEAR(r.mRaceDistanceCompleted, 650.0f, 1e-3f);
    EXPECT_NEAR(r.mPctRaceComplete, 100.0f, 1e-3f);
    EXPECT_EQ(r.mDeltaXP, 0.0f) << "the record after the percent table is untouched";
    EXPECT_FLOAT_EQ(r.mRankingTimes[0], 0.5f);
}

// Top speed and distance driven count from the start until the finish; a car
// backing up drives its race distance back, but its speed still counts.
TEST_F(RaceStatusTest, TopSpeedAndDistanceDrivenCountWhileTheRacersClockRuns)
{
    RaceTest::RacerCar& car = AddCar();
    StartRacing(650.0f, 650.0f, 650.0f);
    GRacerInfo& r = Racer(0);
    car.mSpeed = 30.0f;
    car.mLapDistance = 10.0f;
    r.Update(1.0f / 60.0f);
    EXPECT_EQ(r.mTopSpeed, 0.0f) << "revving on the grid";
    EXPECT_EQ(r.mDistanceDriven, 0.0f);

    r.StartRace();
    const struct {
        float speed, lapDistance, top, driven;
    } steps[] = {{12.0f, 40.0f, 12.0f, 40.0f}, {-20.0f, 35.0f, 20.0f, 35.0f}, {18.0f, 120.0f, 20.0f, 120.0f}};
    for (const auto& s : steps) {
        car.mSpeed = s.speed;
        car.mLapDistance = s.lapDistance;
        r.Update(1.0f / 60.0f);
        EXPECT_EQ(r.mTopSpeed, s.top) << s.speed;
        EXPECT_EQ(r.mDistanceDriven, s.driven) << s.speed;
    }

    r.FinishRace();
    car.mSpeed = 50.0f;
    car.mLapDistance = 200.0f;
    r.Update(1.0f / 60.0f);
    EXPECT_EQ(r.mTopSpeed, 20.0f) << "after the finish";
    EXPECT_EQ(r.mDistanceDriven, 120.0f);
}

TEST_F(RaceStatusTest, FinishKeepsTheFirstReasonAndNamesIt)
{
    GRacerInfo& r = Racer(0);
    r.Finish(kFinishReason_Busted);
    r.Finish(kFinishReason_CrossedFinish);
    EXPECT_EQ(r.GetFinishReason(), kFinishReason_Busted);
    EXPECT_TRUE(r.IsFinishReason(kFinishReason_DidNotFinish)) << "busted includes did-not-finish";

    struct Case {
        int reason;
        const char* word;
    } words[] = {{0, "Unknown"},         {0x1, "Completed"},          {0x3, "CrossedFinish"},
                 {0x5, "DidNotFinish"},  {0xd, "Busted"},             {0x15, "Totaled"},
                 {0x21, "ChallengeCompleted"}, {0x85, "EngineBlown"}, {0x40, "Unknown"}};
    for (const Case& c : words) EXPECT_STREQ(FinishReasonWord(c.reason), c.word) << c.reason;
}

TEST_F(RaceStatusTest, ALongNameIsCutToTheBuffer)
{
    const std::string longName(40, 'x');
    Racer(0).SetName(longName.c_str());
    EXPECT_EQ(std::strlen(Racer(0).GetName()), 31u);
    Racer(0).SetName("%s%n");
    EXPECT_STREQ(Racer(0).GetName(), "%s%n") << "the name is text, not a format";
}

TEST_F(RaceStatusTest, ClosingTheRaceProjectsUnfinishedRacers)
{
    struct Case {
        const char* type;
        bool human;
        float pct;
        int reason;
        float raceTime;
    } cases[] = {
        // An AI racer halfway after 60 s would finish at 120 s.
        {"circuit", false, 50.0f, kFinishReason_CrossedFinish, 120.0f},
        // A human short of the line did not finish, and keeps its time.
        {"circuit", true, 50.0f, kFinishReason_DidNotFinish, 60.0f},
        {"circuit", true, 99.9f, kFinishReason_DidNotFinish, 60.0f},
        // Speed traps and drift challenges finish humans all the same.
        {"speedtrap", true, 50.0f, kFinishReason_CrossedFinish, 120.0f},
        {"driftchallenge", true, 50.0f, kFinishReason_CrossedFinish, 120.0f},
        // Barely started: the time as it stands.
        {"circuit", false, 0.05f, kFinishReason_CrossedFinish, 60.0f},
    };
    RaceTest::RacerCar& car = AddCar();
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    for (const Case& c : cases) {
        mParms.mRaceTypeName = c.type;
        Rebind();
        car.mHuman = c.human;
        GRacerInfo& r = Racer(0);
        r.ClearRaceStats();
        r.mPctRaceComplete = c.pct;
        r.mRaceTimer.SetTime(60.0f);
        r.FinalizeRaceStats();
        EXPECT_EQ(r.GetFinishReason(), c.reason) << c.type << " " << c.human << " " << c.pct;
        EXPECT_NEAR(r.mRaceTimer.GetTime(), c.raceTime, 1e-3f) << c.type << " " << c.human << " " << c.pct;
    }
    // A racer already finished is left alone.
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    Racer(0).mRaceTimer.SetTime(70.0f);
    Racer(0).mPctRaceComplete = 10.0f;
    Racer(0).FinalizeRaceStats();
    EXPECT_EQ(Racer(0).mRaceTimer.GetTime(), 70.0f);
}

TEST_F(RaceStatusTest, AnUnfinishedAIGetsProjectedSplitsAndItsCurrentLapTime)
{
    RaceTest::RacerCar& car = AddCar();
    StartRacing(1000.0f, 1000.0f, 3000.0f);
    (void)car;
    mParms.mLooping = true;
    mParms.mNumLaps = 3;
    Rebind();
    GRacerInfo& r = Racer(0);
    r.mRanking = 4;
    r.mPctRaceComplete = 50.0f;
    r.mRaceTimer.SetTime(60.0f);
    r.mSplitTimes[0] = 10.0f;
    Race().SetLapTime(0, 0, 35.0f);
    r.FinalizeRaceStats();
    EXPECT_FLOAT_EQ(Race().GetLapTime(1, 0, false), 120.0f - 35.0f);
    EXPECT_EQ(r.mSplitTimes[0], 10.0f) << "a recorded split stays";
    EXPECT_FLOAT_EQ(r.mSplitTimes[3], 120.0f * 0.8f);
    EXPECT_EQ(r.mSplitRankings[2], 4);
}

TEST_F(RaceStatusTest, ALapStartSoundsTheLastLapOrALapCompleteAndAGatherDropsTheOldPickUp)
{
    PickupSounds sounds;
        RaceTest::RacerCar& car = AddCar();
    GRacerInfo& r = Racer(0);
    sounds.Clear();
    gTheDALManager.Reset();
    r.StartLap(2);
    EXPECT_EQ(sounds.Count(), 0) << "no lap count to compare with";
    mParms.mNumLaps = 2;
    Rebind();
    r.StartLap(2);
    r.StartLap(3);
    ASSERT_EQ(sounds.Count(), 2);
    EXPECT_EQ(sounds.Newest(1).key, Attrib::StringToKey("race_lap_complete"));
    EXPECT_EQ(sounds.Newest(0).key, Attrib::StringToKey("race_last_lap"));
    EXPECT_EQ(sounds.Newest(0).car, static_cast<ISimable*>(&car));
    gTheDALManager.Reset();

    GPickUpManager pickUps;
    GFixedPickUpSpawner spawner;
    GPickUpPlain nitro(pickUps, spawner, ePickUpType_Nitro), heat(pickUps, spawner, ePickUpType_HeatOpponents);
    r.GatherPickup(&nitro);
    EXPECT_EQ(sounds.Count(), 2) << "no sound for this kind";
    r.GatherPickup(&heat);
    EXPECT_TRUE(nitro.mIsMarkedAsDelete);
    EXPECT_FALSE(heat.mIsMarkedAsDelete);
    EXPECT_EQ(r.GetPickUp(), &heat);
    EXPECT_EQ(sounds.Newest(0).key, Attrib::StringToKey("heat_opponent_gather"));
    r.mPickUp = nullptr;
    sounds.Clear();
}

}  // namespace
