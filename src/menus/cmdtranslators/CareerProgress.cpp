// The "Career" object's progress answers: the career summary and personal
// bests, the cups, cities and events with their stars, and the grand prix.
//
// The race data reaches these through movie scripts and saved careers, so
// a race a bin lists but the database lacks, a race without score
// information or a career without the city is reported and its entry left
// out; everything else answers as the data says.
#include <cstdio>
#include <cstring>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/gen/AttribGen.h"
#include "core/containers/XVector.h"
#include "database/CareerSettings.h"
#include "database/UserProfile.h"
#include "fyt/value/FytValue.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "host/os/OSReport.h"
#include "main/Startup.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "menus/cmdtranslators/CareerShared.h"

using CareerCmds::Career;
using CareerCmds::Member;
using CareerCmds::NoAnswer;

namespace {

using Node = CareerCmdTranslator::worldTourSortingNode;
using NodeArray = xcore::xvector<Node, _kCategoryIndex_FE, 0>;

// Builds the script objects that describe a player's career by joining two sources: the race
// database, which lists the races of each cup and city in bins, and the player's CareerSettings,
// which hold ranks, objectives and unlocks. GetEventsStatus walks the bins and counts; the cup,
// city and event answers rest on it. SortedEvents walks them again to order a city's races, sizing
// its array by that count, so both walks must pass over the same races. Cups must already be from
// 0 to 2, since they index arrays unchecked; the script methods see to that.
constexpr unsigned int kGrandPrixCollection = 0xE4C24E99u;  // "grandprix"

// A member name with a number in it.
struct CareerNumbered {
    // The text lives inside the object, so a temporary passed to Member is good until that call
    // ends. Keeping the pointer past the statement would leave it dangling. A name longer than 47
    // characters is cut short.
    CareerNumbered(const char* format, int i) { std::snprintf(text, sizeof(text), format, i); }
    operator const char*() const { return text; }
    char text[48];
};

// A city index from a movie; a city of none is the movie's fault.
bool CityIndex(int city)
{
    // Cities from 0 to MAX_CITIES - 1 pass. Testing the signed value here keeps a negative city
    // from becoming a huge unsigned index in the lookups that follow.
    if (city >= 0 && city < MAX_CITIES) return true;
    CareerCmdTranslator::ReportArgumentFault("no city %d", city);
    return false;
}

bool BinMatches(GRaceBin& bin, const char* cupName, const char* cityName)
{
    // A null city name matches the bins of every city, which is how the totals of a whole cup are
    // counted. The cup name must not be null.
    return std::strcmp(bin.GetCup(), cupName) == 0 && (cityName == nullptr || std::strcmp(bin.GetCity(), cityName) == 0);
}

// The race record of a bin's world race; null, reported, when the database lacks it.
GRaceParameters* BinRace(GRaceDatabase& db, GRaceBin& bin, unsigned int index)
{
    // A hash of 0 stands for no race and is never looked up, but it is reported like a race the
    // database lacks.
    const unsigned int hash = bin.GetWorldRaceHash(index);
    GRaceParameters* race = hash != 0 ? db.GetRaceFromHash(hash) : nullptr;
    if (race == nullptr)
        OSReport("CareerCmdTranslator: \"params\": world race %u of race bin %d is not in the race database; left out\n",
                 index, bin.GetBinNumber());
    return race;
}

// Keeps the low byte, the width of the sorting key: index 3 stays 3, while 258 would become 2.
unsigned char EventIndex(const GRaceParameters& race) { return static_cast<unsigned char>(race.GetCareerEventIndex() & 0xFF); }

// The city's events sorted by their event index: position k is event k of the city.
NodeArray SortedEvents(int player, unsigned int cup, int city, CareerCmdTranslator::sCompletionStatus& status)
{
    // Fills the caller's totals and also gives the array its size. GetEventsStatus counts just the
    // races that the walk below inserts, so the blanks the array starts with are pushed out one by
    // one.
    status = CareerCmdTranslator::GetEventsStatus(player, gCupStrings[cup], GetCityString(static_cast<unsigned int>(city)));
    NodeArray nodes;
    nodes.resize(status.numEvents);
    // Zero events can also mean that there is no career or no race database, so this return has to
    // come before GRaceDatabase::Get().
    if (nodes.empty()) return nodes;
    GRaceDatabase& db = GRaceDatabase::Get();
    for (unsigned int b = 0; b < db.GetBinCount(); ++b) {
        GRaceBin& bin = *db.GetBin(b);
        if (!BinMatches(bin, gCupStrings[cup], GetCityString(static_cast<unsigned int>(city)))) continue;
        // The star requirement belongs to the bin, so all its races carry the same value.
        // GetWorldTourEvents shows it in place of the stars of a locked event.
        const unsigned int binValue = static_cast<unsigned int>(bin.GetGameplayObj().StarRequirement());
        for (unsigned int j = 0; j < bin.GetWorldRaceCount(); ++j) {
            const unsigned int hash = bin.GetWorldRaceHash(j);
            // Reported once already by the status above.
            GRaceParameters* race = hash != 0 ? db.GetRaceFromHash(hash) : nullptr;
            if (race == nullptr) continue;
            CareerCmdTranslator::AddAndSort(nodes.data(), static_cast<int>(nodes.size()), EventIndex(*race), hash, binValue);
        }
    }
    return nodes;
}

// The stars of event k of a city; none past its events.
unsigned int EventStars(CareerSettings& career, unsigned int cup, int city, int k)
{
    // The position in the sorted array serves as the career's event index. The two agree as long
    // as a city's event indices run from 0 without gaps or repeats.
    const EventCareerInformation* event =
        career.GetEventInformation(cup, static_cast<unsigned int>(city), static_cast<unsigned int>(k));
    return event != nullptr ? CareerSettings::GetEventStars(*event) : 0;
}

}  // namespace

