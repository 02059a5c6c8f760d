// The results pages after the positions: the objective page's stars by place
// and by medal, the best-lap and style stars, their award into the summary
// on the next page-ready message (career only), the star summary's tutorial
// flags, the grand-prix points and grid, and the team-race slots.
#include "menus/ingame/PostRaceFixture.h"

#include <gmock/gmock.h>

#include <string>

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEPackageManager.h"
#include "frontend/feng/FEPackage.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/RUrTheZone.h"
#include "sound/SoundPause.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "support/UiSounds.h"

namespace {

using ingametest::kTitleReady;
using ingametest::PostRaceTest;

// Adds one shared step to the results fixture: reaching the objective page with its stars already
// earned. The award into the summary needs a further page, which each test sets up itself.
struct PostRacePagesTest : PostRaceTest {
    // A career race's results with the objective page played in: the flow's
    // accept, then the package reporting the page ready.
    FePostRaceResults* ObjectivePage()
    {
        FePostRaceResults* results = Results();
        // An ASSERT macro returns void and so cannot be used in a function that returns a pointer.
        // The null is passed on instead, and the caller has to assert on it before using the
        // screen.
        if (results == nullptr) return nullptr;
        results->SetupPositionStars();
        PageReady(results);
        return results;
    }
};

// Place p from 1 to 3 earns 4 - p stars, and the value column then shows the place. Fourth earns
// none and shows its cash, 55% of 25,000, which is 13,750.
TEST_F(PostRacePagesTest, TheObjectivePageGivesThreeTwoAndOneStarsToTheFirstThreePlaces)
{
    const struct {
        int place;
        int stars;
        const char* text;
    } cases[] = {{1, 3, "1st"}, {2, 2, "2nd"}, {3, 1, "3rd"}, {4, 0, "13,750"}};
    for (const auto& c : cases) {
        Race("circuit", 1, 8, true, Cash(25000.0f));
        // Race() ranks racer 0 first, so the place under test is written after it, and before
        // Results(), which reads the ranking. The racer who held that place keeps it: with place
        // 2, two racers share rank 2, but the checks look at player 1 alone.
        race->Racer(0).mRanking = c.place;
        FePostRaceResults* results = Results();
        ASSERT_NE(results, nullptr);
        results->SetupPositionStars();
        EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_POSITION_STARS);
        // Choosing the page locks the accept button at once, and the page-ready message unlocks
        // it. The stars and texts are read after that message for the same reason: the setup call
        // only starts the page.
        EXPECT_FALSE(results->mButtonAcceptAllowed);
        EXPECT_TRUE(ScriptIs("GROUP_TITLE_OBJECTIVE", "CYCLE"));
        EXPECT_TRUE(ScriptIs("PLAYER_TIME_TEXT_1", "OUTRO"));
        PageReady(results);
        EXPECT_TRUE(results->mButtonAcceptAllowed);
        EXPECT_EQ(Text("TITLE_OBJECTIVE"), "Objective");
        EXPECT_EQ(Text("TITLE_CATEGORY"), "Finishing place");
        EXPECT_EQ(GlowingStars(1), c.stars) << c.place;
        EXPECT_EQ(Text("PLAYER_PTS_1"), c.text) << "4th keeps its cash";
        // The script name does not follow the star count: a single star for third place plays
        // INTRO_STARS3 as well.
        EXPECT_EQ(ScriptIs("PLAYER_PTS_GROUP_1", "INTRO_STARS3"), c.stars > 0) << c.place;
        // The award states count players and stars from 0, while the texture names count from 1,
        // so [0][0] belongs to OBJECTIVE_STAR1_PLAYER1. For second place, entries 0 and 1 are due
        // now and entry 2 is not.
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(results->mStarsToAward[0][s], s < c.stars ? eSTARAWARD_NOW : eSTARAWARD_NO) << c.place;
        Finish();
    }
}

