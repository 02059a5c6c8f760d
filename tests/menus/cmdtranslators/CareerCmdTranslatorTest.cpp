// The "Career" script object over a small race database: stars and
// completion of cups, cities and events, the world tour's events in their
// event order, the grand prix, the career cursor, the newly unlocked notices
// and the ranking; and race data the career lacks reported and left out.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FytResults.h"
#include "attrib/AttribHash.h"
#include "core/hash/bStringHash.h"
#include "database/CareerSettings.h"
#include "database/UserProfile.h"
#include "database/carstable/CarStableFixture.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "host/os/OSReport.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "support/FytIntegrationScope.h"
#include "support/RaceRecords.h"
#include "support/ScopedFEProfiles.h"

namespace career_cmd_test {

using C = CareerCmdTranslator;
using RaceRecords::Int;
using RaceRecords::Record;
using RaceRecords::Text;
using namespace FytResults;

// The report hook is a plain function that carries no state, so the text has to be gathered in a
// global. Reports are appended, so one scope can look for several of them.
std::string gCareerReport;
void CareerReportHook(const char* text) { gCareerReport += text; }

// What the game reports while this lives.
struct Reports {
    // The former hook is kept and put back by the destructor, so nested scopes have to end in
    // reverse order. Clearing the text here keeps reports of an earlier scope out of this one.
    Reports() : saved(OSHostSetReportHook(CareerReportHook)) { gCareerReport.clear(); }
    ~Reports() { OSHostSetReportHook(saved); }
    bool Has(const char* text) const { return gCareerReport.find(text) != std::string::npos; }
    OSHostReportHook saved;
};

// A member that is absent and one that is present but undefined both count as not defined.
bool Defined(FytValue* object, const char* member)
{
    FytValue* v = Member(object, member);
    return v != nullptr && v->getIsDefined();
}

// Rio of the bronze cup lists its events in two bins against their event
// order (the second bin needs 7 stars); cairo's bin lists a race the
// database lacks; the silver cup has one race in rio. Race "c" is a test
// drive. The bronze grand prix starts with race "d"; the gold cup has none.
class CareerTranslatorTest : public ::testing::Test {
protected:
    // The race's key is "e_" plus the name, so "a" becomes "e_a". The lambda copies its values
    // because the record's contents are filled in after this function has returned.
    static Record Event(const char* name, int event, int track, bool testDrive = false)
    {
        return RaceRecords::Race(name, std::string("e_") + name, "circuit", [=](VaultWriter::CollectionBuilder& c) {
            Int(c, "CareerEventIndex", event);
            Int(c, "TrackNumber", track);
            if (!testDrive) return;
            Text(c, "Player1CarType", "td1");
            Text(c, "Player2CarType", "td2");
            Text(c, "Player3CarType", "td3");
            Text(c, "Player4CarType", "td4");
        });
    }
    static Record Bin(const char* name, int number, const char* cup, const char* city, int stars,
                      std::vector<std::string> races)
    {
        // Each race goes to the array slot of its place in the list, so the order given to Bin is
        // the order the bin holds. The closure keeps its own copy of the list.
        return {name, "race_bin", [=](VaultWriter::CollectionBuilder& c) {
                    Int(c, "BinIndex", number);
                    Text(c, "CupName", cup);
                    Text(c, "CityName", city);
                    Int(c, "StarRequirement", stars);
                    for (unsigned int i = 0; i < races.size(); ++i) RaceRecords::Key(c, "WorldRaces", races[i], i);
                }};
    }
    static std::vector<Record> Records()
    {
        Record grandPrix{"grandprix", "", [](VaultWriter::CollectionBuilder& c) {
                             // The cup's list has four slots and only the first names a race. The
                             // expectation inside the builder makes a failed Set show up as a test
                             // failure.
                             EXPECT_TRUE(c.Set("bronzeCup", 0, VaultWriter::NameKeys({"e_d", "", "", ""})));
                         }};
        grandPrix.cls = "frontend";
        // Rio's bins list a, b, c and d with the event indexes 2, 0, 1 and 3, so list order and
        // event order differ for the first three. Track numbers differ for each race, so a
        // mixed-up race shows in its trackID.
        return {Event("a", 2, 31), Event("b", 0, 32), Event("c", 1, 33, true), Event("d", 3, 34), Event("e", 0, 35),
                Event("s", 0, 36), Bin("rio1", 1, "bronze", "rio", 0, {"a", "b", "c"}),
                Bin("rio2", 2, "bronze", "rio", 7, {"d"}), Bin("cairo1", 3, "bronze", "cairo", 0, {"e", "nowhere"}),
                Bin("silver1", 4, "silver", "rio", 0, {"s"}), grandPrix};
    }
    // Hashes the record's key, prefix included; the bare name would give another hash.
    static unsigned int RaceHash(const char* name) { return Attrib::StringHash32((std::string("e_") + name).c_str()); }
    // The slot is the race's CareerEventIndex, not its place in a bin: Rio(0) holds the result of
    // "b" and Rio(2) that of "a". The leading values of an entry are best position, style point
    // objective, lap time objective and unlock state.
    EventCareerInformation& Rio(int event) { return Career().mCareerInformation[0].cities[0].events[event]; }
    CareerSettings& Career() { return mProfiles.User(0).mCareerSettings; }