CareerCmdTranslator::sCompletionStatus CareerCmdTranslator::GetEventsStatus(int player, const char* cupName,
                                                                             const char* cityName)
{
    sCompletionStatus status;
    CareerSettings* career = Career(player);
    // Without a career or a race database all counts stay 0, and the callers take that as a city
    // or cup with no events.
    if (career == nullptr || !GRaceDatabase::Exists()) return status;
    GRaceDatabase& db = GRaceDatabase::Get();
    for (unsigned int b = 0; b < db.GetBinCount(); ++b) {
        GRaceBin& bin = *db.GetBin(b);
        if (!BinMatches(bin, cupName, cityName)) continue;
        for (unsigned int j = 0; j < bin.GetWorldRaceCount(); ++j) {
            GRaceParameters* race = BinRace(db, bin, j);
            // Skipped before anything is counted, so a race the database lacks is in none of the
            // totals.
            if (race == nullptr) continue;
            const unsigned int hash = bin.GetWorldRaceHash(j);
            ++status.numEvents;
            if (career->mUnlockedAssets.IsUnlocked(hash, eUNLOCKABLE_TYPE_ANY)) ++status.numUnlocked;
            // The cup and city come from the bin and not from the arguments, because cityName may
            // be null and the bins then belong to different cities.
            const EventCareerInformation* event =
                career->GetEventInformation(GetCupIndex(bin.GetCup()), GetCityIndex(bin.GetCity()), EventIndex(*race));
            // An event the career has no record of still counts as an event, and as unlocked if it
            // is, but gives no completion and no stars.
            if (event == nullptr) continue;
            // Ranks 1, 2 and 3 complete the event and give 3, 2 and 1 stars. The lower bound
            // matters: a rank of 0 would otherwise give 4.
            if (event->bestObtainedRank >= 1 && event->bestObtainedRank <= 3) {
                ++status.numCompleted;
                status.numAwardedStars += static_cast<unsigned int>(4 - event->bestObtainedRank);
            }
            // Each objective gives one star whatever the rank, so an event gives at most 5. Second
            // place with the lap time objective gives 2 + 1 = 3.
            if (event->obtainedStylePointSideObjective) ++status.numAwardedStars;
            if (event->obtainedBestLapTimeObjective) ++status.numAwardedStars;
        }
    }
    return status;
}

void CareerCmdTranslator::AddAndSort(worldTourSortingNode* nodes, int n, unsigned char key, unsigned int raceHash,
                                     unsigned int binValue)
{
    // Works down from the end, writing the new node into a slot after moving the old one up.
    // Inserting key 3 into keys 2, 5, 255 overwrites the 255, moves the 5 into its place, puts 3
    // in the middle and stops at the 2, giving 2, 3, 5. Blank nodes have key 255, so they stay at
    // the end and are the first to go.
    for (int i = n - 1; i >= 0; --i) {
        // An equal key stops the walk as well, so races with the same event index keep the order
        // of their bins.
        if (key >= nodes[i].key) break;
        if (i + 1 < n) nodes[i + 1] = nodes[i];
        nodes[i] = worldTourSortingNode{key, raceHash, binValue};
    }
}

