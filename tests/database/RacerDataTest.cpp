// The racer ids and the unit labels: racer values read from the race status,
// converted into the player's units.
#include <gtest/gtest.h>

#include "database/DALManager.h"
#include "support/DataIdRace.h"
#include "support/RunningRace.h"

namespace {

// Folds the answer and the value into one number: -99 means GetFloat returned false, whatever it
// wrote to `v`. Tests that care about a value written alongside a false answer call the manager
// directly instead.
float Float(int id, int p1, int p2 = -1, float fallback = -99.0f)
{
    float v = fallback;
    return gTheDALManager.GetFloat(id, v, p1, p2) ? v : fallback;
}
int Int(int id, int p1 = -1, int fallback = -99)
{
    int v = fallback;
    return gTheDALManager.GetInt(id, v, p1) ? v : fallback;
}

TEST(LangHashData, UnitConversionsAndLabels)
{
    gTheDALManager.Reset();
    DataIdRace::Race race(1, 1);
    struct Case {
        int units, id, param, want;
        // Kept apart from `want` because an id can write a value and still answer false, as 4004
        // does for parameter 0.
        bool answered;
    } cases[] = {
        {1, 4009, 10, 36, true},           {0, 4009, 10, 22, true},
        {0, 4008, 100, 328, true},         {1, 4008, 100, 100, true},
        {0, 4008, 10000, 32808, true},
        {0, 4004, 0, static_cast<int>(0x881F8EFAu), false},
        {0, 4004, 1, 0x3CA2DDB6, true},    {0, 4007, 5, static_cast<int>(0x8861EA53u), true},
        {0, 4007, 2, static_cast<int>(0x8861EA53u), true},
        {1, 4000, -1, 0x6127965B, true},   {0, 4000, -1, 0x61279EDD, true},
    };
    for (const Case& c : cases) {
        race.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = static_cast<unsigned char>(c.units);
        // Cleared for each row, so a label left by the row before cannot pass for an answer.
        int v = 0;
        EXPECT_EQ(gTheDALManager.GetInt(c.id, v, c.param), c.answered) << c.id << " " << c.param;
        EXPECT_EQ(v, c.want) << c.id << " " << c.param << " units " << c.units;
    }
    int v = 5;
    EXPECT_FALSE(gTheDALManager.GetInt(4007, v, 7));
    EXPECT_EQ(v, 5) << "an unknown upgrade leaves the value";
}

// Each test gets its own race. The race member is built before SetUp and destroyed after TearDown,
// so both resets of the global manager happen while it exists.
class RacerDataTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override { gTheDALManager.Reset(); }
    DataIdRace::Race mRace{2, 4};
    GRacerInfo& Racer(int i) { return mRace.Racer(i); }
    void Metric(bool on) { mRace.Global().mOptionsSettings.TheGameplaySettings.SpeedoUnits = on ? 1 : 0; }
};

// Id 1004 takes the lesser of two racers' percentages, truncates it to an index and subtracts the
// second racer's time at that index from the first's.
TEST_F(RacerDataTest, CompletionAndTimeAheadReadTheRightRecords)
{
    Racer(0).mPctRaceComplete = 40.0f;
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_EQ(Float(1002, 0), 100.0f) << "a finished racer has done the whole race";

    // 0.5 truncates to 0, where there is no time to compare yet.
    Racer(1).mPctRaceComplete = 0.5f;
    float v = 3.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(1004, v, 0, 1));
    EXPECT_EQ(v, 0.0f) << "written even though not answered";

    // At 100 percent the last record, index 99, is used: 50 - 47 = 3 seconds.
    Racer(0).mPctRaceComplete = Racer(1).mPctRaceComplete = 100.0f;
    Racer(0).mPercentTimes[99] = 50.0f;
    Racer(1).mPercentTimes[99] = 47.0f;
    EXPECT_FLOAT_EQ(Float(1004, 0, 1), 3.0f);
    // Racer 1 is still at 100, so racer 0's 37.9 is the lesser and picks index 37: 20 - 21.5 =
    // -1.5.
    Racer(0).mPctRaceComplete = 37.9f;
    Racer(0).mPercentTimes[37] = 20.0f;
    Racer(1).mPercentTimes[37] = 21.5f;
    EXPECT_FLOAT_EQ(Float(1004, 0, 1), -1.5f) << "the lesser percentage, truncated";
}