    // Declared first, so the race records are built before the profiles and the script side and
    // are destroyed after them.
    RaceRecords::Database mRecords{Records()};
    ScopedFEProfiles mProfiles;
    FytIntegrationScope mUi{"fyt_career"};
};

// Second place gives 2 stars and two met objectives add 2; eighth place gives none but its one
// objective still adds 1, for 5 in all. Only the podium counts as completed, and "d" counts among
// the 4 events but not among the 3 unlocked ones.
TEST_F(CareerTranslatorTest, StarsCountPodiumsAndObjectivesAndOnlyPodiumsComplete)
{
    Rio(0) = {2, true, true, eUNLOCK_STATE_UNLOCKED};   // 2 + 2
    Rio(1) = {8, true, false, eUNLOCK_STATE_UNLOCKED};  // 0 + 1
    // Rio(2): never played.
    const C::sCompletionStatus rio = C::GetEventsStatus(0, "bronze", "rio");
    EXPECT_EQ(rio.numEvents, 4u);
    EXPECT_EQ(rio.numUnlocked, 3u) << "the 7-star bin is locked";
    EXPECT_EQ(rio.numCompleted, 1u);
    EXPECT_EQ(rio.numAwardedStars, 5u);

    // Members carry the city's index as a suffix: 0 is rio, and 2 is a city without a bin in this
    // cup, which reads as no events and locked.
    FytValue* cities = C::GetCityCompletionStatus(0, 0);
    EXPECT_EQ(IntOf(Member(cities, "starsAwarded_0")), 5);
    EXPECT_EQ(IntOf(Member(cities, "numEventsCompleted_0")), 1);
    EXPECT_EQ(IntOf(Member(cities, "cityUnlocked_0")), 1);
    EXPECT_EQ(IntOf(Member(cities, "numEvents_2")), 0);
    EXPECT_EQ(IntOf(Member(cities, "cityUnlocked_2")), 0);
    Career().mCareerInformation[0].cities[2].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    Career().mCareerInformation[0].cities[2].starRequirement = 40;
    // The object is asked for again because the first one was made before the city's state
    // changed.
    cities = C::GetCityCompletionStatus(0, 0);
    EXPECT_EQ(IntOf(Member(cities, "cityNewlyUnlocked_2")), 1);
    EXPECT_EQ(IntOf(Member(cities, "cityNewlyUnlocked_0")), 0);
    EXPECT_EQ(IntOf(Member(cities, "starRequirement_2")), 40);

    // Here cityUnlocked comes to 4 and so takes in the event of the 7-star bin, unlike numUnlocked
    // from GetEventsStatus, which was 3.
    FytValue* stats = C::GetCityStatistics(0, 0, 0);
    EXPECT_EQ(IntOf(Member(stats, "cityEvents")), 4);
    EXPECT_EQ(IntOf(Member(stats, "cityStars")), 5);
    EXPECT_EQ(IntOf(Member(stats, "cityUnlocked")), 4);
    EXPECT_EQ(IntOf(Member(stats, "cityCompleted")), 1);

    // A cup's events span its cities; a cup above the last reads as the last.
    Career().mUnlockedCup = 1;
    FytValue* cups = C::GetCupCompletionStatus(0);
    // Bronze has four events in rio and one in cairo, as the race the database lacks isn't
    // counted, which makes 5. An unlocked cup of 1 opens cups 0 and 1 but not 2.
    const int unlocked[] = {1, 1, 0}, events[] = {5, 1, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(IntOf(Member(cups, ("cupUnlocked_" + std::to_string(i)).c_str())), unlocked[i]) << i;
        EXPECT_EQ(IntOf(Member(cups, ("numEvents_" + std::to_string(i)).c_str())), events[i]) << i;
    }
    EXPECT_EQ(IntOf(Member(cups, "numEventsCompleted_0")), 1);
    EXPECT_EQ(IntOf(Member(cups, "maxUnlockedCup")), 1);
}

TEST_F(CareerTranslatorTest, TheWorldTourListsACitysEventsByTheirEventIndex)
{
    Rio(0) = {1, false, true, eUNLOCK_STATE_UNLOCKED};
    Rio(2) = {2, false, false, eUNLOCK_STATE_UNLOCKED};
    // This slot is marked unlocked and holds a win, yet its event must still read as locked, so
    // the bin decides and not the saved state. Nor does the sum of the city's results open the
    // bin: 4 + 2 + 4 is 10 stars, more than the 7 required.
    Rio(3) = {1, true, true, eUNLOCK_STATE_UNLOCKED};
    FytValue* tour = C::GetWorldTourEvents(0, 0, 0);
    ASSERT_EQ(IntOf(Member(tour, "numEvents")), 4);
    // Sorting the indexes 2, 0, 1, 3 of a, b, c, d gives b, c, a, d. Each numbered member below
    // follows this order, so suffix 2 means "a".
    const char* ids[] = {"e_b", "e_c", "e_a", "e_d"};
    const int tracks[] = {32, 33, 31, 34};
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k);
        EXPECT_EQ(TextOf(Member(tour, ("evtID_" + n).c_str())), ids[k]) << k;
        EXPECT_EQ(IntOf(Member(tour, ("trackID_" + n).c_str())), tracks[k]) << k;
        EXPECT_EQ(IntOf(Member(tour, ("evtType_" + n).c_str())), GRace::kRaceType_Circuit) << k;
        // Only "c" has test drive cars, and it is second in event order, so the members exist for
        // k = 1 alone.
        EXPECT_EQ(Defined(tour, ("testDrive_" + n + "_player1").c_str()), k == 1) << k;
    }
    EXPECT_EQ(TextOf(Member(tour, "testDrive_1_player4")), "td4");
    EXPECT_TRUE(BoolOf(Member(tour, "evtUnlocked_0")));
    EXPECT_EQ(IntOf(Member(tour, "evtComplete_0")), 1);
    // Slot 1 was left unplayed. Slot 2 holds a second place, which GetEventsStatus would count as
    // completed but the world tour does not.
    EXPECT_EQ(IntOf(Member(tour, "evtComplete_1")), 0);
    EXPECT_EQ(IntOf(Member(tour, "evtComplete_2")), 0) << "only a win completes an event here";
    // Second place without objectives is worth 2 stars; a win with one objective is worth 3 + 1 =
    // 4.
    EXPECT_EQ(IntOf(Member(tour, "evtStars_2")), 2);
    EXPECT_EQ(IntOf(Member(tour, "evtStars_0")), 4);
    // The locked event shows its bin's star requirement in place of its own stars.
    EXPECT_FALSE(BoolOf(Member(tour, "evtUnlocked_3")));
    EXPECT_EQ(IntOf(Member(tour, "evtStars_3")), 7);

    // A valid city without events still answers an object with a count of 0, while a city index
    // past the last, 4, answers undefined.
    EXPECT_EQ(IntOf(Member(C::GetWorldTourEvents(0, 1, 2), "numEvents")), 0);
    EXPECT_FALSE(C::GetWorldTourEvents(0, 0, 5)->getIsDefined()) << "no sixth city";
}