// The medal takes the place of the finishing position: it is stored in mPositionNum and then
// turned into stars by the same 4 - n rule.
TEST_F(PostRacePagesTest, AChallengesObjectiveStarsAreItsMedal)
{
    struct Case {
        const char* type;
        int units;
        float result;
        int ranking;
        // Expected mPositionNum[0]: 1, 2 and 3 are gold, silver and bronze, and 11 is what a
        // result without a medal gives.
        unsigned int medal;
        const char* text;
    };
    // Reaching a target exactly is enough: 60.0 against a gold time of 60.0 is 1st, and so is
    // 100.0 against a gold speed of 100. In kilometres per hour 160.9 just misses gold but is far
    // above silver, 80 mph or about 128.7 km/h.
    const Case cases[] = {
        {"timeattack", 0, 91.0f, 1, 11, ""},       // slower than bronze
        {"timeattack", 0, 60.0f, 5, 1, "1st"},     // a time attack goes by its time, not its place
        {"drag", 0, 0.0f, 1, 1, "1st"},            // a drag win is gold
        {"drag", 0, 0.0f, 4, 11, ""},
        {"speedtrap", 1, 161.0f, 1, 1, "1st"},     // gold 100 mph is 160.931 km/h
        {"speedtrap", 1, 160.9f, 1, 2, "2nd"},
        {"speedtrap", 0, 100.0f, 1, 1, "1st"},
        {"driftchallenge", 0, 59.0f, 1, 11, ""},
    };
    for (const Case& c : cases) {
        const bool times = std::string(c.type) == "timeattack";
        // Targets() takes gold, silver and bronze in that order. Times rise from gold to bronze
        // because lower is better; speeds and scores fall.
        Race(c.type, 1, 6, true, times ? Targets(60.0f, 75.0f, 90.0f) : Targets(100.0f, 80.0f, 60.0f));
        DataIdOverride values;
        gTheDALManager.SetInt(5045, c.units);
        race->Racer(0).mRanking = c.ranking;
        // The one result goes to the race timer, the speed (1027) and the score (1026) alike, so
        // the table needs a single column and the race type decides which of them counts.
        race->Racer(0).mRaceTimer.SetTime(c.result);
        values.SetFloat(1027, c.result);
        values.SetFloat(1026, c.result);
        FePostRaceResults* results = ObjectivePage();
        ASSERT_NE(results, nullptr);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.result);
        EXPECT_EQ(results->mPositionNum[0], c.medal);
        EXPECT_EQ(GlowingStars(1), c.medal <= 3 ? 4 - static_cast<int>(c.medal) : 0);
        // The text column matters for medals alone; rows with medal 11 are not compared with it.
        if (c.medal <= 3) {
            EXPECT_EQ(Text("PLAYER_PTS_1"), c.text);
        }
        Finish();
    }
}

// Three conditions have to hold together, and the last two cases each break one of them while the
// time itself would pass.
TEST_F(PostRacePagesTest, TheBestLapStarNeedsAFinishedRaceALapAndATimeWithinTheTarget)
{
    struct Case {
        bool finished;
        int laps;
        float bestLap;
        bool star;
        const char* shown;
    };
    // The target is 60 s and inclusive, so 60.0 earns the star and 60.5 does not. With no lap
    // completed, a best lap of 0.0 must not count as a fast one. Times read minutes, seconds,
    // hundredths: 60.5 becomes " 1:00:50", and below a minute the minutes are left out.
    const Case cases[] = {
        {true, 1, 50.0f, true, "50:00"}, {true, 1, 60.0f, true, " 1:00:00"}, {true, 1, 60.5f, false, " 1:00:50"},
        {true, 0, 0.0f, false, "0:00"},  {false, 1, 50.0f, false, "DNF"},
    };
    for (const Case& c : cases) {
        Race("circuit", 1, 4, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Float(b, "TargetBestLapTime", 60.0f); });
        race->Racer(0).mLapsCompleted = c.laps;
        if (!c.finished) race->Racer(0).mFinishReason = kFinishReason_DidNotFinish;
        // Written in every case, 0.0 included, because Race() replaces the race but not the race
        // status, where an earlier case's lap time would otherwise remain.
        GRaceStatus::fObj->mLapTimes[0][0] = c.bestLap;
        FePostRaceResults* results = Results();
        ASSERT_NE(results, nullptr);
        results->SetupBestLap();
        EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_BESTLAP);
        EXPECT_TRUE(ScriptIs("GROUP_OBJ_STARS_PLAYER1", "MOVE"));
        PageReady(results);
        SCOPED_TRACE(testing::Message() << c.laps << " laps, best " << c.bestLap);
        EXPECT_EQ(Text("TITLE_OBJECTIVE"), " 1:00:00");
        EXPECT_EQ(Text("TITLE_CATEGORY"), "Best lap");
        EXPECT_EQ(GlowingStars(1), c.star ? 1 : 0);
        EXPECT_EQ(Texture("OBJECTIVE_STAR2_PLAYER1"), bStringHashUpper("STAR_OFF"));
        EXPECT_EQ(Text("PLAYER_PTS_1"), c.shown);
        // In the career this script plays whether or not the star was earned, even for a DNF,
        // unlike INTRO_STARS3 on the objective page.
        EXPECT_TRUE(ScriptIs("PLAYER_PTS_GROUP_1", "INTRO_STARS1"));
        Finish();
    }
}

