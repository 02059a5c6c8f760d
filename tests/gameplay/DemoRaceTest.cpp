// The demo disc's circuit race, four AI racers and no human, run headless
// from the disc's own data: how it is set up, what it shows every racing
// step (progress, ranking, messages, drivers), that one seed gives one race,
// and how it ends (laps, finish, closing, scores).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DemoRace.h"
#include "gameplay/GRaceBin.h"

namespace {

using DemoRace::kDt;
using DemoRace::kRacers;

// The race round the loop (sim axes): the grid's marker at x = 150 on the
// start straight, the finish line 50 m on, the checkpoints on the far short
// straight and on the back straight.
constexpr float kStartX = 150.0f;
constexpr float kFinishX = 200.0f;

// Every racing step: the rankings, the progress of each racer and its
// driver, as the race must show them; the first fault of each kind is kept.
class RaceWatch {
public:
    explicit RaceWatch(const DemoRace::Race& race) : mRace(race)
    {
        for (int i = 0; i < kRacers; ++i) mLast[i] = race.Racer(i).mRaceDistanceCompleted;
    }

    void Check()
    {
        ++mChecks;
        std::vector<int> ranks;
        for (int i = 0; i < kRacers; ++i) ranks.push_back(mRace.Racer(i).mRanking);
        std::sort(ranks.begin(), ranks.end());
        if (ranks != std::vector<int>{1, 2, 3, 4}) Fault("rankings are not 1..4");
        for (int i = 0; i < kRacers; ++i) {
            const GRacerInfo& a = mRace.Racer(i);
            // A car still short of where its race distance starts (the
            // grid's marker: the slots behind it) counts it below 0; once
            // counting, the race stays within 0..100 percent.
            if (a.mPctRaceComplete > 100.0f || (mCounting[i] && a.mPctRaceComplete < 0.0f))
                Fault("percent complete outside 0..100");
            mCounting[i] = mCounting[i] || a.mPctRaceComplete > 0.0f;
            // Between steps the distance moves by what a car covers, give or
            // take the few metres a refresh of the staggered distance takes
            // back from what the car's speed carried on: across the line too,
            // on the grid's lap as on the others.
            const float moved = a.mRaceDistanceCompleted - mLast[i];
            const float travel = mRace.Vehicle(i)->GetAbsoluteSpeed() * kDt;
            if (moved < -5.0f || moved > travel + 5.0f)
                Fault("racer " + std::to_string(i) + "'s race distance jumped by " + std::to_string(moved) + " at x " +
                      std::to_string(mRace.Vehicle(i)->GetPosition().x));
            mLast[i] = a.mRaceDistanceCompleted;
            for (int j = 0; j < kRacers; ++j) {
                const GRacerInfo& b = mRace.Racer(j);
                const bool running = !a.IsFinishReason(kFinishReason_Completed) && !b.IsFinishReason(kFinishReason_Completed);
                if (running && a.mRanking < b.mRanking && a.mPctRaceComplete < b.mPctRaceComplete)
                    Fault("a racer ranked ahead has covered less of the race");
            }
            CheckDriver(i);
        }
    }

    int Checks() const { return mChecks; }
    const std::string& FirstFault() const { return mFault; }
    bool Thought(int i) const { return mThought[i]; }

private:
    void CheckDriver(int i)
    {
        IVehicleAI* ai = mRace.AI(i);
        const AIVehicle* driver = mRace.Driver(i);
        if (ai == nullptr || driver == nullptr) return Fault("a racer lost its driver");
        // From the driver's first think on.
        mThought[i] = mThought[i] || ai->GetDriveFlags() != 0u;
        if (!mThought[i] || mRace.Racer(i).IsFinishReason(kFinishReason_Completed)) return;
        if (ai->GetGoalName() != UCrc32("AIGoalRacer")) Fault("a racer's goal is not the racer's");
        if (std::string(ai->GetActionNameString()) != "AIActionRace") Fault("a racer's action is not the race");
        if (ai->GetDriveFlags() != 7u) Fault("drive flags are not 7 after a think");
        if (std::fabs(driver->GetControlSteering()) > 1.0f) Fault("steering outside -1..1");
        if (driver->GetControlGas() > 0.8f * ai->GetSkill() + 0.2f + 1e-5f) Fault("more gas than the skill allows");
    }
    void Fault(const std::string& what)
    {
        if (mFault.empty()) mFault = what + " at check " + std::to_string(mChecks);
    }