TEST(CareerEventSorting, EqualIndexesKeepTheirOrderAndAFullArrayDropsItsLast)
{
    // Nothing fills the nodes before the first insertion, so their default state has to read as
    // free slots.
    C::worldTourSortingNode nodes[3];
    C::AddAndSort(nodes, 3, 1, 0xA, 0);
    C::AddAndSort(nodes, 3, 0, 0xB, 0);
    C::AddAndSort(nodes, 3, 1, 0xC, 0);
    EXPECT_EQ(nodes[0].raceHash, 0xBu);
    EXPECT_EQ(nodes[1].raceHash, 0xAu);
    EXPECT_EQ(nodes[2].raceHash, 0xCu) << "after the equal key already there";
    // Key 0 goes in behind B, which has the same key: B, A, C becomes B, D, A, and C is lost
    // without an error. An array smaller than the number of events would therefore lose those with
    // the highest indexes.
    C::AddAndSort(nodes, 3, 0, 0xD, 7);
    EXPECT_EQ(nodes[1].raceHash, 0xDu);
    EXPECT_EQ(nodes[1].binValue, 7u);
    EXPECT_EQ(nodes[2].raceHash, 0xAu) << "the last fell off";
}

TEST_F(CareerTranslatorTest, RacesTheCareerCannotPlaceAreReportedAndLeftOut)
{
    {
        // The block ends this capture before the second half starts its own, so the two kinds of
        // report can't be mistaken for each other.
        Reports reports;
        EXPECT_EQ(C::GetEventsStatus(0, "bronze", "cairo").numEvents, 1u);
        EXPECT_TRUE(reports.Has("\"params\"")) << gCareerReport;
        FytValue* tour = C::GetWorldTourEvents(0, 0, 1);
        // Numbering and count cover only the races found, so the missing race leaves no gap behind
        // "e_e".
        EXPECT_EQ(IntOf(Member(tour, "numEvents")), 1);
        EXPECT_EQ(TextOf(Member(tour, "evtID_0")), "e_e");
        EXPECT_FALSE(Defined(tour, "evtID_1"));
    }

    // A full score table of other races: no race has score information.
    Rio(0) = {1, true, true, eUNLOCK_STATE_UNLOCKED};
    GRaceDatabase& db = GRaceDatabase::Get();
    // Made-up hashes take the place of the real ones in the score table, so a lookup for a rio
    // race finds no entry.
    for (unsigned int i = 0; i < db.GetStaticRaceCount(); ++i) db.mRaceScoreInfo[i].mRaceHash = 0xABC00000u + i;
    Reports reports;
    FytValue* tour = C::GetWorldTourEvents(0, 0, 0);
    EXPECT_TRUE(reports.Has("\"info\"")) << gCareerReport;
    EXPECT_EQ(IntOf(Member(tour, "numEvents")), 4);
    EXPECT_FALSE(Defined(tour, "evtUnlocked_0"));
    EXPECT_FALSE(Defined(tour, "evtStars_0"));
    EXPECT_EQ(TextOf(Member(tour, "evtID_0")), "e_b") << "the race's own members stay";
    // The win with both objectives would be worth 3 + 2 = 5 stars, but stars need the score
    // information and fall to 0. Completion comes from the career's own result and still counts.
    FytValue* stats = C::GetCityStatistics(0, 0, 0);
    EXPECT_EQ(IntOf(Member(stats, "cityStars")), 0);
    EXPECT_EQ(IntOf(Member(stats, "cityCompleted")), 1);
}