TEST_F(RacerDataTest, SpeedTrapTotalsScoresAndLaps)
{
    RunningRace trap("speedtrap");
    // The number of traps is both the divisor of the average (200 / 3) and the cap on the current
    // trap.
    GRaceStatus::fObj->nSpeedTraps = 3;
    Racer(0).mPointTotal = 200.0f;
    Racer(1).mPointTotal = 150.0f;
    Metric(true);
    EXPECT_FLOAT_EQ(Float(1027, 1), 150.0f);
    EXPECT_FLOAT_EQ(Float(1026, 1), 150.0f * 0.27778f) << "the score is in metres per second";
    EXPECT_FLOAT_EQ(Float(1032, 0), 0.0f) << "the leader";
    // The gap is measured from the leader: 150 - 200.
    EXPECT_FLOAT_EQ(Float(1032, 1), -50.0f);
    EXPECT_FLOAT_EQ(Float(1031, 0), 200.0f / 3.0f);
    Metric(false);
    // The stored total is in km/h, so it goes through metres per second on its way to mph: 150
    // becomes 41.67, then about 93.2.
    EXPECT_FLOAT_EQ(Float(1027, 1), 150.0f * 0.27778f * 2.23699f);

    Racer(0).mSpeedTrapsCrossed = 1;
    EXPECT_EQ(Int(1040, 0), 1);
    Racer(0).mSpeedTrapsCrossed = 3;
    Racer(0).mFinishReason = kFinishReason_CrossedFinish;
    EXPECT_EQ(Int(1039, 0), 4);
    EXPECT_EQ(Int(1040, 0), 3) << "capped at the number of traps";
}

// The current lap is the completed count plus one, held at the race's three laps: 2 completed
// gives 3, and so does 3. The same id 1040 answers with the trap number in a speed trap race.
TEST_F(RacerDataTest, CurrentLapOfALapRace)
{
    RunningRace circuit("circuit", false, 3);
    struct Case {
        int completed, lap;
    } cases[] = {{0, 1}, {2, 3}, {3, 3}};
    for (const Case& c : cases) {
        Racer(0).mLapsCompleted = c.completed;
        EXPECT_EQ(Int(1040, 0), c.lap) << c.completed;
    }
}

TEST_F(RacerDataTest, MissingRacersTimesAndRoundsAnswerFalse)
{
    float v = 8.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(1015, v, 0));
    EXPECT_EQ(v, 0.0f) << "no time limit: 0 written";
    EXPECT_EQ(Int(1053, 4), -99) << "only players have a name key";
    EXPECT_EQ(Int(1053, 1), Racer(1).mNameHash);
    // The ranking can be read through 1038 but not set, so the end of this test writes it straight
    // into the racer.
    EXPECT_FALSE(gTheDALManager.SetInt(1038, 2, 0));
    EXPECT_EQ(Float(1009, 0), -99.0f) << "not an elimination race";
    // Slots beyond the eight racers, and slots without a car, name no racer.
    for (const int slot : {-1, 4, 7, 8, 11, 12, 1000}) {
        EXPECT_EQ(Int(1038, slot), -99) << slot;
        // Here the slot is the second racer of the pair, so a bad opponent is refused even though
        // racer 0 is valid.
        EXPECT_EQ(Float(1004, 0, slot), -99.0f) << slot;
    }
    // The same id answers for an occupied slot, which shows that the refusals above come from the
    // slots.
    Racer(2).mRanking = 3;
    EXPECT_EQ(Int(1038, 2), 3);
}

}  // namespace