FytValue* CareerCmdTranslator::GetPlayerCareerData(int player)
{
    // Takes the whole profile and not just the career, because the player's name is kept in the
    // profile.
    UserProfile* profile = Profile(player);
    if (profile == nullptr) return NoAnswer();
    CareerSettings& career = profile->mCareerSettings;
    FytValue* result = CreateNewFytObject(9);
    Member(result, "playerName", profile->mName);
    char rank[32];
    // The ranking is answered as a text key and not as a number: ranking 4 gives "~PLAYER_RANK_4".
    // The buffer holds the longest int.
    std::snprintf(rank, sizeof(rank), "~PLAYER_RANK_%i", career.GetCurrentRanking());
    Member(result, "playerRank", rank);
    Member(result, "completion", 0);
    Member(result, "carsUnlocked", static_cast<int>(career.mUnlockedAssets.mUnlockedCarCount));
    Member(result, "starsAcquired", static_cast<int>(career.GetNumberOfStars(nullptr, nullptr)));
    Member(result, "cash", career.CurrentCash);
    Member(result, "lifeEarnings", static_cast<int>(career.mStats.GetStat(eCAREER_STATS_TOTALCASH)));
    Member(result, "eventsPlayed", static_cast<int>(career.mStats.GetStat(eCAREER_STATS_EVT_PLAYED)));
    Member(result, "eventsWon", static_cast<int>(career.mStats.GetStat(eCAREER_STATS_EVT_WON)));
    return result;
}

FytValue* CareerCmdTranslator::GetPlayerCareerStatistics(int player)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    static constexpr struct {
        const char* member;
        eCAREER_PERSONAL_BEST best;
    } kBests[] = {
        {"avgSpeed", eCAREER_PERSONAL_BEST_AVG_SPEED},
        {"topSpeed", eCAREER_PERSONAL_BEST_TOP_SPEED},
        {"bestDrift", eCAREER_PERSONAL_BEST_LONGEST_DRIFT},
        {"totalDrift", eCAREER_PERSONAL_BEST_TOTAL_DRIFT_DISTANCE},
        {"bestDraft", eCAREER_PERSONAL_BEST_LONGEST_DRAFT},
        {"totalDraft", eCAREER_PERSONAL_BEST_TOTAL_DRAFT_DISTANCE},
        {"bestBoost", eCAREER_PERSONAL_BEST_LONGEST_BOOST},
        {"totalBoost", eCAREER_PERSONAL_BEST_TOTAL_BOOST_DISTANCE},
        {"bestAir", eCAREER_PERSONAL_BEST_LONGEST_AIR},
        {"totalAir", eCAREER_PERSONAL_BEST_TOTAL_AIR_DISTANCE},
        {"bestStyle", eCAREER_PERSONAL_BEST_STYLE_POINTS},
    };
    // One member for each row of kBests; a row added there calls for a higher number here.
    FytValue* result = CreateNewFytObject(11);
    for (const auto& b : kBests) {
        const PersonalBestPerformance* best = career->mStats.GetBestPerformance(b.best);
        // A best with no record reads as 0 and is still answered, so the script finds all the
        // members: "0.00", or "0" for the style points.
        const float value = best != nullptr ? best->performance.recordValue : 0.0f;
        char text[48];
        // Answered as text with the rounding already done: 123.456 becomes "123.46", while style
        // points of 1500 become "1500" without decimals.
        std::snprintf(text, sizeof(text), b.best == eCAREER_PERSONAL_BEST_STYLE_POINTS ? "%.0f" : "%.2f", value);
        Member(result, b.member, text);
    }
    return result;
}

FytValue* CareerCmdTranslator::GetPlayerEventCareerData(int player, unsigned int cup, int city, int event)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    // A city past the last one asks for the cup's grand prix, which is kept beside the cities.
    // That answer has only the best position, and the event argument is ignored.
    if (city >= MAX_CITIES) {
        const EventCareerInformation& grandPrix = career->mCareerInformation[cup].grandPrix;
        OSReport("best rank %d\n", grandPrix.bestObtainedRank);
        FytValue* result = CreateNewFytObject(1);
        Member(result, "bestPosition", static_cast<int>(grandPrix.bestObtainedRank));
        return result;
    }
    const EventCareerInformation* info =
        career->GetEventInformation(cup, static_cast<unsigned int>(city), static_cast<unsigned int>(event));
    // A city or event the career doesn't know answers undefined, not an object of zeros, so the
    // script can tell it from an event not yet raced.
    if (info == nullptr) return NoAnswer();
    FytValue* result = CreateNewFytObject(3);
    Member(result, "bestPosition", static_cast<int>(info->bestObtainedRank));
    Member(result, "stylePointObjective", info->obtainedStylePointSideObjective);
    Member(result, "bestLapTimeObjective", info->obtainedBestLapTimeObjective);
    return result;
}

