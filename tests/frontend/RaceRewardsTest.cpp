// A career race's rewards on player 0's profile: challenge medals and their
// stars and cash, a race's place, objectives and cash, grand-prix points and
// the next cup, nothing outside the career, and the statistics, personal
// bests and track records of the human racers.
#include <cstring>

#include "database/GlobalProfile.h"
#include "frontend/flows/FEPostRaceStateManager.h"
#include "gameplay/RUrTheZone.h"
#include "menus/ingame/PostRaceFixture.h"

namespace {

using ingametest::PostRaceTest;

struct RaceRewardsTest : PostRaceTest {
    // Set up before any test body runs, because the tests write style points straight into Get(0).
    RaceRewardsTest() { RUrTheZone::Init(); }
    ~RaceRewardsTest() override { RUrTheZone::Shutdown(); }
    // Looked up through the manager at each call, so after a race is set up it gives the profile
    // of the manager then in place.
    CareerSettings& Career() { return FEManager::mInstance->GetUserProfile(0)->mCareerSettings; }
    // Cup 0, city 1, event 2: the event the career says is running.
    EventCareerInformation& Event() { return *Career().GetEventInformation(0, 1, 2); }
    void AtEvent()
    {
        // These values must agree with the arguments in Event(), or the tests would look at a
        // different event from the one being rewarded.
        gTheDALManager.SetInt(6000, 0);
        gTheDALManager.SetInt(6001, 1);
        gTheDALManager.SetInt(6002, 2);
    }
    // A challenge of `type` with cash 1000 and targets gold, silver, bronze.
    void Challenge(const char* type, float gold, float silver, float bronze)
    {
        Race(type, 1, 4, true, Targets(gold, silver, bronze));
        AtEvent();
    }
    // The rewards are a static step that works on the race and the profile, so no results flow or
    // screen is needed.
    static void Award() { FEPostRaceStateManager::AwardRaceRewards(); }
};

TEST_F(RaceRewardsTest, AChallengeMedalPaysItsCashShareAndOnlyTheStarsNotYetEarned)
{
    // Gold, silver, bronze and no medal pay 1000, 750, 500 and 250 of the 1000. Gold is worth 3
    // stars, silver 2 and bronze 1, less those already earned: silver after bronze adds 2 - 1 = 1.
    struct Case {
        const char* what;
        const char* type;
        int bestBefore;  // the event's best medal before; 8 never placed
        int ranking;     // drag
        float time;      // time attack
        int units;       // speed trap: 1 metric
        float speed;
        int dnf;
        // The medal is the best one the event holds afterwards, while the cash follows this run.
        // Bronze after silver therefore shows 2 but pays 500.
        int medal, cash, stars;
    };
    const Case cases[] = {
        {"first gold", "drag", 8, 1, 0, 0, 0, 0, 1, 1000, 3},
        {"a second gold pays cash only", "drag", 1, 1, 0, 0, 0, 0, 1, 1000, 0},
        {"silver after bronze adds one star", "drag", 3, 2, 0, 0, 0, 0, 2, 750, 1},
        {"bronze after silver keeps silver", "drag", 2, 3, 0, 0, 0, 0, 2, 500, 0},
        {"time attack under silver", "timeattack", 8, 1, 85.0f, 0, 0, 0, 2, 750, 2},
        {"a speed trap in mph", "speedtrap", 8, 1, 0, 0, 170.0f, 0, 1, 1000, 3},
        {"the same speed in km/h", "speedtrap", 8, 1, 0, 1, 170.0f, 0, 2, 750, 2},
        {"a racer who did not finish", "speedtrap", 8, 1, 0, 0, 170.0f, 1, 4, 250, 0},
    };
    for (const Case& c : cases) {
        // Speeds against 140 / 100 / 60 (x 1.60931: 225.3 / 160.9 / 96.6 km/h);
        // times against 80 / 90 / 100 seconds.
        const bool times = std::strcmp(c.type, "timeattack") == 0;
        // For speeds a larger value is better, for times a smaller one. 85 seconds misses 80 but
        // beats 90, so it is silver. A speed of 170 beats 140, but read as metric it lies between
        // 160.9 and 225.3 and is silver too.
        Challenge(c.type, times ? 80.0f : 140.0f, times ? 90.0f : 100.0f, times ? 100.0f : 60.0f);
        ids.SetInt(5045, c.units);
        ids.SetFloat(1027, c.speed, 0);
        ids.SetInt(1044, c.dnf, 0);
        race->Racer(0).mRanking = c.ranking;
        race->Racer(0).mRaceTimer.SetTime(c.time);
        // Written for every case, so the stars already earned come from the table and not from the
        // case before.
        Event().bestObtainedRank = static_cast<signed char>(c.bestBefore);
        // Totals are read before the award and only differences compared, so the cases do not
        // depend on each other.
        const int cash = Career().CurrentCash;
        const unsigned int stars = Career().mAwardedStars;
        const unsigned int won = Career().mStats.GetStat(eCAREER_STATS_EVT_WON);
        Award();
        EXPECT_EQ(Career().CurrentCash - cash, c.cash) << c.what;
        EXPECT_EQ(Career().mAwardedStars - stars, static_cast<unsigned int>(c.stars)) << c.what;
        EXPECT_EQ(Event().bestObtainedRank, c.medal) << c.what;
        // Any medal counts as an event won. Rank 4, given to the racer who did not finish, does
        // not.
        EXPECT_EQ(Career().mStats.GetStat(eCAREER_STATS_EVT_WON) - won, c.medal < 4 ? 1u : 0u) << c.what;
        EXPECT_TRUE(Career().GetCityInformation(0, 1)->visitedOnce) << c.what;
    }
}

TEST_F(RaceRewardsTest, ARacesPlacePaysATenthLessEachPlaceAndTheObjectivesAStarEachOnce)
{
    Race("circuit", 1, 4, true, [](VaultWriter::CollectionBuilder& b) {
        RaceRecords::Float(b, "CashValue", 1005.0f);
        RaceRecords::Int(b, "TargetStylePoints", 3000);
        RaceRecords::Float(b, "TargetBestLapTime", 60.0f);
    });
    AtEvent();
    // Second place, a style score exactly on its target and a lap of 55 against 60 meet both
    // objectives. The completed lap is needed too, as the lap time does not count without one.
    race->Racer(0).mRanking = 2;
    race->Racer(0).mLapsCompleted = 1;
    GRaceStatus::fObj->mLapTimes[0][0] = 55.0f;
    RUrTheZone::Get(0)->mStylePoints = 3000;
    const int cash = Career().CurrentCash;
    Award();
    EXPECT_EQ(Career().CurrentCash - cash, 904) << "90 % of 1,005, cut toward zero";
    EXPECT_EQ(Event().bestObtainedRank, 2);
    EXPECT_TRUE(Event().obtainedStylePointSideObjective);
    EXPECT_TRUE(Event().obtainedBestLapTimeObjective);
    EXPECT_EQ(Career().mAwardedStars, 4u) << "2 for second place, one per objective";

    // The same again: the cash, no star.
    Award();
    EXPECT_EQ(Career().CurrentCash - cash, 2 * 904);
    EXPECT_EQ(Career().mAwardedStars, 4u);

    // A win later adds the one star of the better place.
    race->Racer(0).mRanking = 1;
    Award();
    EXPECT_EQ(Career().mAwardedStars, 5u);
    EXPECT_EQ(Event().bestObtainedRank, 1);
}

TEST_F(RaceRewardsTest, WithoutACompletedLapTheBestLapStarIsNotEarned)
{
    Race("circuit", 1, 4, true, [](VaultWriter::CollectionBuilder& b) {
        RaceRecords::Int(b, "TargetStylePoints", 3000);
        RaceRecords::Float(b, "TargetBestLapTime", 60.0f);
    });
    AtEvent();
    // Fifth place earns no star but is still recorded as the event's rank. The style score is one
    // short of its target, so no star can come from there either.
    race->Racer(0).mRanking = 5;
    // With no lap done the lap time stays 0, which would beat the target of 60 if it were taken as
    // a real time.
    race->Racer(0).mLapsCompleted = 0;
    RUrTheZone::Get(0)->mStylePoints = 2999;
    Award();
    EXPECT_FALSE(Event().obtainedBestLapTimeObjective) << "a lap time of 0 is no lap";
    EXPECT_FALSE(Event().obtainedStylePointSideObjective);
    EXPECT_EQ(Career().mAwardedStars, 0u);
    EXPECT_EQ(Event().bestObtainedRank, 5);
}

TEST_F(RaceRewardsTest, AGrandPrixOfFourScoresOnlyItsRacersAndItsLastEventOpensTheNextCup)
{
    // The first round names a next event and so only hands out points. The second names none,
    // which makes it the last event and settles the cup as well.
    for (const bool last : {false, true}) {
        Race("circuit", 1, 4, true, [last](VaultWriter::CollectionBuilder& b) {
            RaceRecords::Float(b, "CashValue", 1000.0f);
            RaceRecords::Bool(b, "GrandPrixRace");
            if (!last) RaceRecords::Text(b, "GrandPrixNextEvent", "gp_next");
        });
        AtEvent();
        // All eight slots are zeroed although four race, so the slots from 4 up show that nobody
        // outside the race gets points.
        for (int i = 0; i < 8; ++i) gTheDALManager.SetInt(6003, 0, i);
        Career().mUnlockedCup = 0;
        Career().GetCupInformation(0)->grandPrix.bestObtainedRank = 8;
        race->Racer(3).mRanking = last ? 0 : 4;  // an unranked racer scores nothing
        const int cash = Career().CurrentCash;
        Award();
        // Places 1 to 4 score 12, 9, 6 and 4. Racer 3 has no rank in the last round and stays at
        // 0.
        const int expected[8] = {12, 9, 6, last ? 0 : 4, 0, 0, 0, 0};
        for (int i = 0; i < 8; ++i) {
            // Starts at -1 so that a read which leaves it untouched is not mistaken for a score of
            // 0.
            int points = -1;
            gTheDALManager.GetInt(6003, points, i);
            EXPECT_EQ(points, expected[i]) << "racer " << i;
        }
        EXPECT_EQ(Career().CurrentCash, cash) << "no cash in a grand prix";
        EXPECT_EQ(Event().bestObtainedRank, 8) << "no event rank either";
        // Player 0 leads with 12 points after the last event, so the cup's rank goes from 8 to 1
        // and the next cup opens. Before that event both stay as they were.
        EXPECT_EQ(Career().mUnlockedCup, last ? 1 : 0) << last;
        EXPECT_EQ(Career().GetCupInformation(0)->grandPrix.bestObtainedRank, last ? 1 : 8) << last;
    }
}

// A reset career's grand prix holds rank 0 (no rank): the first finish is recorded.
TEST_F(RaceRewardsTest, AfterAResetTheGrandPrixFinishIsItsBestRank)
{
    // No next event is named, so this race is the last of its grand prix and the cup's rank is
    // decided by it.
    Race("circuit", 1, 4, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Bool(b, "GrandPrixRace"); });
    AtEvent();
    for (int i = 0; i < 8; ++i) gTheDALManager.SetInt(6003, 0, i);
    // Smaller ranks are better, so a plain comparison would take 0 as unbeatable and never record
    // the finish. The reset is what brings that 0 about.
    Career().Reset();
    ASSERT_EQ(Career().GetCupInformation(0)->grandPrix.bestObtainedRank, 0);
    Award();
    EXPECT_EQ(Career().GetCupInformation(0)->grandPrix.bestObtainedRank, 1);
}