TEST_F(CareerTranslatorTest, AnEventsResultAndTheGrandPrix)
{
    // The two objectives are set differently so that exchanging them would fail the test.
    Rio(1) = {3, true, false, eUNLOCK_STATE_UNLOCKED};
    FytValue* event = C::GetPlayerEventCareerData(0, 0, 0, 1);
    EXPECT_EQ(IntOf(Member(event, "bestPosition")), 3);
    EXPECT_TRUE(BoolOf(Member(event, "stylePointObjective")));
    EXPECT_FALSE(BoolOf(Member(event, "bestLapTimeObjective")));
    // A city has event slots 0 to 7, so 8 is the first index outside.
    EXPECT_FALSE(C::GetPlayerEventCareerData(0, 0, 0, 8)->getIsDefined()) << "no ninth event";

    Career().mCareerInformation[2].grandPrix.bestObtainedRank = 2;
    // City index 5, one past the last city, stands for the cup's grand prix here, whereas
    // GetWorldTourEvents answers undefined for it.
    FytValue* grandPrix = C::GetPlayerEventCareerData(0, 2, 5, 0);
    EXPECT_EQ(IntOf(Member(grandPrix, "bestPosition")), 2);
    EXPECT_FALSE(Defined(grandPrix, "stylePointObjective")) << "a grand prix has its position only";

    // The race's name and track are given even while the grand prix is locked, so a defined evtID
    // doesn't mean it can be entered.
    FytValue* bronze = C::GetGrandPrixStatus(0, 0);
    EXPECT_FALSE(BoolOf(Member(bronze, "unlocked")));
    EXPECT_EQ(TextOf(Member(bronze, "evtID")), "e_d");
    EXPECT_EQ(IntOf(Member(bronze, "trackID")), 34);
    // The grand prix opens through its race's hash in the unlocked assets; no event result or star
    // count is changed here.
    Career().mUnlockedAssets.UnlockRace(RaceHash("d"), true);
    EXPECT_TRUE(BoolOf(Member(C::GetGrandPrixStatus(0, 0), "unlocked")));
    // A cup without a race still answers an object, locked and with no evtID, so a caller has to
    // test the member and not just the object.
    FytValue* gold = C::GetGrandPrixStatus(0, 2);
    EXPECT_FALSE(BoolOf(Member(gold, "unlocked")));
    EXPECT_FALSE(Defined(gold, "evtID")) << "the gold cup names no race";
}

