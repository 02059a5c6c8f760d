// Racer order and race records: the display order's margin, ranking by
// points, grand-prix standings, lap times, the win grade and the music's
// take-over probability.
#include "RaceStatusFixture.h"
#include "database/DALManager.h"
#include "gameplay/GCareer.h"

namespace {

using RaceTest::RaceStatusTest;
using RaceTest::RacerCar;

TEST_F(RaceStatusTest, TheDisplayOrderChangesOnlyPastTheMargin)
{
    // The rule is strict: a lead of exactly the 2 m margin keeps the old order, and only 2.5 m
    // swaps it.
    struct Case {
        float lead;  // metres the second racer is ahead of the first
        bool swapped;
    } cases[] = {{1.5f, false}, {2.0f, false}, {2.5f, true}};
    AddCar();
    AddCar();
    Race().fRaceLength = 1000.0f;
    for (const Case& c : cases) {
        // Each case starts again from reset race data, so an order settled in an earlier case
        // cannot carry over.
        Race().ResetRaceData();
        Racer(0).mPctRaceComplete = 50.0f;
        // With a race of 1000 m one percent is 10 m, so the lead in metres is divided by 10: 2.5 m
        // puts the second racer at 50.25 percent.
        Racer(1).mPctRaceComplete = 50.0f + c.lead / 10.0f;
        // Repeated updates on the same ranking record show that the order stays settled while the
        // positions stand still.
        for (int step = 0; step < 3; ++step) Race().UpdateLazyRankings(Race().mLazyRankingInfo, 2.0f);
        EXPECT_EQ(Race().GetLazyRacerRanking(Race().mLazyRankingInfo, &Racer(1)), c.swapped ? 1 : 2) << c.lead;
    }
}

TEST_F(RaceStatusTest, RankingByPointsNeedsMoreThanOnePointBetweenTwo)
{
    // The point between two is the pair's sum, not the gap. 0.5 + 0.5 = 1.0 is not past one, so
    // distance decides, while 0.6 + 0.5 = 1.1 is, so points decide although the gap is only 0.1.
    struct Case {
        float pointsA, pointsB;
        int rankA;
    } cases[] = {
        {0.5f, 0.5f, 2},  // by distance: B is further on
        {0.6f, 0.5f, 1},  // by points
        {3.0f, 5.0f, 2},
    };
    AddCar();
    AddCar();
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    // StartRacing has already bound the parameters, so this later change reaches the race only
    // through another Rebind.
    mParms.mRankPlayersByPoints = true;
    Rebind();
    for (const Case& c : cases) {
        Racer(0).mPointTotal = c.pointsA;
        Racer(1).mPointTotal = c.pointsB;
        // B is further on in each case, so A can rank first only through its points.
        Racer(0).mPctRaceComplete = 10.0f;
        Racer(1).mPctRaceComplete = 20.0f;
        Race().CalculateRankings();
        EXPECT_EQ(Racer(0).GetRanking(), c.rankA) << c.pointsA << " vs " << c.pointsB;
        // Two racers share ranks 1 and 2, so the other's rank is 3 minus this one.
        EXPECT_EQ(Racer(1).GetRanking(), 3 - c.rankA);
    }
}

TEST_F(RaceStatusTest, GrandPrixStandingsByPointsLowerIndexFirstOnATie)
{
    struct Case {
        int points[3];
        int standing[3];
    } cases[] = {
        {{10, 30, 20}, {3, 1, 2}},
        {{20, 20, 5}, {1, 2, 3}},
        {{0, 0, 0}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        gTheDALManager.Reset();
        // No car is added here. The points go in per racer index, and the standings are read
        // straight from the racer table's slots.
        for (int r = 0; r < 3; ++r) gTheDALManager.SetInt(6003, c.points[r], r);
        Race().ComputeGrandPrixRankings();
        for (int r = 0; r < 3; ++r) EXPECT_EQ(Racer(r).mGrandPrixRanking, c.standing[r]) << "racer " << r << " " << c.points[0];
    }
    // The fixture's TearDown does not reset this global store, so the points would otherwise stay
    // for later tests.
    gTheDALManager.Reset();
}

TEST_F(RaceStatusTest, CumulativeLapTimeNeedsEveryEarlierLap)
{
    // The arguments are lap, racer and seconds, with laps and racers counted from 0. Lap 1 is left
    // out at first, which makes the cumulative time 0 while the single lap still reads 28.
    Race().SetLapTime(0, 2, 30.0f);
    Race().SetLapTime(2, 2, 28.0f);
    EXPECT_EQ(Race().GetLapTime(2, 2, true), 0.0f) << "lap 1 has no time";
    EXPECT_EQ(Race().GetLapTime(2, 2, false), 28.0f);
    Race().SetLapTime(1, 2, 29.0f);
    // 30 + 29 + 28 seconds, now that no lap before the last is empty.
    EXPECT_EQ(Race().GetLapTime(2, 2, true), 87.0f);

    AddCar();
    AddCar();
    AddCar();
    mParms.mNumLaps = 3;
    Rebind();
    Race().SetLapTime(0, 0, 31.0f);
    Race().SetLapTime(0, 1, 29.0f);
    // Racer 2 took 30 s for lap 0, between racer 1's 29 s and racer 0's 31 s, which makes it
    // second.
    EXPECT_EQ(Race().GetLapPosition(0, 2, false), 2);
    EXPECT_EQ(Race().GetLapPosition(0, 1, false), 1);
    EXPECT_EQ(Race().GetBestLapTime(2), 28.0f);
    Race().ClearTimes();
    EXPECT_EQ(Race().GetLapTime(0, 0, false), 0.0f);
}

TEST_F(RaceStatusTest, WinGradeOutsideAndInsideTheCareer)
{
    AddCar(true);
    AddCar();
    StartRacing(1000.0f, 1000.0f, 1000.0f);
    Race().mRaceContext = GRace::kRaceContext_QuickRace;
    // The ranks are written by hand and CalculateRankings is never called, so the grade depends on
    // just these values.
    Racer(0).mRanking = 1;
    Racer(1).mRanking = 2;
    EXPECT_EQ(Race().GetPlayerWon(), 0) << "not finished";
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_EQ(Race().GetPlayerWon(), 3);

    Race().mRaceContext = GRace::kRaceContext_Career;
    Racer(0).mRaceTimer.SetTime(50.0f);
    EXPECT_EQ(Race().GetPlayerWon(), 2);
    Racer(0).mRanking = 2;
    Racer(1).mRanking = 1;
    EXPECT_EQ(Race().GetPlayerWon(), 1);

    // The career's other races ask the career, not the scripts' won flag.
    const bool hadCareer = GCareer::Get() != nullptr;
    // The career is a shared object. The test makes one only when none exists, and deletes at the
    // end only the one it made.
    if (!hadCareer) GCareer::Init();
    mParms.mRaceTypeName = "drag";
    Rebind();
    // The won flag is set on purpose: the grade must still be 0 while the AI car leads.
    Race().SetHasBeenWon(true);
    EXPECT_EQ(Race().GetPlayerWon(), 0) << "an AI car leads";
    Racer(0).mRanking = 1;
    Racer(1).mRanking = 2;
    EXPECT_EQ(Race().GetPlayerWon(), 2);
    Racer(0).mFinishReason = kFinishReason_DidNotFinish;
    EXPECT_EQ(Race().GetPlayerWon(), 0) << "did not finish";
    if (!hadCareer) delete GCareer::Get();
}

TEST_F(RaceStatusTest, LeadingHumanIsTheBestRankedHuman)
{
    AddCar();
    AddCar(true);
    AddCar(true);
    Racer(0).mRanking = 1;
    Racer(1).mRanking = 3;
    Racer(2).mRanking = 2;
    Race().CalculateCurrentBestHuman();
    // The result is a racer index, not a rank. The AI car in first place is passed over, and racer
    // 2, ranked second, beats racer 1, ranked third.
    EXPECT_EQ(Race().mCurrentBestHuman, 2);
    mCars[1]->mHuman = mCars[2]->mHuman = false;
    Race().CalculateCurrentBestHuman();
    EXPECT_EQ(Race().mCurrentBestHuman, -1);
}

TEST_F(RaceStatusTest, CatchUpSkillWithoutAHumanIsZero)
{
    AddCar();
    AddCar();
    Race().CalculateCurrentBestHuman();
    EXPECT_EQ(Racer(0).GetDCBSkill(), 0.0f);

    GRaceStatus::DCBProfile profile;
    profile.limits[0] = {50.0f, 20.0f, true};
    profile.limits[1] = {100.0f, 60.0f, false};
    profile.numLimits = 2;
    profile.DCBMaxDistance = 100.0f;
    profile.DCBBehindScale = 0.5f;
    profile.DCBAheadScale = 0.25f;
    // A positive skill means the car is behind its desired place, a negative one ahead. At 25
    // percent the first limit grows with progress: 25 / 50 x 20 = 10 m, and 10 / 100 x 0.5 = 0.05.
    // The second limit holds its 60 m flat, giving 0.3. At 760 m the car is 200 m past 560 m,
    // which is clamped to the 100 m maximum and scaled by 0.25.
    struct Case {
        float percent, human, own, skill;
    } cases[] = {
        {25.0f, 500.0f, 500.0f, 0.05f},     // desired 10 m ahead of the human: 10 m behind it
        {75.0f, 500.0f, 500.0f, 0.3f},      // desired 60 m
        {75.0f, 500.0f, 760.0f, -0.25f},    // 200 m too far ahead, clamped
        {100.0f, 500.0f, 400.0f, 0.5f},     // past every limit: no desired lead
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GRaceStatus::DCBSkill(profile, c.percent, c.human, c.own), c.skill, 1e-5f) << c.percent << " " << c.own;
}

}  // namespace