// The 30 s lap is well inside the 60 s target, so the missing star is due to the race being
// outside the career and not to the time.
TEST_F(PostRacePagesTest, OutsideTheCareerTheBestLapPageShowsTheLapWithoutStarsOrTarget)
{
    Race("circuit", 1, 4, false, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Float(b, "TargetBestLapTime", 60.0f); });
    race->Racer(0).mLapsCompleted = 1;
    GRaceStatus::fObj->mLapTimes[0][0] = 30.0f;
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    // No SetupBestLap() call is needed here: outside the career the screen opens on this page by
    // itself.
    EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_BESTLAP);
    EXPECT_TRUE(Hidden("GROUP_TITLE_OBJECTIVE"));
    PageReady(results);
    EXPECT_FALSE(Hidden("GROUP_TITLE_OBJECTIVE"));
    EXPECT_TRUE(Hidden("TITLE_CATEGORY"));
    EXPECT_EQ(Text("TITLE_OBJECTIVE"), "Fastest lap");
    EXPECT_EQ(Text("PLAYER_PTS_1"), "30:00");
    EXPECT_EQ(GlowingStars(1), 0);
    EXPECT_TRUE(ScriptIs("PLAYER_PTS_GROUP_1", "INTRO_STARS0"));
    EXPECT_EQ(results->mStarsToAward[0][0], eSTARAWARD_NO);
}

TEST_F(PostRacePagesTest, TheStyleStarNeedsTheTargetPointsAndADragRaceHasNone)
{
    // The zone objects must exist before Get(0) is used in the loop, and they serve all the cases
    // until Shutdown() after it.
    RUrTheZone::Init();
    // 3,000 points meet the target exactly and 2,999 miss it by one. The drag race has 5,000, well
    // above the target, yet gets no star, and its title shows a plain label in place of the
    // target.
    const struct {
        const char* type;
        int points;
        bool star;
        const char* objective;
    } cases[] = {{"circuit", 3000, true, "3,000 pts"}, {"circuit", 2999, false, "3,000 pts"}, {"drag", 5000, false, "Style points"}};
    for (const auto& c : cases) {
        Race(c.type, 1, 4, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Int(b, "TargetStylePoints", 3000); });
        RUrTheZone::Get(0)->mStylePoints = c.points;
        FePostRaceResults* results = Results();
        ASSERT_NE(results, nullptr);
        results->SetupStylePoints();
        PageReady(results);
        SCOPED_TRACE(testing::Message() << c.type << " " << c.points);
        EXPECT_EQ(Text("TITLE_OBJECTIVE"), c.objective);
        EXPECT_EQ(Text("TITLE_CATEGORY"), "Style points");
        EXPECT_EQ(GlowingStars(1), c.star ? 1 : 0);
        char points[32];
        // %$i is a conversion of bSNPrintf and not of the standard printf family, so this text
        // cannot be built with snprintf.
        bSNPrintf(points, sizeof(points), "%$i pts", c.points);
        EXPECT_EQ(Text("PLAYER_PTS_1"), points);
        Finish();
    }
    RUrTheZone::Shutdown();
}