TEST_F(CareerTranslatorTest, TheSummaryAndPersonalBests)
{
    CareerSettings& career = Career();
    std::snprintf(mProfiles.User(0).mName, sizeof(mProfiles.User(0).mName), "ACE");
    career.mAwardedStars = 149;
    career.CurrentCash = 4321;
    // The wins shown come from this counter and not from the event results. None of those is set,
    // so completion stays 0 beside 3 events won.
    career.mStats.IncStat(eCAREER_STATS_EVT_WON, 3);
    FytValue* data = C::GetPlayerCareerData(0);
    EXPECT_EQ(TextOf(Member(data, "playerName")), "ACE");
    EXPECT_EQ(TextOf(Member(data, "playerRank")), "~PLAYER_RANK_2");
    EXPECT_EQ(IntOf(Member(data, "starsAcquired")), 149);
    EXPECT_EQ(IntOf(Member(data, "cash")), 4321);
    EXPECT_EQ(IntOf(Member(data, "eventsWon")), 3);
    EXPECT_EQ(IntOf(Member(data, "completion")), 0);

    // Distances are rounded to two decimals, 123.456 to "123.46", and style points to a whole
    // number, 99.6 to "100". A record that was not set reads as zero, not as undefined.
    career.mStats.mPersonalBests[eCAREER_PERSONAL_BEST_LONGEST_DRIFT].performance.recordValue = 123.456f;
    career.mStats.mPersonalBests[eCAREER_PERSONAL_BEST_TOTAL_DRIFT_DISTANCE].performance.recordValue = 9.0f;
    career.mStats.mPersonalBests[eCAREER_PERSONAL_BEST_STYLE_POINTS].performance.recordValue = 99.6f;
    FytValue* bests = C::GetPlayerCareerStatistics(0);
    EXPECT_EQ(TextOf(Member(bests, "bestDrift")), "123.46");
    EXPECT_EQ(TextOf(Member(bests, "totalDrift")), "9.00");
    EXPECT_EQ(TextOf(Member(bests, "bestStyle")), "100");
    EXPECT_EQ(TextOf(Member(bests, "avgSpeed")), "0.00");
}