    const DemoRace::Race& mRace;
    float mLast[kRacers] = {};
    bool mThought[kRacers] = {};
    bool mCounting[kRacers] = {};
    int mChecks = 0;
    std::string mFault;
};

// How many passages of the racers through a trigger the race reported.
int Passages(const DemoRace::Race& race, const GTrigger* trigger, bool enter)
{
    int n = 0;
    for (const DemoRace::Passage& p : race.Messages().passages)
        n += p.trigger == trigger->GetCollectionKey() && p.enter == enter && p.racer >= 0 ? 1 : 0;
    return n;
}

// The race comes from the disc's race bin: its circuit of two laps, its
// four opponents in the car of last resort on the grid behind the start, and
// the race lengths measured round the loop.
TEST(DemoRaceTest, TheCircuitComesFromTheDiscsRaceBinWithItsRacersOnTheGrid)
{
    DemoRace::Race race;
    ASSERT_TRUE(race.Ready());
    GRaceDatabase& races = GRaceDatabase::Get();
    const GRaceBin* bin = races.GetBinNumber(1);
    ASSERT_NE(bin, nullptr);
    ASSERT_EQ(bin->GetWorldRaceCount(), 1u);
    EXPECT_EQ(bin->GetWorldRaceHash(0), Attrib::StringHash32(DemoRace::kEventId));
    ASSERT_NE(bin->GetChildVault(), nullptr);
    EXPECT_STREQ(bin->GetChildVault()->GetName(), "bin01");

    GRaceParameters& parms = race.Parms();
    EXPECT_EQ(parms.GetRaceType(), GRace::kRaceType_Circuit);
    EXPECT_EQ(parms.GetNumLaps(), DemoRace::kLaps);
    EXPECT_TRUE(parms.GetIsLoopingRace());
    EXPECT_EQ(parms.GetNumOpponents(), kRacers);
    const GRace::AIRacerProfile profiles[kRacers] = {GRace::kAIRacerProfile_FastNeutral, GRace::kAIRacerProfile_FastNeutral,
                                                     GRace::kAIRacerProfile_MediumNeutral,
                                                     GRace::kAIRacerProfile_MediumNeutral};
    for (int i = 0; i < kRacers; ++i) {
        SCOPED_TRACE(i);
        const IVehicle* car = race.Vehicle(i);
        ASSERT_NE(car, nullptr);
        // A career event's id gives its car class (here 2), and the demo
        // stable has no AI car of it: each racer gets the car of last resort.
        EXPECT_STREQ(car->GetVehicleName(), "mbrawler69");
        EXPECT_EQ(race.AI(i)->GetAIProfile(), profiles[i]) << "the character's own profile in a career event";
        const UMath::Vector3 p = car->GetPosition();
        EXPECT_NEAR(p.x, kStartX, 10.0f);
        EXPECT_LT(p.x, kFinishX);
        EXPECT_LT(std::fabs(p.z), 3.5f) << "on the road";
    }

    race.Start();
    const GRaceStatus& status = race.Status();
    // The grid stands 50 m short of the finish line: the first lap is that
    // much longer than the others (start to first checkpoint against finish
    // line to first checkpoint).
    EXPECT_NEAR(status.fFirstLapLength - status.fSubsequentLapLength, kFinishX - kStartX, 1.0f);
    // Four 90-degree bends of radius 50 m, two straights of 1500 m and two of 200 m.
    EXPECT_NEAR(status.fSubsequentLapLength, 2.0f * 1500.0f + 2.0f * 200.0f + 3.14159265f * 100.0f, 15.0f);
    EXPECT_FLOAT_EQ(status.fRaceLength, status.fFirstLapLength + status.fSubsequentLapLength);
    int measured = 0;
    for (unsigned short node = 0; node < 8; ++node) {
        float d = -1.0f;
        if (!status.GetNodeRaceDistance(node, &d)) continue;
        ++measured;
        EXPECT_GE(d, 0.0f) << node;
        EXPECT_LT(d, status.fSubsequentLapLength) << node;
    }
    EXPECT_EQ(measured, 8) << "every node of the loop lies on the route";
}

// The first stretch of the race (the start straight): every step the race
// ranks its racers and measures their progress, each driver races, and the
// race's messages come as often as they should. The finish line, passed on
// the way out of the grid, counts no lap.
TEST(DemoRaceTest, WhileRacingEveryStepShowsRankingProgressMessagesAndDrivers)
{
    DemoRace::Race race;
    ASSERT_TRUE(race.Ready());
    race.Start();
    RaceWatch watch(race);
    for (int step = 0; step < 25 * 60; ++step) {
        race.Step();
        watch.Check();
    }
    EXPECT_EQ(watch.FirstFault(), "");
    const DemoRace::Heard& heard = race.Messages();
    EXPECT_EQ(heard.started, 1);
    const int racingSteps = static_cast<int>(std::lround(race.Racer(0).mTotalUpdateTime / kDt));
    EXPECT_GE(racingSteps, race.Steps() - 1);
    EXPECT_EQ(heard.raceTimes, racingSteps) << "one a racing step, the countdown's too";
    const float elapsed = race.Status().GetRaceTimeElapsed();
    EXPECT_NEAR(elapsed, 25.0f, kDt);
    EXPECT_EQ(heard.secondTicks, static_cast<int>(elapsed));
    EXPECT_EQ(heard.expired, 0);
    for (int i = 0; i < kRacers; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(watch.Thought(i));
        EXPECT_EQ(race.Racer(i).mLapsCompleted, 0);
        EXPECT_GT(race.Racer(i).mPctRaceComplete, 0.0f);
        EXPECT_FALSE(race.Racer(i).IsFinishReason(kFinishReason_Completed));
    }
    // Each car through the finish line once, in and out, and it stands empty.
    EXPECT_EQ(Passages(race, race.Finish(), true), kRacers);
    EXPECT_EQ(Passages(race, race.Finish(), false), kRacers);
    EXPECT_GE(static_cast<int>(heard.insides.size()), kRacers) << "a car inside is reported every step it is";
    EXPECT_FALSE(race.Finish()->IsAnythingInside());
}

// One seed, one race: two runs agree on every racer's ranking and progress
// at every step.
TEST(DemoRaceTest, TwoRunsWithOneSeedAgreeStepByStep)
{
    const auto run = [] {
        std::vector<float> trace;
        DemoRace::Race race;
        EXPECT_TRUE(race.Ready());
        if (!race.Ready()) return trace;
        race.Start();
        for (int step = 0; step < 12 * 60; ++step) {
            race.Step();
            for (int i = 0; i < kRacers; ++i) {
                trace.push_back(static_cast<float>(race.Racer(i).mRanking));
                trace.push_back(race.Racer(i).mRaceDistanceCompleted);
            }
        }
        return trace;
    };
    const std::vector<float> first = run();
    const std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(differ.first == first.end()) << "first apart at step "
                                              << (differ.first - first.begin()) / (2 * kRacers);
}

// Closed as soon as a winner is in: each racer still racing gets the time
// it was on course for, its current lap the rest of it, and is finished; the
// winner's time is the race's best, and the score table keeps it through its
// saved bytes.
TEST(DemoRaceTest, ARaceClosedEarlyGivesProjectedTimesAndKeepsTheWinnersScore)
{
    DemoRace::Race race;
    ASSERT_TRUE(race.Ready());
    race.Start();
    for (int step = 0; step < 20 * 60; ++step) race.Step();
    GRaceStatus& status = race.Status();
    // The leader crosses the line: its race is over.
    GRacerInfo* leader = status.GetRacerInfoAtRanking(1);
    ASSERT_NE(leader, nullptr);
    leader->FinishRace();
    leader->mPctRaceComplete = 100.0f;
    status.CalculateRankings();
    const float winnerTime = leader->mRaceTimer.GetTime();
    float projected[kRacers];
    for (int i = 0; i < kRacers; ++i) {
        const GRacerInfo& r = race.Racer(i);
        ASSERT_GT(r.mPctRaceComplete, 0.1f);
        projected[i] = r.mRaceTimer.GetTime() / (0.01f * r.mPctRaceComplete);
    }
    race.Close();
    for (int i = 0; i < kRacers; ++i) {
        SCOPED_TRACE(i);
        const GRacerInfo& r = race.Racer(i);
        EXPECT_TRUE(r.IsFinishReason(kFinishReason_CrossedFinish));
        if (&r == leader) {
            EXPECT_FLOAT_EQ(r.mRaceTimer.GetTime(), winnerTime) << "a finished racer keeps its time";
            continue;
        }
        EXPECT_NEAR(r.mRaceTimer.GetTime(), projected[i], 1e-3f * projected[i]);
        EXPECT_NEAR(status.GetLapTime(0, i, false), projected[i], 1e-3f * projected[i]) << "the first lap takes the rest";
    }
    EXPECT_EQ(status.GetWinningPlayerInfo(), leader);

    const unsigned int hash = Attrib::StringHash32(DemoRace::kEventId);
    const struct {
        GRace::Context context;
        unsigned int completed;
    } cases[] = {{GRace::kRaceContext_Career, 0u},
                 {GRace::kRaceContext_QuickRace, GRaceDatabase::kCompleted_ContextQuickRace | GRaceDatabase::kNewly_Completed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.context));
        GRaceDatabase::Get().ClearRaceScores();
        status.SetRaceContext(c.context);
        GRaceDatabase::Get().UpdateRaceScore(1, &race.Parms());
        const GRaceSaveInfo* info = GRaceDatabase::Get().GetScoreInfo(hash);
        ASSERT_NE(info, nullptr);
        EXPECT_FLOAT_EQ(info->mHighScores.mBestTime, winnerTime);
        EXPECT_EQ(info->mFlags & (GRaceDatabase::kCompleted_ContextAny | GRaceDatabase::kNewly_Completed), c.completed);
        unsigned char bytes[16];
        GRaceDatabase::WriteScoreEntry(*info, bytes);
        EXPECT_EQ((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3], static_cast<int>(hash)) << "big-endian";
        const GRaceSaveInfo back = GRaceDatabase::ReadScoreEntry(bytes);
        EXPECT_EQ(back.mRaceHash, hash);
        EXPECT_EQ(back.mFlags, info->mFlags);
        EXPECT_FLOAT_EQ(back.mHighScores.mBestTime, winnerTime);
    }
}

