// The results screen's positions page: ranking (elimination rounds), the
// value column by race type, the racers' names and the cash by place.
#include "menus/ingame/PostRaceFixture.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GEliminationRace.h"

namespace {

using ingametest::PostRaceTest;
using ingametest::kTableFilled;

// The help buttons under the table speak the player's language: they were
// English words in every language.
TEST_F(PostRaceTest, TheHelpButtonsReadInThePlayersLanguage)
{
    ClearLanguageStrings();
    ingametest::LoadDemoTexts("FRENCH");
    Race("circuit", 1, 4, false);
    ASSERT_NE(Results(), nullptr);
    // What the engine draws: the label's text in the current language, else
    // the String's own.
    auto shown = [this](const char* name) -> std::string {
        const FEString* string = FE::String::FindString(mPackage.c_str(), FEHashUpper(name));
        if (string == nullptr) return "<none>";
        const char* localised = (string->Flags & 0x2) ? nullptr : GetLocalizedString(static_cast<unsigned int>(string->LabelHash));
        return localised != nullptr && *localised != '\0' ? localised : Text(name);
    };
    EXPECT_EQ(shown("HELP_BUTTON_1"), "Continuer");
    EXPECT_EQ(shown("HELP_BUTTON_2"), "Recommencer");
}

TEST_F(PostRaceTest, ThePositionsPageRanksTheRacersWithTheirNamesAndTimes)
{
    Race("circuit", 2, 4, false);
    ids.SetFloat(1008, 83.25f, 0);
    ids.SetFloat(1008, 3723.5f, 2);
    // The race time answers the time left in a time-limited race, the same for all.
    for (int i = 0; i < 4; ++i) ids.SetFloat(1007, 58.71f, i);
    race->Racer(3).mFinishReason = kFinishReason_DidNotFinish;
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(FePostRaceResults::sInstance, results);
    EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_BESTLAP) << "outside the career the best lap comes first";
    EXPECT_EQ(results->mDalRaceType, 1);
    EXPECT_EQ(results->mNumLocalRacers, 2);
    EXPECT_FALSE(results->mButtonAcceptAllowed);

    EXPECT_EQ(Text("RANKING_TEXT_1"), "1");
    EXPECT_EQ(Text("RANKING_TEXT_4"), "4");
    EXPECT_TRUE(ScriptIs("PLAYER_GROUP_2", "INTRO_2"));
    EXPECT_EQ(Text("PLAYER_TEXT_1"), "Player 1");
    EXPECT_EQ(Text("PLAYER_TEXT_2"), "Player 2");
    EXPECT_EQ(Text("PLAYER_TEXT_3"), "Rival 2");
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_1"), " 1:23:25");
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_3"), " 1:02:03") << "hours, minutes, seconds";
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_4"), "DNF");
    EXPECT_EQ(Text("TITLE_TIME"), "Time");
    EXPECT_TRUE(ScriptIs("BOTTOM_SMUDGE_GROUP", "NUM_RACERS_4"));
    EXPECT_EQ(FE::String::FindString("FePostRaceResults.fng", 0xDABEC5F4u)->LabelHash, 0x989D739Cu);

    feng->PopNoControlPackage("FePostRaceResults.fng");
    feng.Frame();
    EXPECT_EQ(FePostRaceResults::sInstance, nullptr);
}

// Every timed race type shows each racer's own time, the point-to-point
// and checkpoint races too (time-limited: the race time would be the time left).
TEST_F(PostRaceTest, EachTimedRowShowsTheRacersOwnTime)
{
    for (const char* type : {"p2p", "checkpointrace", "circuit", "timeattack"}) {
        Race(type, 1, 2, false);
        DataIdOverride values;
        values.SetFloat(1008, 21.5f, 0);
        values.SetFloat(1008, 30.25f, 1);
        values.SetFloat(1007, 58.75f, 0);
        values.SetFloat(1007, 58.75f, 1);
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Text("PLAYER_TIME_TEXT_1"), "21:50") << type;
        EXPECT_EQ(Text("PLAYER_TIME_TEXT_2"), "30:25") << type;
        Finish();
    }
}

TEST_F(PostRaceTest, TheValueColumnFollowsTheRaceType)
{
    struct Case {
        const char* type;
        float score;   // data id 1026
        float speed;   // data id 1027
        const char* value;
        const char* title;
    };
    const Case cases[] = {
        {"driftchallenge", 4521.9f, 0.0f, "4521", "Points"},
        {"speedtrap", 0.0f, 312.5f, "313", "Speed"},
        {"speedtrap", 0.0f, -2.5f, "-3", "Speed"},
    };
    for (const Case& c : cases) {
        Race(c.type, 1, 2, false);
        DataIdOverride values;
        values.SetFloat(1026, c.score);
        values.SetFloat(1027, c.speed);
        race->Racer(1).mFinishReason = kFinishReason_DidNotFinish;
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Text("PLAYER_TIME_TEXT_1"), c.value) << c.type;
        EXPECT_EQ(Text("PLAYER_TIME_TEXT_2"), "DNF") << c.type;
        EXPECT_EQ(Text("TITLE_TIME"), c.title) << c.type;
        Finish();
    }
}

