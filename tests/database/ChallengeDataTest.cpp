// The challenge series (race bins 50 and 51) and the statistics built on
// them: counts, medals and groups by place in the bin, completion, reward
// texts, and the statistics that answer 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "frontend/localization/Localization.h"
#include "support/LanguageStrings.h"
#include "support/RaceRecords.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceRecords::Record;

// The statistics identify a race by the hash of its event id, not by its record name.
unsigned int ChallengeHash(const std::string& eventId) { return Attrib::StringHash32(eventId.c_str()); }

// Bin 50 holds six races of the first series (circuits, then sprints),
// bin 51 four races of the second and one name that is no race.
std::vector<Record> ChallengeTwoSeries()
{
    std::vector<Record> records;
    // The index is captured by value because the record's callback runs after the loop has moved
    // on. The tags run from 40 to 45, so race 2 has 42, which the description test relies on.
    for (int i = 0; i < 6; ++i)
        records.push_back(RaceRecords::Race("s1_" + std::to_string(i), "s1." + std::to_string(i), i < 3 ? "circuit" : "p2p",
                                            [i](VaultWriter::CollectionBuilder& c) { RaceRecords::Int(c, "LocalizationTag", 40 + i); }));
    for (int i = 0; i < 4; ++i)
        records.push_back(RaceRecords::Race("s2_" + std::to_string(i), "s2." + std::to_string(i), "speedtrap"));
    records.push_back({"series1", "race_bin", [](VaultWriter::CollectionBuilder& c) {
                           RaceRecords::Int(c, "BinIndex", 50);
                           for (unsigned int i = 0; i < 6; ++i) RaceRecords::Key(c, "WorldRaces", "s1_" + std::to_string(i), i);
                       }});
    records.push_back({"series2", "race_bin", [](VaultWriter::CollectionBuilder& c) {
                           RaceRecords::Int(c, "BinIndex", 51);
                           for (unsigned int i = 0; i < 4; ++i) RaceRecords::Key(c, "WorldRaces", "s2_" + std::to_string(i), i);
                           // The fifth entry has no race behind it, so the bin lists five names
                           // but the series counts four.
                           RaceRecords::Key(c, "WorldRaces", "nowhere", 4);
                       }});
    return records;
}

// Returns the statistic, or the fallback when GetInt answers false, even if it wrote a value.
// Tests that care about a value written on failure have to call GetInt themselves.
int ChallengeInt(int id, int p1 = -1, int p2 = -1, int fallback = -99)
{
    int v = fallback;
    return gTheDALManager.GetInt(id, v, p1, p2) ? v : fallback;
}
// Statistic parameters are ints, so the hash is passed with its sign reinterpreted and cast back
// to unsigned for GetScoreInfo.
int ChallengeFirst(int index) { return static_cast<int>(ChallengeHash("s1." + std::to_string(index))); }
int ChallengeSecond(int index) { return static_cast<int>(ChallengeHash("s2." + std::to_string(index))); }

class ChallengeDataTest : public ::testing::Test {
protected:
    void SetUp() override { gTheDALManager.Reset(); }
    void TearDown() override
    {
        ClearLanguageStrings();
        gTheDALManager.Reset();
    }
    // Bit 0x1 is the one the completion statistics count.
    void Complete(int event) { mRecords.Races().GetScoreInfo(static_cast<unsigned int>(event))->mFlags |= 0x1; }

    RaceRecords::Database mRecords{ChallengeTwoSeries()};
};