// Earning and awarding are separate steps: the objective page marks the stars as due, and the
// page-ready message of the following page moves them into the summary and counts them.
TEST_F(PostRacePagesTest, TheNextPageReadyAnimatesEarnedStarsIntoTheSummaryOnceAndOnlyInTheCareer)
{
    Race("circuit", 1, 4, true);
    race->Racer(0).mRanking = 2;
    FePostRaceResults* results = ObjectivePage();
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(GlowingStars(1), 2);
    EXPECT_NE(Texture("SUMMARY_STAR1_PLAYER1"), bStringHashUpper("STAR_GLOW"));

    TestSound sound;
    {
        // The sound mapping lives in the race's attributes: it goes before them.
        uisound::Listener ui;
        // Gives the sound name an id, so that LastId() returning 8 below shows which sound the
        // award played.
        ui.MapStrings(R"({"name": "P_01_INTRO", "id": 8})");
        results->SetupBestLap();
        PageReady(results);
        EXPECT_EQ(results->mNumberOfAwardedStars[0], 2u);
        for (const char* star : {"SUMMARY_STAR1_PLAYER1", "SUMMARY_STAR2_PLAYER1"}) {
            EXPECT_EQ(Texture(star), bStringHashUpper("STAR_GLOW")) << star;
            EXPECT_TRUE(ScriptIs(star, "AWARD")) << star;
        }
        EXPECT_NE(Texture("SUMMARY_STAR3_PLAYER1"), bStringHashUpper("STAR_GLOW"));
        EXPECT_EQ(ui.LastId(), 8) << "P_01_INTRO";
    }
    EXPECT_TRUE(results->mButtonAcceptAllowed);

    // A second message with no page set up in between finds no star still due, so the count stays
    // at 2 and does not become 4.
    PageReady(results);
    EXPECT_EQ(results->mNumberOfAwardedStars[0], 2u) << "each star is counted once";
    Finish();

    // Race() puts racer 0 back at rank 1, a place worth three stars in the career, so the count of
    // 0 below comes from the career flag and not from the place.
    Race("circuit", 1, 4, false);
    results = ObjectivePage();
    ASSERT_NE(results, nullptr);
    results->SetupBestLap();
    PageReady(results);
    EXPECT_EQ(results->mNumberOfAwardedStars[0], 0u);
    EXPECT_NE(Texture("SUMMARY_STAR1_PLAYER1"), bStringHashUpper("STAR_GLOW"));
    EXPECT_EQ(results->mStarsToAward[0][0], eSTARAWARD_NO) << "the award states are cleared all the same";
    EXPECT_TRUE(results->mButtonAcceptAllowed);
}

TEST_F(PostRacePagesTest, ThePackagesOwnScriptsReportThePagesReady)
{
    Race("circuit", 1, 4, true);
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    results->SetupPositionStars();
    EXPECT_FALSE(results->mButtonAcceptAllowed);
    // PageReady() is not called in this test. The package is moved on by 400 in one update, so its
    // own scripts have to send the messages.
    FEPackage* package = feng->FindPackage("FePostRaceResults.fng");
    ASSERT_NE(package, nullptr);
    package->Update(feng->mFEng, 400);
    feng.Frame();
    EXPECT_TRUE(results->mButtonAcceptAllowed) << "the objective's cycle reports the page ready";
    EXPECT_EQ(GlowingStars(1), 3);
    EXPECT_EQ(Text("TITLE_TIME"), "Stars") << "the time title's cycle reports the title ready";
    EXPECT_TRUE(ScriptIs("GROUP_SUM_STAR_PLAYER1", "INTRO"));
}

