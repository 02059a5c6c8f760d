// The event ids: answers of the race database, the running race and the
// three values the front end sets.
#include <gtest/gtest.h>

#include "database/DALEvent.h"
#include "database/DALManager.h"
#include "gameplay/GCareer.h"
#include "support/GameplayVault.h"
#include "sim/interfaces/ICopMgr.h"
#include "support/RaceRecords.h"
#include "support/RunningRace.h"

namespace {

// Puts event ids, those from 3000 on, to the program-wide manager and compares the answers with
// the race data in place at that moment. That data is the start-up context, a RunningRace that
// lives as long as its scope, or a small RaceRecords database. The fixture resets the manager
// before and after its tests, so that values set in one do not reach the next. This helper turns a
// refusal into the fallback, so tests that must see the output left untouched call GetInt
// themselves. The last test shuts the race database down and therefore stands outside the fixture.
int Int(int id, int p1 = -1, int p2 = -1, int fallback = -99)
{
    int v = fallback;
    return gTheDALManager.GetInt(id, v, p1, p2) ? v : fallback;
}

class EventDataTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override { gTheDALManager.Reset(); }
};

TEST_F(EventDataTest, WithoutARaceTheStartUpRaceContextAnswers)
{
    int v = -1;
    EXPECT_FALSE(gTheDALManager.GetInt(3005, v));
    EXPECT_FALSE(gTheDALManager.GetInt(3006, v));
    EXPECT_EQ(v, -1);
    // For each context exactly one of the three ids answers 1: the arcade row expects 0, 1, 0 from
    // 3011, 3012 and 3013.
    struct Case {
        GRace::Context context;
        int career, arcade, quick;
    } cases[] = {{GRace::kRaceContext_Career, 1, 0, 0},
                 {GRace::kRaceContext_Arcade, 0, 1, 0},
                 {GRace::kRaceContext_QuickRace, 0, 0, 1}};
    for (const Case& c : cases) {
        // The context is read afresh at every question, so writing the field is enough and no
        // Reset is needed between the cases.
        GRaceDatabase::Get().mStartupRaceContext = c.context;
        EXPECT_EQ(Int(3011), c.career) << c.context;
        EXPECT_EQ(Int(3012), c.arcade) << c.context;
        EXPECT_EQ(Int(3013), c.quick) << c.context;
    }
    EXPECT_EQ(Int(3032), 1) << "free roam";
}

TEST_F(EventDataTest, LapsAndTypeComeFromTheRunningRace)
{
    {
        RunningRace trap("speedtrap", false, 2);
        // Differs on purpose from the 2 passed to the race above, so an answer of 5 can only come
        // from the trap count.
        GRaceStatus::fObj->nSpeedTraps = 5;
        EXPECT_EQ(Int(3005), 5) << "a speed-trap race counts its traps";
        EXPECT_EQ(Int(3006), 5);
        EXPECT_EQ(Int(3010), GRace::kRaceType_SpeedTrap);
        EXPECT_EQ(Int(3032), 0);
    }
    {
        // Each race sits in a scope of its own, so the one before has ended when this one starts.
        // The 3 passed here is what 3005 returns.
        RunningRace circuit("circuit", false, 3);
        EXPECT_EQ(Int(3005), 3);
        // The constant has its top bit set and comes back through an int as a negative number, so
        // it is cast before comparing.
        EXPECT_EQ(Int(3026), static_cast<int>(0xE9638D3Eu));
    }
    {
        RunningRace checkpoint("checkpoint");
        EXPECT_EQ(Int(3010), -99) << "a checkpoint race has no event type";
        EXPECT_EQ(Int(3027), -99) << "nor does it say whether NOS is allowed";
    }
    // The second argument is used only when the hash finds no race. Type 1 is accepted, while 4
    // and the default -1 are refused.
    EXPECT_EQ(Int(3010, 0x1234, 1), 1) << "an unknown race falls back to the type given";
    EXPECT_EQ(Int(3010, 0x1234, 4), -99);
    EXPECT_EQ(Int(3010, 0x1234), -99);
}

TEST_F(EventDataTest, CopsNeedTheRaceToHaveThemAndTheSwitchOn)
{
    {
        RunningRace none("circuit", false);
        EXPECT_EQ(Int(3031), 0);
    }
    RunningRace cops("circuit", true);
    EXPECT_EQ(Int(3031), 1);
    // A static switch shared by the whole program. It is set back to 0 below so that later races,
    // here and in other tests, are not affected.
    ICopMgr::mDisableCops = 1;
    EXPECT_EQ(Int(3031), 0);
    ICopMgr::mDisableCops = 0;
    // This race is created with cops too, so the refusal comes from its type and not from the
    // flag.
    RunningRace drag("drag", true);
    EXPECT_EQ(Int(3031), -99) << "not answered during a drag race";
}