// The whole race: run until every racer is in, within 6 minutes of race
// time, checked every racing step; then laps, finish, times and rankings.
TEST(DemoRaceTest, TheRaceRunsToTheFinish)
{
    DemoRace::Race race;
    ASSERT_TRUE(race.Ready());
    race.Start();
    RaceWatch watch(race);
    GRaceStatus& status = race.Status();
    float frozen[kRacers] = {};
    bool timerFrozen = true;
    for (int step = 0; step < 6 * 60 * 60 && GRaceStatus::GetNumStillRacing() > 0; ++step) {
        race.Step();
        watch.Check();
        for (int i = 0; i < kRacers; ++i) {
            const GRacerInfo& r = race.Racer(i);
            if (!r.IsFinishReason(kFinishReason_Completed)) continue;
            if (frozen[i] == 0.0f) frozen[i] = r.mRaceTimer.GetTime();
            timerFrozen = timerFrozen && r.mRaceTimer.GetTime() == frozen[i];
        }
    }
    EXPECT_EQ(watch.FirstFault(), "");
    ASSERT_EQ(GRaceStatus::GetNumStillRacing(), 0) << "all in within 6 minutes";
    EXPECT_TRUE(timerFrozen) << "a finished racer's clock stops";
    for (int i = 0; i < kRacers; ++i) {
        SCOPED_TRACE(i);
        const GRacerInfo& r = race.Racer(i);
        EXPECT_EQ(r.mFinishReason & 0xff, static_cast<int>(kFinishReason_CrossedFinish));
        EXPECT_TRUE(r.IsFinishReason(kFinishReason_Completed));
        EXPECT_EQ(r.mLapsCompleted, DemoRace::kLaps);
        EXPECT_FLOAT_EQ(r.mPctRaceComplete, 100.0f);
        const float lap1 = status.GetLapTime(0, i, false), lap2 = status.GetLapTime(1, i, false);
        EXPECT_GT(lap1, 0.0f);
        EXPECT_GT(lap2, 0.0f);
        EXPECT_NEAR(status.GetLapTime(1, i, true), r.mRaceTimer.GetTime(), kDt);
        EXPECT_LE(status.GetBestLapTime(i), std::min(lap1, lap2));
        EXPECT_EQ(race.AI(i)->GetAIProfile(), GRace::kAIRacerProfile_AfterRace);
        // Both checkpoints and the line, each lap (the line once more on the way out of the grid).
        for (int c = 0; c < DemoRace::kCheckpoints; ++c) EXPECT_EQ(Passages(race, race.Checkpoint(c), true), DemoRace::kLaps * kRacers);
    }
    EXPECT_EQ(Passages(race, race.Finish(), true), (DemoRace::kLaps + 1) * kRacers);
    // The rankings follow the race times.
    for (int rank = 1; rank < kRacers; ++rank)
        EXPECT_LE(status.GetRacerInfoAtRanking(rank)->mRaceTimer.GetTime(),
                  status.GetRacerInfoAtRanking(rank + 1)->mRaceTimer.GetTime());
    EXPECT_EQ(status.GetWinningPlayerInfo(), status.GetRacerInfoAtRanking(1));
    EXPECT_EQ(race.Messages().expired, 0);
}

// One seed, one result: two whole races finish in the same times.
TEST(DemoRaceTest, TwoWholeRacesWithOneSeedFinishAlike)
{
    const auto run = [] {
        std::vector<float> times;
        DemoRace::Race race;
        EXPECT_TRUE(race.Ready());
        if (!race.Ready()) return times;
        race.Start();
        for (int step = 0; step < 6 * 60 * 60 && GRaceStatus::GetNumStillRacing() > 0; ++step) race.Step();
        for (int i = 0; i < kRacers; ++i) times.push_back(race.Racer(i).mRaceTimer.GetTime());
        return times;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
}

}  // namespace