TEST_F(PostRacePagesTest, ALonePlayerWithAStarHasPlayedTheKindOfRaceAndKindsWithoutTutorialsRecordNothing)
{
    struct Case {
        const char* type;
        int players;
        // Picks the flag a race type should set. It is a function because the settings are fetched
        // inside the loop, and it is null for types without a tutorial.
        bool* (*flag)(CareerSettings&);
        bool set;
    };
    const Case cases[] = {
        {"circuit", 1, [](CareerSettings& c) { return &c.mPlayedCircuitTutorial; }, true},
        {"eliminationrace", 1, [](CareerSettings& c) { return &c.mPlayedElimTutorial; }, true},
        {"circuit", 2, [](CareerSettings& c) { return &c.mPlayedCircuitTutorial; }, false},
        {"p2p", 1, nullptr, false},
        {"teamrace", 1, nullptr, false},
    };
    for (const Case& c : cases) {
        Race(c.type, c.players, 4, true);
        CareerSettings& career = FEManager::mInstance->GetUserProfile(0)->mCareerSettings;
        FePostRaceResults* results = Results();
        ASSERT_NE(results, nullptr);
        results->SetupPositionStars();
        PageReady(results);
        // The stars earned on the objective page are awarded by the summary's page-ready message,
        // so both pages are needed, in this order, before the count and the flags are read.
        results->SetupStarSummary();
        EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_STARSUMMARY);
        EXPECT_EQ(FailureOf([&] { PageReady(results); }), "") << c.type;
        EXPECT_EQ(results->mNumberOfAwardedStars[0], 3u) << c.type;
        // Counting over the six flags also catches a wrong one being set, which a check of the
        // expected flag alone would miss.
        const bool played[] = {career.mPlayedCircuitTutorial, career.mPlayedDragTutorial,  career.mPlayedDriftTutorial,
                               career.mPlayedElimTutorial,    career.mPlayedSpeedTutorial, career.mPlayedTAttackTutorial};
        int count = 0;
        for (bool p : played) count += p ? 1 : 0;
        EXPECT_EQ(count, c.set ? 1 : 0) << c.type << " " << c.players;
        if (c.flag != nullptr) {
            EXPECT_EQ(*c.flag(career), c.set) << c.type;
        }
        Finish();
    }
}

TEST_F(PostRacePagesTest, AGrandPrixAddsThePointsOfEachPlaceAndAnUnrankedRacerGainsNone)
{
    Race("circuit", 1, 6, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Bool(b, "GrandPrixRace"); });
    // Points held before this race: 9 for racer 0 and 4 for racer 1. First place adds 12, which
    // makes 21; racer 1 is unranked and stays at 4. Racer 5 keeps rank 6 from Race() and gains 1.
    gTheDALManager.SetInt(6003, 9, 0);
    gTheDALManager.SetInt(6003, 4, 1);
    race->Racer(1).mRanking = 0;
    race->Racer(2).mRanking = 9;
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    results->SetupGrandPrixResults();
    EXPECT_EQ(results->mCurrentScreen, eRESULTSCREEN_GRANDPRIX);
    EXPECT_TRUE(ScriptIs(0xADFD068Bu, "GRID_POSITION_6P")) << "found by its hash";
    EXPECT_EQ(Text("TITLE_CATEGORY"), "Grand prix");
    EXPECT_EQ(Text("TITLE_OBJECTIVE"), "Standings");
    // This page fills its points and unlocks accept on the title-ready message, so that one is
    // sent in place of PageReady().
    results->BaseNotify(kTitleReady, nullptr, 0, 0);
    EXPECT_TRUE(results->mButtonAcceptAllowed);
    EXPECT_EQ(Text("TITLE_TIME"), "Points");
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_1"), "+ 12");
    EXPECT_EQ(Text("PLAYER_PTS_1"), "21");
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_2"), "+ 0") << "unranked";
    EXPECT_EQ(Text("PLAYER_PTS_2"), "4");
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_3"), "+ 0") << "beyond the table";
    EXPECT_EQ(Text("PLAYER_TIME_TEXT_6"), "+ 1");
    // Runs past both ends of the table. Rank r reads entry r - 1, so 1 to 8 use entries 0 to 7,
    // and the range test comes first so that -1, 0, 9 and 10 never index it.
    for (int ranking = -1; ranking <= 10; ++ranking) {
        const unsigned int expected = ranking >= 1 && ranking <= 8 ? gGPScores[ranking - 1] : 0u;
        EXPECT_EQ(GrandPrixPointsFor(ranking), expected) << ranking;
    }
}