TEST_F(RaceRewardsTest, ARaceOutsideTheCareerChangesNoProfile)
{
    Race("drag", 1, 4, false, Targets(10.0f, 20.0f, 30.0f));
    AtEvent();
    // A speed that would be a personal best in a career race, so the 0 expected below shows that
    // the statistics are skipped along with the cash.
    race->Racer(0).mTopSpeed = 99.0f;
    const int cash = Career().CurrentCash;
    Award();
    EXPECT_EQ(Career().CurrentCash, cash);
    EXPECT_EQ(Event().bestObtainedRank, 8);
    EXPECT_EQ(Career().mStats.GetStat(eCAREER_STATS_EVT_PLAYED), 0u);
    EXPECT_EQ(Career().mStats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->performance.recordValue, 0.0f);
}

TEST_F(RaceRewardsTest, PersonalBestsKeepTheLargerValueAndTrackBestsTheBestHumanRacer)
{
    Race("teamrace", 2, 4, true, [](VaultWriter::CollectionBuilder& b) { RaceRecords::Int(b, "TrackNumber", 2014); });
    AtEvent();
    const unsigned int track = 2014;
    int city = -1, index = -1;
    // Turns the track number into the pair of indices for mTrackBests. It has to succeed, because
    // both start at -1 and would index outside the table.
    ASSERT_TRUE(FindCityTrack(track, city, index));
    race->Racer(0).mTopSpeed = 50.0f;
    race->Racer(1).mTopSpeed = 70.0f;
    race->Racer(0).mRaceTimer.SetTime(100.0f);
    race->Racer(1).mRaceTimer.SetTime(100.0f);
    race->Racer(0).mfLongestAir = 3.0f;
    Award();
    CareerStats& stats = Career().mStats;
    EXPECT_EQ(stats.GetStat(eCAREER_STATS_EVT_PLAYED), 1u);
    // Racer 1 was faster with 70, but the personal best belongs to player 0's profile and takes
    // racer 0's 50. The track record further down takes the 70.
    EXPECT_EQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->performance.recordValue, 50.0f);
    EXPECT_EQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_LONGEST_AIR)->performance.recordValue, 3.0f);
    EXPECT_EQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->trackID, track);

    const TrackStats& tracks = FEManager::mInstance->GetGlobalProfile()->mTrackStats;
    // Points into the profile itself, so the checks after the second award read the updated
    // records through it.
    const TrackBestPerformance* bests = tracks.mTrackBests[city][index];
    EXPECT_EQ(bests[eCAREER_TRACK_BEST_TOP_SPEED].performance.recordValue, 70.0f);
    EXPECT_STREQ(bests[eCAREER_TRACK_BEST_TOP_SPEED].profileName, "Rival 1");
    EXPECT_EQ(bests[eCAREER_TRACK_BEST_FASTEST_TIME].performance.recordValue, 100.0f);
    EXPECT_STREQ(bests[eCAREER_TRACK_BEST_FASTEST_TIME].profileName, "Rival 0") << "a tie goes to the lower racer";
    EXPECT_STREQ(bests[eCAREER_TRACK_BEST_LONGEST_AIR].profileName, "Rival 0");

    // A slower run keeps the records; a faster time replaces the track's.
    race->Racer(0).mTopSpeed = 40.0f;
    // For times the smaller value wins, so 90 replaces 100 and the holder changes from racer 0 to
    // racer 1.
    race->Racer(1).mRaceTimer.SetTime(90.0f);
    Award();
    EXPECT_EQ(stats.GetStat(eCAREER_STATS_EVT_PLAYED), 2u);
    EXPECT_EQ(stats.GetBestPerformance(eCAREER_PERSONAL_BEST_TOP_SPEED)->performance.recordValue, 50.0f);
    EXPECT_EQ(bests[eCAREER_TRACK_BEST_FASTEST_TIME].performance.recordValue, 90.0f);
    EXPECT_STREQ(bests[eCAREER_TRACK_BEST_FASTEST_TIME].profileName, "Rival 1");
}

}  // namespace