TEST_F(CareerTranslatorTest, RankingFromStars)
{
    // A ranking step is 50 stars: 149 / 50 gives 2, and the next step is (2 + 1) * 50 = 150. From
    // 450 stars there is no next step to show, so the member changes from a number to the text
    // "-", though the ranking itself still rises, to 14 at 700.
    const struct {
        unsigned int stars;
        int ranking, next;  // next -1: "-"
    } cases[] = {{0, 0, 50}, {149, 2, 150}, {449, 8, 450}, {450, 9, -1}, {700, 14, -1}};
    for (const auto& c : cases) {
        Career().mAwardedStars = c.stars;
        FytValue* info = C::GetRankingInfo(0);
        EXPECT_EQ(IntOf(Member(info, "ranking")), c.ranking) << c.stars;
        if (c.next < 0)
            EXPECT_EQ(TextOf(Member(info, "nextRankAtLevel")), "-") << c.stars;
        else
            EXPECT_EQ(IntOf(Member(info, "nextRankAtLevel")), c.next) << c.stars;
    }
    Career().mAwardedStars = 149;
    // The reported ranking starts behind the real one, and the reset brings it up to the present 2
    // rather than back to 0. The call itself has no result, hence "undefined".
    Career().mLastReportedRanking = 0;
    EXPECT_EQ(FytProbe("invoke1", FytText("Career"), FytText("ResetRankingNewlyUnlockedFlag"), FytValueFactory::CreateInteger(0)),
              "undefined");
    FytValue* info = C::GetRankingInfo(0);
    EXPECT_EQ(IntOf(Member(info, "lastReportedRanking")), 2);
    EXPECT_EQ(IntOf(Member(info, "ranking")), 2);
}

TEST_F(CareerTranslatorTest, NewlyUnlockedEventsPartsAndStickersAndTheirMarks)
{
    CareerSettings& career = Career();
    // The event of the later cup is marked first, so the list's order has to come from walking the
    // cups and not from the order of marking. City 4 and event 7 are the last of their ranges.
    career.mCareerInformation[1].cities[4].events[7].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    career.mCareerInformation[0].cities[3].events[2].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    career.mCareerInformation[0].grandPrix.unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    FytValue* events = C::GetNewlyUnlockedEvents(0);
    ASSERT_EQ(IntOf(Member(events, "numEvents")), 2) << "grand prix left out";
    EXPECT_EQ(IntOf(Member(Member(events, "Evt_0"), "city")), 3) << "the first cup first";
    EXPECT_EQ(IntOf(Member(Member(events, "Evt_0"), "event")), 2);
    EXPECT_EQ(IntOf(Member(Member(events, "Evt_1"), "cup")), 1);
    // Cleared through the script, a cup above the last read as the last.
    career.mCareerInformation[2].cities[1].unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
    // The arguments are player, cup and city; cup 9 is taken as 2. Clearing the notice leaves the
    // city plainly unlocked, not locked.
    FytProbe("invoke3", FytText("Career"), FytText("ResetCityNewlyUnlockedFlag"), FytValueFactory::CreateInteger(0),
             FytValueFactory::CreateInteger(9), FytValueFactory::CreateInteger(1));
    EXPECT_EQ(career.mCareerInformation[2].cities[1].unlockState, eUNLOCK_STATE_UNLOCKED);

    UnlockSystem& unlocks = career.mUnlockedAssets;
    // Starts from an empty list, so the counts below depend only on what this test unlocks.
    unlocks.ClearUnlockedAssets();
    FytValue* none = C::GetListOfNewlyUnlockedCarParts(0);
    EXPECT_EQ(IntOf(Member(none, "numCarParts")), 0);
    EXPECT_FALSE(Defined(none, "CarPart_0"));
    EXPECT_EQ(IntOf(Member(C::GetListOfNewlyUnlockedStickersAndBrushes(0), "numAssets")), 0);

    // The last argument marks an asset as already seen. Of these four, only the two unseen car
    // parts belong in the parts list; the sticker has a list of its own.
    unlocks.UnlockCarPart(3, 2, 1, false);  // roof scoops, type 0x8
    unlocks.UnlockCarPart(0, 1, 1, true);   // old
    unlocks.UnlockStickerOrBrush("flame", false);
    unlocks.UnlockCarPart(4, 3, 2, false);  // spoilers
    FytValue* parts = C::GetListOfNewlyUnlockedCarParts(0);
    // The list skips the seen part and the sticker and numbers what remains without gaps, in the
    // order of unlocking.
    ASSERT_EQ(IntOf(Member(parts, "numCarParts")), 2);
    EXPECT_EQ(IntOf(Member(Member(parts, "CarPart_0"), "type")), 3);
    EXPECT_EQ(IntOf(Member(Member(parts, "CarPart_0"), "tier")), 2);
    EXPECT_EQ(IntOf(Member(Member(parts, "CarPart_1"), "type")), 4);
    // The script's integers are signed while the keys are unsigned, so a key is cast back before
    // comparing and handed to the reset as the same int.
    const int first = IntOf(Member(Member(parts, "CarPart_0"), "unlockID"));
    EXPECT_EQ(static_cast<unsigned int>(first), UnlockSystem::CarPartKey(3, 2, 1));
    FytProbe("invoke2", FytText("Career"), FytText("ResetNewlyUnlockedCarPartFlag"), FytValueFactory::CreateInteger(0),
             FytValueFactory::CreateInteger(first));
    // With the first part cleared, the spoiler moves up from CarPart_1 to CarPart_0. An entry's
    // number is therefore no lasting name for it; the unlockID is.
    parts = C::GetListOfNewlyUnlockedCarParts(0);
    EXPECT_EQ(IntOf(Member(parts, "numCarParts")), 1);
    EXPECT_EQ(IntOf(Member(Member(parts, "CarPart_0"), "type")), 4);

    FytValue* assets = C::GetListOfNewlyUnlockedStickersAndBrushes(0);
    ASSERT_EQ(IntOf(Member(assets, "numAssets")), 1);
    EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(Member(assets, "Asset_0"), "unlockID"))), bStringHashUpper("flame"));

    // A type with one bit set maps to that bit's position, so 0x8 gives 3 and 0x10 gives 4.
    // Several bits at once, as in 0x1f, or a bit outside the known five, as in 0x80, give -1.
    const struct {
        unsigned int type;
        int id;
    } ids[] = {{0x1, 0}, {0x2, 1}, {0x4, 2}, {0x8, 3}, {0x10, 4}, {0x1f, -1}, {0x80, -1}};
    for (const auto& t : ids) EXPECT_EQ(C::GetFEFriendlyCarPartID(t.type), t.id) << t.type;
}