FytValue* CareerCmdTranslator::GetCupCompletionStatus(int player)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    FytValue* result = CreateNewFytObject(11);
    Member(result, "maxUnlockedCup", static_cast<int>(career->mUnlockedCup));
    Member(result, "newlyUnlockedCup", career->mCupNewlyUnlocked ? 1 : 0);
    for (int i = 0; i < MAX_CUPS; ++i) {
        // The null city name counts the events of all the cup's cities together. Each cup costs a
        // full walk of the race bins.
        const sCompletionStatus status = GetEventsStatus(player, gCupStrings[i], nullptr);
        // Cups open in order, so one number tells them all: with mUnlockedCup at 1, cups 0 and 1
        // answer 1 and cup 2 answers 0. A nonzero UnlockAllThings answers 1 for all of them
        // without changing the career.
        Member(result, CareerNumbered("cupUnlocked_%i", i), i <= career->mUnlockedCup || UnlockAllThings != 0 ? 1 : 0);
        Member(result, CareerNumbered("numEvents_%i", i), static_cast<int>(status.numEvents));
        Member(result, CareerNumbered("numEventsCompleted_%i", i), static_cast<int>(status.numCompleted));
    }
    return result;
}

FytValue* CareerCmdTranslator::GetCityCompletionStatus(int player, unsigned int cup)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    FytValue* result = CreateNewFytObject(30);
    for (int i = 0; i < MAX_CITIES; ++i) {
        const sCompletionStatus status = GetEventsStatus(player, gCupStrings[cup], GetCityString(static_cast<unsigned int>(i)));
        const CityCareerInformation* city = career->GetCityInformation(cup, static_cast<unsigned int>(i));
        if (city == nullptr) {
            OSReport("CareerCmdTranslator: \"pCareerCity\": the career has no city %d of cup %u; left out\n", i, cup);
            // Only this city's members are missing; the cities after it keep their own numbers, so
            // a script must allow for a gap.
            continue;
        }
        // A city counts as unlocked once at least one of its events is, whatever its own
        // unlockState says. That state is used only for the new mark on the next line.
        Member(result, CareerNumbered("cityUnlocked_%i", i), status.numUnlocked > 0 ? 1 : 0);
        Member(result, CareerNumbered("cityNewlyUnlocked_%i", i), city->unlockState == eUNLOCK_STATE_NEWLY_UNLOCKED ? 1 : 0);
        Member(result, CareerNumbered("numEvents_%i", i), static_cast<int>(status.numEvents));
        Member(result, CareerNumbered("numEventsCompleted_%i", i), static_cast<int>(status.numCompleted));
        Member(result, CareerNumbered("starRequirement_%i", i), city->starRequirement);
        Member(result, CareerNumbered("starsAwarded_%i", i), static_cast<int>(status.numAwardedStars));
    }
    return result;
}