TEST_F(ChallengeDataTest, ThePlaceInTheBinGivesMedalAndGroup)
{
    EXPECT_EQ(ChallengeInt(14000, 0), 6);
    EXPECT_EQ(ChallengeInt(14000, 1), 4) << "a listed name that is no race does not count";
    EXPECT_EQ(ChallengeInt(14001, 3, 0), ChallengeFirst(3));
    EXPECT_EQ(ChallengeInt(14001, 4, 1), -99) << "past the races that exist";
    EXPECT_EQ(ChallengeInt(14001, -1, 0), -99);
    // The medal is the place in the bin modulo 3: place 5 gives 2. The group changes after three
    // races, so places 0 to 2 are group 1; the next group is 2 in the first series but 3 in the
    // second, as place 3 shows in both.
    const struct {
        int event, series, medal, group;
    } cases[] = {{ChallengeFirst(0), 0, 0, 1}, {ChallengeFirst(2), 0, 2, 1}, {ChallengeFirst(3), 0, 0, 2}, {ChallengeFirst(5), 0, 2, 2},
                 {ChallengeSecond(3), 1, 0, 3}, {ChallengeSecond(1), 1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(ChallengeInt(14003, c.event, c.series), c.medal) << c.event;
        EXPECT_EQ(ChallengeInt(14010, c.event, c.series), c.group) << c.event;
    }
    EXPECT_EQ(ChallengeInt(14003, ChallengeSecond(3), 0), -99) << "not in the first series";
    EXPECT_EQ(ChallengeInt(14010, ChallengeFirst(3), 1), -99);
    // 14002 finds the series of a race by itself, with no series parameter, and fails for a hash
    // that is in neither bin.
    EXPECT_EQ(ChallengeInt(14002, ChallengeFirst(4)), 0);
    EXPECT_EQ(ChallengeInt(14008, ChallengeFirst(0)), 1);
    EXPECT_EQ(ChallengeInt(14008, ChallengeSecond(0)), 3);
    EXPECT_EQ(ChallengeInt(14002, 0x0BADF00D), -99);
}

TEST_F(ChallengeDataTest, CompletionCountsBothSeriesAndFeedsTheStatistics)
{
    float v = -1.0f;
    EXPECT_TRUE(gTheDALManager.GetFloat(14015, v));
    EXPECT_EQ(v, 0.0f);
    // Four of six and three of four races are completed: 7 of 10 gives 70 percent. The name
    // without a race is not part of the 10.
    for (int i : {0, 1, 2, 5}) Complete(ChallengeFirst(i));
    for (int i : {0, 1, 3}) Complete(ChallengeSecond(i));
    EXPECT_TRUE(gTheDALManager.GetFloat(14015, v));
    EXPECT_FLOAT_EQ(v, 70.0f);
    EXPECT_EQ(ChallengeInt(13002), 70);
    EXPECT_EQ(ChallengeInt(14005, ChallengeFirst(5)), 1);
    EXPECT_EQ(ChallengeInt(14005, ChallengeFirst(4)), 0);
    // Bits are added with |= one at a time: 0x4 neither completes nor unlocks the race, and only
    // the quick race bit makes 14004 answer 1.
    mRecords.Races().GetScoreInfo(static_cast<unsigned int>(ChallengeFirst(4)))->mFlags |= 0x4;
    EXPECT_EQ(ChallengeInt(14005, ChallengeFirst(4)), 0) << "owned in the career is not completed";
    EXPECT_EQ(ChallengeInt(14004, ChallengeFirst(4)), 0);
    mRecords.Races().GetScoreInfo(static_cast<unsigned int>(ChallengeFirst(4)))->mFlags |= GRaceDatabase::kUnlocked_QuickRace;
    EXPECT_EQ(ChallengeInt(14004, ChallengeFirst(4)), 1) << "unlocked for quick race";
}

TEST_F(ChallengeDataTest, ScoresAreTheRecordsThirdWord)
{
    GRaceSaveInfo* info = mRecords.Races().GetScoreInfo(static_cast<unsigned int>(ChallengeFirst(1)));
    info->mHighScores.mBestTime = 61.5f;
    // All three ids read the same stored best time, and an unknown race makes each fail.
    for (int id : {14014, 14016, 14017}) {
        float v = 0.0f;
        EXPECT_TRUE(gTheDALManager.GetFloat(id, v, ChallengeFirst(1))) << id;
        EXPECT_EQ(v, 61.5f) << id;
        EXPECT_FALSE(gTheDALManager.GetFloat(id, v, 0x0BADF00D)) << id;
    }
    info->mHighScores.mBestPoints = 4200;
    EXPECT_EQ(ChallengeInt(14009, ChallengeFirst(1)), 4200);
    EXPECT_EQ(ChallengeInt(14009, 0x0BADF00D), -99);
}

TEST_F(ChallengeDataTest, RewardTextsAndMedalNames)
{
    // Only these three labels exist, so a text can be built from nothing else.
    AddLanguageString(0x3CA2DDB6u, "Circuit");
    AddLanguageString(0x59d99653u, "Silver");
    AddLanguageString(0xc4951b04u, "Gold");
    char text[64];
    // The reward is the medal after the race's own: place 1 is medal 1 and shows Gold, place 0 is
    // medal 0 and shows Silver. Medal 2 has none after it, which is why place 2 asserts below.
    EXPECT_TRUE(gTheDALManager.GetString(14019, text, sizeof text, ChallengeFirst(1), 0));
    EXPECT_STREQ(text, "Circuit (Gold)") << "medal 1 names the medal above it";
    EXPECT_TRUE(gTheDALManager.GetString(14019, text, sizeof text, ChallengeFirst(0), 0));
    EXPECT_STREQ(text, "Circuit (Silver)");
    EXPECT_FALSE(gTheDALManager.GetString(14019, text, sizeof text, ChallengeFirst(3), 0)) << "a sprint has no type label";
    // The failed call has cleared the text left by the one before.
    EXPECT_STREQ(text, "");
    EXPECT_FALSE(gTheDALManager.GetString(14019, text, sizeof text, ChallengeFirst(3), 1)) << "not in the second series";
    {
        // The braces end the throwing mode before the remaining calls, and a try block is used
        // instead of EXPECT_THROW because the message is checked as well.
        ThrowingAsserts asserts;
        try {
            gTheDALManager.GetString(14019, text, sizeof text, ChallengeFirst(2), 0);
            ADD_FAILURE() << "medal 2 is not reported";
        } catch (const AssertionThrown& e) {
            EXPECT_NE(std::string(e.what()).find("FEng Clean Up, you should not end up here!"), std::string::npos);
        }
    }
    // The leading x shows that medal 3 really writes an empty text and does not just leave the
    // buffer alone.
    text[0] = 'x';
    EXPECT_TRUE(gTheDALManager.GetString(14020, text, 16, 3));
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(gTheDALManager.GetString(14020, text, 16, 2));
    EXPECT_STREQ(text, "Gold");
    EXPECT_EQ(ChallengeInt(14012, ChallengeSecond(2), 1), static_cast<int>(0x55090186u));
    // The race's tag, 40+2 = 42, is padded to three digits in the string's name.
    EXPECT_EQ(ChallengeInt(14006, ChallengeFirst(2)), static_cast<int>(bStringHash("CHALLENGE_SERIES_DESC_042")));
    int icon = 0;
    EXPECT_FALSE(gTheDALManager.GetInt(14013, icon, ChallengeSecond(1), 1)) << "written, but answered false";
    EXPECT_EQ(icon, static_cast<int>(bStringHash("MODE_ICON_MC_CHECKPOINT")));
    // Both races are of the speedtrap type, yet places 1 and 3 have different icons, so the icon
    // does not follow from the type alone.
    EXPECT_FALSE(gTheDALManager.GetInt(14013, icon, ChallengeSecond(3), 1));
    EXPECT_EQ(icon, static_cast<int>(bStringHash("MODE_ICON_MC_WE_WRECK")));
    EXPECT_EQ(ChallengeInt(14012, ChallengeFirst(0), 0), static_cast<int>(0x3CA2DDB6u));
}

TEST_F(ChallengeDataTest, FixedAnswersAndReports)
{
    // 5 is none of the expected answers, so it shows whether a failing call wrote: 14007 does,
    // 13000 does not.
    int v = 5;
    EXPECT_FALSE(gTheDALManager.GetInt(14007, v));
    EXPECT_EQ(v, 1) << "written all the same";
    v = 5;
    EXPECT_FALSE(gTheDALManager.GetInt(13000, v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(ChallengeInt(13006), 0);
    // ChallengeInt gives -99 on failure, so a 0 here means the call succeeded and answered 0.
    for (int id = 13001; id <= 13037; ++id) {
        if (id == 13002) continue;  // the series completion
        EXPECT_EQ(ChallengeInt(id), 0) << id;
    }
    float f = 3.0f;
    EXPECT_TRUE(gTheDALManager.GetFloat(13038, f));
    EXPECT_EQ(f, 0.0f);
    ThrowingAsserts asserts;
    // An id answers only for its own type: 13038 and 14014 are floats and 14000 is an int, so the
    // other getter asserts. Setting these ids asserts as well.
    EXPECT_THROW(gTheDALManager.GetInt(13038, v), AssertionThrown);
    EXPECT_THROW(gTheDALManager.SetInt(13001, 1), AssertionThrown);
    EXPECT_THROW(gTheDALManager.SetInt(14000, 1), AssertionThrown);
    EXPECT_THROW(gTheDALManager.GetInt(14014, v), AssertionThrown);
    EXPECT_THROW(gTheDALManager.GetFloat(14000, f), AssertionThrown);
}

// With neither bin 50 nor 51 there are no races to divide by, so 14015 fails and leaves the -1
// alone.
TEST(ChallengeDataNoSeries, NoSeriesRaceMeansNoCompletion)
{
    gTheDALManager.Reset();
    RaceRecords::Database records({RaceRecords::Race("r1", "e1", "p2p")});
    float v = -1.0f;
    EXPECT_FALSE(gTheDALManager.GetFloat(14015, v));
    EXPECT_EQ(v, -1.0f);
    int n = -1;
    EXPECT_FALSE(gTheDALManager.GetInt(14000, n, 0));
    // 13002 still succeeds with 0 here, where 14015 fails; a failure would have given -99.
    EXPECT_EQ(ChallengeInt(13002), 0);
}

}  // namespace