TEST_F(CareerTranslatorTest, TheScriptObjectKeepsTheCursorAndTheTutorialFlag)
{
    const auto invoke1 = [](const char* method, int a) {
        return FytProbe("invoke1", FytText("Career"), FytText(method), FytValueFactory::CreateInteger(a));
    };
    // Calls the method and reads one member of the object it answers, as these getters wrap their
    // number in an object.
    const auto read0 = [](const char* method, const char* member) {
        return FytProbe("read0", FytText("Career"), FytText(method), FytText(member));
    };
    // A cup index above the last is stored as the last, so 7 reads back as 2.
    invoke1("SetCupIndex", 7);
    EXPECT_EQ(read0("GetCupIndex", "cupIndex"), "2");
    invoke1("SetCityIndex", 4);
    EXPECT_EQ(read0("GetCityIndex", "cityIndex"), "4");
    invoke1("SetEventIndex", 6);
    EXPECT_EQ(read0("GetEventIndex", "evtIndex"), "6");

    EXPECT_EQ(invoke1("DidPlayerSeeDragTutorial", 0), "false");
    invoke1("SetDragTutorialSeen", 0);
    EXPECT_TRUE(Career().mPlayedDragTutorial);
    EXPECT_EQ(invoke1("DidPlayerSeeDragTutorial", 0), "true");

    // The city is the first argument here. The visit is recorded in cup 0, city 3, although the
    // cursor set above stands at cup 2, city 4.
    FytProbe("invoke2", FytText("Career"), FytText("SetCityVisited"), FytValueFactory::CreateInteger(3),
             FytValueFactory::CreateInteger(0));
    EXPECT_TRUE(Career().mCareerInformation[0].cities[3].visitedOnce);
    EXPECT_EQ(FytProbe("invoke2", FytText("Career"), FytText("DidPlayerVisitCity"), FytValueFactory::CreateInteger(3),
                       FytValueFactory::CreateInteger(0)),
              "true");

    // A player index of none is the movie's fault.
    Reports reports;
    // Indexes above and below the range are both turned away with a report, and the script gets
    // undefined instead of an object.
    EXPECT_EQ(invoke1("GetPlayerCareerData", 4), "undefined");
    EXPECT_EQ(invoke1("GetRankingInfo", -1), "undefined");
    EXPECT_TRUE(reports.Has("Invalid player index")) << gCareerReport;
}