FytValue* CareerCmdTranslator::GetWorldTourEvents(int player, unsigned int cup, int city)
{
    CareerSettings* career = Career(player);
    // The career is looked up first, so a bad player is reported as such and the city is then not
    // checked. SortedEvents needs the city to be in range, as it casts it to unsigned.
    if (career == nullptr || !CityIndex(city)) return NoAnswer();
    sCompletionStatus status;
    const NodeArray nodes = SortedEvents(player, cup, city, status);
    FytValue* result = CreateNewFytObject();
    Member(result, "numEvents", static_cast<int>(nodes.size()));
    // "numEvents" is answered even when it is 0. The return must come before GRaceDatabase::Get(),
    // since an empty list can mean there is no database.
    if (nodes.empty()) return result;
    GRaceDatabase& db = GRaceDatabase::Get();
    for (int k = 0; k < static_cast<int>(nodes.size()); ++k) {
        const Node& node = nodes[static_cast<unsigned int>(k)];
        // Missing score information costs the event only its progress members; its id, track and
        // type are still answered below.
        if (db.GetScoreInfo(node.raceHash) != nullptr) {
            const bool unlocked = career->mUnlockedAssets.IsUnlocked(node.raceHash, eUNLOCKABLE_TYPE_ANY);
            const EventCareerInformation* event =
                career->GetEventInformation(cup, static_cast<unsigned int>(city), static_cast<unsigned int>(k));
            Member(result, CareerNumbered("evtUnlocked_%i", k), unlocked);
            // Complete means first place here, which is narrower than the "numEventsCompleted_"
            // members of the cup and city answers, where ranks 1 to 3 count.
            Member(result, CareerNumbered("evtComplete_%i", k), event != nullptr && event->bestObtainedRank == 1 ? 1 : 0);
            // The member has two meanings, told apart by "evtUnlocked_": the stars earned when the
            // event is unlocked, and the stars its bin requires when it is locked.
            Member(result, CareerNumbered("evtStars_%i", k),
                   static_cast<int>(unlocked ? EventStars(*career, cup, city, k) : node.binValue));
        } else {
            OSReport("CareerCmdTranslator: \"info\": race 0x%08x has no score information; its progress is left out\n",
                     node.raceHash);
        }
        GRaceParameters* race = node.raceHash != 0 ? db.GetRaceFromHash(node.raceHash) : nullptr;
        if (race == nullptr) continue;
        Member(result, CareerNumbered("evtID_%i", k), race->GetEventID());
        Member(result, CareerNumbered("trackID_%i", k), race->GetTrackNumber());
        Member(result, CareerNumbered("evtType_%i", k), static_cast<int>(race->GetRaceType()));
        const char* player1 = race->GetPlayer1CarType();
        // The first player's car decides whether the event has test drive cars; without it, none
        // of the four members is set.
        if (player1 == nullptr || player1[0] == '\0') continue;
        const char* const cars[] = {player1, race->GetPlayer2CarType(), race->GetPlayer3CarType(), race->GetPlayer4CarType()};
        for (int p = 0; p < 4; ++p) {
            char name[48];
            // Events are numbered from 0 but players from 1, so the first car of the first event
            // is "testDrive_0_player1".
            std::snprintf(name, sizeof(name), "testDrive_%i_player%i", k, p + 1);
            Member(result, name, cars[p]);
        }
    }
    return result;
}

FytValue* CareerCmdTranslator::GetCityStatistics(int player, unsigned int cup, int city)
{
    CareerSettings* career = Career(player);
    if (career == nullptr || !CityIndex(city)) return NoAnswer();
    sCompletionStatus status;
    const NodeArray nodes = SortedEvents(player, cup, city, status);
    unsigned int stars = 0;
    for (int k = 0; k < static_cast<int>(nodes.size()); ++k) {
        // The stars are added up event by event, leaving out events without score information, so
        // the sum can be lower than status.numAwardedStars. With no events the loop never runs,
        // and the database is not touched.
        if (GRaceDatabase::Get().GetScoreInfo(nodes[static_cast<unsigned int>(k)].raceHash) != nullptr)
            stars += EventStars(*career, cup, city, k);
    }
    FytValue* result = CreateNewFytObject(4);
    Member(result, "cityEvents", static_cast<int>(status.numEvents));
    Member(result, "cityStars", static_cast<int>(stars));
    Member(result, "cityUnlocked", static_cast<int>(status.numEvents));
    Member(result, "cityCompleted", static_cast<int>(status.numCompleted));
    return result;
}

FytValue* CareerCmdTranslator::GetGrandPrixStatus(int player, unsigned int cup)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    // The starting events of the grand prix are kept in one collection for all cups. Without it
    // there is nothing to answer, not even the unlocked state.
    Attrib::Collection* collection = Attrib::FindCollection(Attrib::Gen::frontend::ClassKey(), kGrandPrixCollection);
    if (collection == nullptr) return NoAnswer();
    const Attrib::Gen::frontend grandPrix(collection, 0);
    const GrandPrixInformation& info =
        cup == 0 ? grandPrix.bronzeCup() : (cup == 1 ? grandPrix.silverCup() : grandPrix.goldCup());
    const char* name = info.mStartingEvent.GetString();
    // A missing name is hashed as empty text, so StringHash32 is never given a null pointer.
    const unsigned int hash = Attrib::StringHash32(name != nullptr ? name : "");
    FytValue* result = CreateNewFytObject(3);
    Member(result, "unlocked", career->mUnlockedAssets.IsRaceUnlocked(hash));
    // A cup without a grand prix has no name, so no race.
    GRaceParameters* race = hash != 0 && GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromHash(hash) : nullptr;
    // The id and track are answered only when the race is found, while "unlocked" is always there.
    // A script should test for "evtID" before using it.
    if (race != nullptr) {
        Member(result, "evtID", race->GetEventID());
        Member(result, "trackID", race->GetTrackNumber());
    }
    return result;
}