TEST_F(PostRaceTest, AnEliminationRacerIsPlacedByTheRoundsItSurvivedAndShowsTheirTime)
{
    Race("eliminationrace", 1, 8, false);
    GEliminationRace* elimination = new (kMemCategory_Gameplay, "GEliminationRace", 0) GEliminationRace(30.0f);
    GRaceStatus::fObj->mEliminationRace = elimination;
    for (int i = 0; i < 8; ++i) elimination->AddPlayer(&race->Racer(i));
    elimination->mPlayers[0].NbRounds = 7;  // survived every round
    elimination->mPlayers[1].NbRounds = 0;
    ASSERT_NE(Results(), nullptr);
    FePostRaceResults* results = FePostRaceResults::sInstance;
    EXPECT_EQ(results->mPositionNum[0], 1u);
    EXPECT_EQ(results->mPositionNum[1], 8u);
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_1"), " 4:00:00") << "eight rounds of 30 s";
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_2"), "30:00");
}

TEST_F(PostRaceTest, ACareerRacePaysCashByPlaceWithGroupedDigits)
{
    const struct {
        int place;
        const char* cash;
    } cases[] = {{1, "25,000"}, {2, "18,750"}, {3, "16,250"}, {4, "13,750"}, {7, "6,250"}, {8, "0"}, {0, "0"}};
    for (const auto& c : cases) {
        Race("circuit", 1, 8, true, Cash(25000.0f));
        race->Racer(0).mRanking = c.place;
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Text("PLAYER_PTS_1"), c.cash) << c.place;
        EXPECT_EQ(Text("TITLE_OBJECTIVE"), "Cash");
        EXPECT_TRUE(ScriptIs("GROUP_TITLE_OBJECTIVE", "INTRO"));
        EXPECT_TRUE(ScriptIs("PLAYER_PTS_GROUP_1", "INTRO_STARS0"));
        EXPECT_EQ(FePostRaceResults::sInstance->mCurrentScreen, eRESULTSCREEN_POSITION);
        EXPECT_TRUE(FePostRaceResults::sInstance->mButtonAcceptAllowed);
        Finish();
    }
}

TEST_F(PostRaceTest, CareerPlayersAreNamedByTheProfileAndAsGuestsAndTheTableTellsThePackage)
{
    Race("circuit", 2, 3, true);
    bSafeStrCpy(FEManager::mInstance->GetUserProfile(0)->mName, "Wren", 32);
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(Text("PLAYER_TEXT_1"), "Wren");
    EXPECT_EQ(Text("PLAYER_TEXT_2"), "Guest 1");
    EXPECT_EQ(Text("PLAYER_TEXT_3"), "Rival 2");
    TakeQueued();
    results->SetupRankedResults(results->mDalRaceType);
    EXPECT_TRUE(Has(TakeQueued(), kTableFilled));
}

// A profile with no name yet: the player's row shows the name the race gave
// its driver, never an empty name.
TEST_F(PostRaceTest, ACareerPlayerWithAnUnnamedProfileKeepsTheRacersName)
{
    Race("circuit", 1, 2, true);
    FEManager::mInstance->GetUserProfile(0)->mName[0] = '\0';
    bSafeStrCpy(race->Racer(0).mName, "Driver", sizeof(race->Racer(0).mName));
    ASSERT_NE(Results(), nullptr);
    EXPECT_EQ(Text("PLAYER_TEXT_1"), "Driver");
    EXPECT_EQ(Text("PLAYER_TEXT_2"), "Rival 1");
}

TEST_F(PostRaceTest, AGrandPrixPositionsPageShowsNoCashAndCentresItsOneHelpButton)
{
    Race("circuit", 1, 6, true, [](VaultWriter::CollectionBuilder& c) {
        RaceRecords::Float(c, "CashValue", 25000.0f);
        RaceRecords::Bool(c, "GrandPrixRace");
    });
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->mIsAGrandPrixRace);
    EXPECT_EQ(Text("PLAYER_PTS_1"), "");
    EXPECT_EQ(Text("TITLE_OBJECTIVE"), "Objective") << "the package's own text";
    EXPECT_TRUE(Hidden("HELP_BUTTON_1"));
    EXPECT_TRUE(ScriptIs("HELP_BUTTON_2", "CENTER"));
    EXPECT_FALSE(ScriptIs("PLAYER_PTS_GROUP_1", "INTRO_STARS0")) << "no stars in a grand prix";
}

// A challenge pays by the medal its result reaches. A speed trap's targets
// are in miles per hour: a player who counts in kilometres per hour is
// measured against the targets in kilometres per hour, on the positions page
// as on the objective page.
TEST_F(PostRaceTest, AChallengePaysByItsMedalWithSpeedTrapTargetsInThePlayersUnits)
{
    struct Case {
        const char* type;
        int units;
        float result;  // race time, speed or score
        const char* cash;
    };
    const Case cases[] = {
        {"timeattack", 0, 59.0f, "1,000"}, {"timeattack", 0, 75.0f, "750"}, {"timeattack", 0, 90.0f, "500"},
        {"timeattack", 0, 90.5f, "0"},     {"speedtrap", 0, 90.0f, "750"},   {"speedtrap", 1, 90.0f, "0"},
        {"speedtrap", 1, 161.0f, "1,000"}, {"driftchallenge", 0, 80.0f, "750"},
    };
    for (const Case& c : cases) {
        const bool times = std::string(c.type) == "timeattack";
        Race(c.type, 1, 2, true, times ? Targets(60.0f, 75.0f, 90.0f) : Targets(100.0f, 80.0f, 60.0f));
        DataIdOverride values;
        gTheDALManager.SetInt(5045, c.units);
        race->Racer(0).mRaceTimer.SetTime(c.result);
        values.SetFloat(1027, c.result);
        values.SetFloat(1026, c.result);
        ASSERT_NE(Results(), nullptr);
        EXPECT_EQ(Text("PLAYER_PTS_1"), c.cash) << c.type << " " << c.result << (c.units == 1 ? " km/h" : "");
        Finish();
    }
}


}  // namespace