TEST_F(PostRacePagesTest, TheGrandPrixGridFollowsTheNumberOfRacers)
{
    // An odd number of racers takes the next larger grid: 3 uses the grid for 4, 5 the one for 6
    // and 7 the one for 8.
    const struct {
        int racers;
        const char* grid;
    } cases[] = {{3, "GRID_POSITION_4P"}, {4, "GRID_POSITION_4P"}, {5, "GRID_POSITION_6P"},
                 {6, "GRID_POSITION_6P"}, {7, "GRID_POSITION_8P"}, {8, "GRID_POSITION_8P"}};
    for (const auto& c : cases) {
        Race("circuit", 1, c.racers, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Bool(b, "GrandPrixRace"); });
        FePostRaceResults* results = Results();
        ASSERT_NE(results, nullptr);
        results->SetupGrandPrixResults();
        EXPECT_TRUE(ScriptIs(0xADFD068Bu, c.grid)) << c.racers;
        Finish();
    }
}

TEST_F(PostRacePagesTest, TeamOneTakesTheFirstFourSlotsAndTeamTwoTheLastFourInRacerOrder)
{
    Race("teamrace", 1, 6, false);
    GTeamRace* teams = new (kMemCategory_Gameplay, "GTeamRace", 0) GTeamRace;
    GRaceStatus::fObj->mTeamRaceStatus = teams;
    // Racers 0, 2 and 3 fill slots 1 to 3, and racers 1, 4 and 5 fill slots 5 to 7. The sides are
    // mixed so that slot order differs from racer order, and slots 4 and 8 stay unused.
    const GTeamRace::Team sides[] = {GTeamRace::TEAM_ONE, GTeamRace::TEAM_TWO, GTeamRace::TEAM_ONE,
                                     GTeamRace::TEAM_ONE, GTeamRace::TEAM_TWO, GTeamRace::TEAM_TWO};
    for (int i = 0; i < 6; ++i) teams->mPlayers[i] = {sides[i], i, nullptr};
    // Racer i scores 100 * i + 0.5, so a score tells which racer a row shows. The half is dropped
    // on screen: racer 1 has 100.5 and reads "100 pts".
    for (int i = 0; i < 6; ++i) ids.SetFloat(1026, 100.0f * static_cast<float>(i) + 0.5f, i);
    FePostRaceResults* results = Results();
    ASSERT_NE(results, nullptr);
    results->SetupTeamRacePlayerScore();
    PageReady(results);
    EXPECT_EQ(Text("PLAYER_PTS_2"), "100 pts");
    // The final page reuses the screen, so the old rows play their OUTRO at setup, and the team
    // slots are read after the next page-ready message.
    results->SetupTeamRaceFinalScore();
    EXPECT_TRUE(ScriptIs("PLAYER_SUB_GROUP_3", "OUTRO"));
    PageReady(results);
    EXPECT_EQ(Text("TITLE_POS"), "Team");
    // Race() named this racer "Rival 0", but outside the career a local player is shown by number.
    EXPECT_EQ(Text("TEAM_PLAYER_NAME_1"), "Player 1");
    EXPECT_EQ(Text("TEAM_PLAYER_NAME_2"), "Rival 2");
    EXPECT_EQ(Text("TEAM_PLAYER_NAME_3"), "Rival 3") << "team one's third racer";
    EXPECT_EQ(Text("TEAM_PLAYER_NAME_5"), "Rival 1") << "team two's first racer";
    EXPECT_EQ(Text("TEAM_PLAYER_SCORE_5"), "100 pts");
    EXPECT_EQ(Text("TEAM_PLAYER_NAME_7"), "Rival 5");
    EXPECT_TRUE(ScriptIs("TEAM_PLAYER_GROUP_7", "SHOW"));
    EXPECT_FALSE(ScriptIs("TEAM_PLAYER_GROUP_4", "SHOW")) << "team one has three";
    char total[32];
    // The expected total comes from ComputeScore() itself, cut to a whole number, so this checks
    // what the page displays and not how a team's score is worked out.
    bSNPrintf(total, sizeof(total), "%d pts", static_cast<int>(teams->ComputeScore(GTeamRace::TEAM_ONE)));
    EXPECT_EQ(Text("TEAM_TOTAL_SCORE_1"), total);
}

}  // namespace