// The new cars are found in the global profile's stable by their name's
// hash or by their handle; one found by neither is reported and left out.
class CareerNewCarsTest : public StableFixture::CarStableTest {
protected:
    void SetUp() override
    {
        StableFixture::CarStableTest::SetUp();
        // The script scope is optional so that it can be made after the base fixture has set up; a
        // plain member would be constructed before SetUp runs. TearDown undoes the two in reverse
        // order.
        mUi.emplace("fyt_career_cars");
    }
    void TearDown() override
    {
        mUi.reset();
        StableFixture::CarStableTest::TearDown();
    }
    std::optional<FytIntegrationScope> mUi;
};

TEST_F(CareerNewCarsTest, NewCarsAreListedByNameHashOrHandle)
{
    UnlockSystem& unlocks = FEManager::mInstance->GetUserProfile(0)->mCareerSettings.mUnlockedAssets;
    unlocks.ClearUnlockedAssets();
    FytValue* none = C::GetListOfNewlyUnlockedCars(0);
    EXPECT_EQ(IntOf(Member(none, "numCars")), 0);
    EXPECT_FALSE(Defined(none, "Car_0"));

    // The name's hash finds the first car of that name, whichever it is.
    const unsigned int stock = StockCar();
    const unsigned int nameHash = bStringHashUpper(Stable().GetCarRecordByHandle(stock)->GetDebugName());
    unlocks.UnlockCar(nameHash, false);
    // Placed between two cars that can be found, so the test also shows that the dropped one
    // leaves no gap: the stock car becomes Car_1, not Car_2.
    unlocks.UnlockCar(0x5EEDu, false);  // in no stable
    unlocks.UnlockCar(stock, false);
    Reports reports;
    FytValue* cars = C::GetListOfNewlyUnlockedCars(0);
    EXPECT_TRUE(reports.Has("\"record\"")) << gCareerReport;
    ASSERT_EQ(IntOf(Member(cars, "numCars")), 2);
    const struct {
        const char* member;
        unsigned int unlockID;
        const FECarRecord* car;
    } listed[] = {{"Car_0", nameHash, Stable().GetCarRecordByHash(nameHash, FECarRecord::kNoFilter)},
                  {"Car_1", stock, Stable().GetCarRecordByHandle(stock)}};
    for (const auto& l : listed) {
        FytValue* entry = Member(cars, l.member);
        // unlockID repeats the value the car was unlocked with, hash or handle, while "handle" is
        // that of the car found. Hashes may exceed the range of int and read as negative, hence
        // the casts.
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "unlockID"))), l.unlockID) << l.member;
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "handle"))), l.car->Handle) << l.member;
        EXPECT_EQ(TextOf(Member(entry, "name")), l.car->GetDebugName()) << l.member;
        EXPECT_EQ(TextOf(Member(entry, "brandName")), "MAKER") << l.member;
        EXPECT_EQ(IntOf(Member(entry, "carTier")), l.car->GetTier()) << l.member;
        EXPECT_EQ(IntOf(Member(entry, "price")), l.car->GetCost()) << l.member;
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "filter"))), l.car->FilterBits) << l.member;
        EXPECT_EQ(static_cast<unsigned int>(IntOf(Member(entry, "fehash"))), l.car->GetFECarHash()) << l.member;
    }

    // The reset takes the same value that unlocked the car, here the handle. The entry made by the
    // name's hash stays, even if it leads to the same car.
    FytProbe("invoke2", FytText("Career"), FytText("ResetNewlyUnlockedCarFlag"), FytValueFactory::CreateInteger(0),
             FytValueFactory::CreateInteger(static_cast<int>(stock)));
    EXPECT_EQ(IntOf(Member(C::GetListOfNewlyUnlockedCars(0), "numCars")), 1);
}

}  // namespace career_cmd_test