TEST_F(EventDataTest, TheFrontEndValuesAndTheNewlyCompletedFlag)
{
    // The stored value is held to 0 or 1: -3 reads back as 0 and 2 as 1, while the set itself
    // still succeeds.
    EXPECT_TRUE(gTheDALManager.SetInt(3015, -3));
    EXPECT_EQ(Int(3015), 0);
    EXPECT_TRUE(gTheDALManager.SetInt(3015, 2));
    EXPECT_EQ(Int(3015), 1);
    EXPECT_EQ(Int(3009), 1) << "one local racer to start with";

    RaceRecords::Database records({RaceRecords::Race("race01", "race01", "circuit")});
    // The ids take ints, so the unsigned event hash is passed as one and cast back for the score
    // lookup.
    const int hash = static_cast<int>(records.Races().GetRaceParameters(0)->GetEventHash());
    records.Races().GetScoreInfo(static_cast<unsigned int>(hash))->mFlags |= GRaceDatabase::kNewly_Completed;
    EXPECT_EQ(Int(3021, hash), 1);
    EXPECT_FALSE(gTheDALManager.SetInt(3021, 1, hash));
    EXPECT_EQ(Int(3021, hash), 1) << "only 0 clears it";
    EXPECT_TRUE(gTheDALManager.SetInt(3021, 0, hash));
    EXPECT_EQ(Int(3021, hash), 0);

    // Hash 0 means no race was named and gives no answer, whereas an unknown nonzero hash is
    // answered as locked.
    EXPECT_EQ(Int(3014, 0), -99) << "no race";
    EXPECT_EQ(Int(3014, 0x5eed), 1) << "a race the database excludes is locked";
    EXPECT_EQ(Int(3014, hash), 1) << "a race with no map location is locked";
}

// A race of the career pays a quarter of its cash once placed in it.
TEST_F(EventDataTest, ARacePlacedInTheCareerPaysAQuarter)
{
    RaceRecords::Database records(
        {RaceRecords::Race("r1", "e1", "circuit",
                           [](VaultWriter::CollectionBuilder& c) { RaceRecords::Float(c, "CashValue", 800.0f); }),
         {"t1", "", [](VaultWriter::CollectionBuilder& c) { RaceRecords::Key(c, "RaceActivity", "r1"); }}});
    // r1 has a cash value of 800, and the collection t1 names it as its race activity. That link
    // is what ties the race to a career track further down.
    GRaceParameters* race = records.Races().GetRaceFromKey(GameplayVault::Key("r1"));
    ASSERT_NE(race, nullptr);
    const int hash = static_cast<int>(race->GetEventHash());
    float cash = -1.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(3002, cash, hash)) << "no career track";
    ASSERT_NE(GCareer::Get(), nullptr);
    // With t1 among the career's tracks the same question that was refused above is answered with
    // the full amount.
    ASSERT_NE(GCareer::Get()->mTracks.Add(GameplayVault::Key("t1")), nullptr);
    ASSERT_TRUE(gTheDALManager.GetFloat(3002, cash, hash));
    EXPECT_FLOAT_EQ(cash, race->GetCashValue());
    // Rules out that both sides of the comparison above were 0, which would also make the quarter
    // below meaningless.
    EXPECT_GT(cash, 0.0f);
    records.Races().GetScoreInfo(static_cast<unsigned int>(hash))->mFlags |= GRaceDatabase::kCompleted_ContextCareer_Placed;
    ASSERT_TRUE(gTheDALManager.GetFloat(3002, cash, hash));
    // For a cash value of 800 this would be 200.
    EXPECT_FLOAT_EQ(cash, race->GetCashValue() * 0.25f);
    // The career outlives records, which owns the data behind t1, so neither the track list nor
    // the cached track may keep referring to it.
    GCareer::Get()->mTracks.Clear();
    GCareer::Get()->mCachedTrack = nullptr;
}

TEST(EventDataNoDatabase, NothingAnswersWithoutTheRaceDatabase)
{
    // With no race database both reading and setting are refused, and v keeps its 4.
    GRaceDatabase::Shutdown();
    int v = 4;
    EXPECT_FALSE(gTheDALManager.GetInt(3009, v));
    EXPECT_FALSE(gTheDALManager.SetInt(3015, 1));
    EXPECT_EQ(v, 4);
}

}  // namespace
