// A career: cash, stars and rankings, what stars unlock from the race
// database and the reward packages, and the saved record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "attrib/gen/AttribGenTypes.h"
#include "cars/CarDataFixture.h"
#include "core/hash/bStringHash.h"
#include "core/script/VeldScript.h"
#include "database/CareerSettings.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "support/RaceRecords.h"
#include "support/ScopedFEProfiles.h"
#include "support/ThrowingAsserts.h"

namespace {

using RaceRecords::Int;
using RaceRecords::Race;
using RaceRecords::Record;
using RaceRecords::Text;

// A reset career of its own, with no race database about.
std::unique_ptr<CareerSettings> NewCareer()
{
    // Reset is what gives the starting values that the tests rely on, such as 10000 cash;
    // constructing the object is not taken to be enough.
    auto career = std::make_unique<CareerSettings>();
    career->Reset();
    return career;
}

// Taking 20000 from the starting 10000 leaves 0, not -10000, so the 750 earned next counts in
// full. The total cash statistic ignores the withdrawal: it is 0 after it and 750 after the
// earning.
TEST(CareerSettings, CashNeverGoesBelowZeroAndOnlyEarningsCount)
{
    auto career = NewCareer();
    EXPECT_EQ(career->CurrentCash, 10000);
    career->IncrementCash(-20000);
    EXPECT_EQ(career->CurrentCash, 0);
    EXPECT_EQ(career->mStats.GetStat(eCAREER_STATS_TOTALCASH), 0u);
    career->IncrementCash(750);
    EXPECT_EQ(career->CurrentCash, 750);
    EXPECT_EQ(career->mStats.GetStat(eCAREER_STATS_TOTALCASH), 750u);
}

TEST(CareerSettings, EventStarsAndRankings)
{
    // First place is worth 3 stars, second 2, third 1 and lower places none; the style and lap
    // objectives add one each. So rank 1 with both gives 3+1+1 = 5, rank 4 with style gives 0+1 =
    // 1, and rank 2 with the lap gives 2+1 = 3.
    const struct {
        int rank;
        bool style, lap;
        unsigned int stars;
    } events[] = {{1, true, true, 5}, {4, true, false, 1}, {3, false, false, 1}, {8, false, false, 0}, {2, false, true, 3}};
    for (const auto& e : events) {
        EventCareerInformation info{static_cast<signed char>(e.rank), e.style, e.lap, eUNLOCK_STATE_LOCKED};
        EXPECT_EQ(CareerSettings::GetEventStars(info), e.stars) << e.rank;
    }
    auto career = NewCareer();
    const struct {
        unsigned int stars, next;
        int ranking;
    } ranks[] = {{0, 50, 0}, {49, 50, 0}, {50, 100, 1}, {449, 450, 8}, {450, 0, 9}, {1000, 0, 20}};
    // A ranking is 50 stars, rounded down: 49 gives 0, 50 gives 1, 449 gives 8. The next level is
    // the following multiple of 50 up to 450; from there it answers 0 for no further level, while
    // the ranking goes on growing, as 1000/50 = 20 shows.
    for (const auto& r : ranks) {
        career->mAwardedStars = r.stars;
        EXPECT_EQ(career->GetNextRankLevel(), r.next) << r.stars;
        EXPECT_EQ(career->GetCurrentRanking(), r.ranking) << r.stars;
    }
}

TEST(CareerSettings, StarsAreCountedOverVisitedCitiesOnly)
{
    auto career = NewCareer();
    // 77 matches no sum of the events set below, so an answer of 77 can only have come from this
    // total.
    career->mAwardedStars = 77;
    // Cup 1 is silver and city 0 is rio. First place with both objectives is 5 stars and the plain
    // third place is 1, which makes the 6 expected once rio is visited.
    CityCareerInformation& rio = *career->GetCityInformation(1, 0);
    rio.events[0] = {1, true, true, eUNLOCK_STATE_UNLOCKED};
    rio.events[5] = {3, false, false, eUNLOCK_STATE_UNLOCKED};
    CityCareerInformation& dubai = *career->GetCityInformation(1, 4);
    dubai.events[2] = {2, false, false, eUNLOCK_STATE_UNLOCKED};
    dubai.visitedOnce = true;

    // With no cup named, null or empty, the awarded total is the answer, even when a city is
    // given.
    EXPECT_EQ(career->GetNumberOfStars(nullptr, nullptr), 77u);
    EXPECT_EQ(career->GetNumberOfStars("", "rio"), 77u);
    EXPECT_EQ(career->GetNumberOfStars("silver", "rio"), 0u) << "never visited";
    rio.visitedOnce = true;
    EXPECT_EQ(career->GetNumberOfStars("silver", "rio"), 6u);
    // A null city adds up the cup's visited cities: 6 from rio and 2 from dubai's second place.
    EXPECT_EQ(career->GetNumberOfStars("silver", nullptr), 8u);
    EXPECT_EQ(career->GetNumberOfStars("silver", "atlantis"), 0u);
    EXPECT_EQ(career->GetNumberOfStars("platinum", nullptr), 0u);
    EXPECT_EQ(career->GetNumberOfStars("bronze", nullptr), 0u);

    EXPECT_EQ(GetCupIndex("gold"), 2u);
    // An unknown name does not assert; it yields an index outside the career's arrays, 4 for a cup
    // and 6 for a city, which callers have to expect.
    EXPECT_EQ(GetCupIndex("Gold"), 4u) << "names compare exactly";
    EXPECT_EQ(GetCityIndex("singapore"), 3u);
    EXPECT_EQ(GetCityIndex("paris"), 6u);
    EXPECT_STREQ(GetCityString(1), "cairo");
    // Each null answer is for the first index past the end: there are 3 cups, 5 cities in a cup
    // and 8 events in a city. The call after them reaches the last valid event.
    EXPECT_EQ(career->GetCityInformation(3, 0), nullptr);
    EXPECT_EQ(career->GetCityInformation(0, 5), nullptr);
    EXPECT_EQ(career->GetEventInformation(0, 0, 8), nullptr);
    EXPECT_EQ(career->GetEventInformation(2, 4, 7), &career->mCareerInformation[2].cities[4].events[7]);
    // While this object lives, a failed assertion is thrown as AssertionThrown, so the test can
    // catch it.
    ThrowingAsserts asserts;
    EXPECT_THROW(GetCityString(5), AssertionThrown);
}

// Four bins: rio's and cairo's of the bronze cup (cairo's needs 20 stars),
// rio's of the silver cup, and one of no cup; each race names its event.
// Reward packages: a free bronze one, one for 5 stars won in rio (bronze),
// one of the silver cup, and the silver grand prix's second place.
class CareerUnlocks : public ::testing::Test {
protected:
    using Builder = VaultWriter::CollectionBuilder;
    // Describes one reward package. The callback runs later, when the database is built, and holds
    // copies of the pointers rather than of the text, so the names passed in must live that long;
    // the callers use string literals.
    static Record Package(const char* name, const char* cup, const char* starsCity, unsigned int stars,
                          std::function<void(Builder&)> rewards)
    {
        Record r{name, "", [=](Builder& c) {
                     Text(c, "cupRequirement", cup);
                     // Without a city neither stars field is written, so the requirement is not
                     // tied to the stars of one city. With one, the same cup serves as both the
                     // package's cup and the cup whose stars are counted.
                     if (starsCity[0] != '\0') {
                         Text(c, "starsCup", cup);
                         Text(c, "starsCity", starsCity);
                     }
                     EXPECT_TRUE(c.SetUInt("starsRequirement", stars));
                     rewards(c);
                 }};
        r.cls = "rewardpackages";
        return r;
    }
    static Record GrandPrix()
    {
        // The four slots are indexed by finishing place, so second place is slot 2 and slot 0
        // stands for no place. The gold cup's first place deliberately names a package that has no
        // record, to test the failed lookup.
        Record r{"grandprix", "", [](Builder& c) {
                     EXPECT_TRUE(c.Set("silverCup", 0, VaultWriter::NameKeys({"", "", "gp_silver_2nd", ""})));
                     EXPECT_TRUE(c.Set("goldCup", 0, VaultWriter::NameKeys({"", "missing_package", "", ""})));
                 }};
        r.cls = "frontend";
        return r;
    }
    static std::vector<Record> Records()
    {
        // The bins are written with number 4 first, yet the tests expect bin 1 at position 0, so
        // the database's order is not the order of writing. The number given to each Event is its
        // place among a city's events: r1 and r2 are rio's events 0 and 3, r3 is cairo's event 1.
        return {Vehicle("riocar"), Vehicle("gpcar"), Vehicle(CareerSettings::kCheatBonusCar), Event("r1", 0), Event("r2", 3), Event("r3", 1), Event("r4", 2), Event("r5", 4),
                Bin("b4", 4, "none", "rio", 0, {"r5"}), Bin("b1", 1, "bronze", "rio", 0, {"r1", "r2"}),
                Bin("b2", 2, "bronze", "cairo", 20, {"r3"}), Bin("b3", 3, "silver", "rio", 0, {"r4"}),
                Package("p_free", "bronze", "", 0,
                        [](Builder& c) {
                            Text(c, "vehiclesToUnlockInCarLot", "freecar");
                            // An empty second entry in the list; the car named before it must
                            // still be unlocked.
                            Text(c, "vehiclesToUnlockInCarLot", "", 1);
                            Text(c, "stickersOrBrushToUnlock", "freesticker");
                        }),
                Package("p_rio", "bronze", "rio", 5,
                        [](Builder& c) {
                            Text(c, "vehiclesToAddToCarStable", "riocar");
                            // The record is written as part 2, level 1, tier 3, while
                            // IsCarPartUnlocked takes part, tier, level. That is why the tests ask
                            // for (2, 3, 1).
                            EXPECT_TRUE(c.Set("carPartsToUnlock", 0, RaceRecords::Raw(CarPartUnlockRecord{2, 1, 3})));
                        }),
                Package("p_silver", "silver", "", 0, [](Builder& c) { Text(c, "stickersOrBrushToUnlock", "silversticker"); }),
                Package("gp_silver_2nd", "gold", "", 999, [](Builder& c) { Text(c, "vehiclesToAddToCarStable", "gpcar"); }),
                GrandPrix()};
    }
    // A car the career can put in the stable: a vehicle and a preset car of that name.
    static Record Vehicle(const char* name)
    {
        return {name, "", [=](Builder& c) { Text(c, "VehicleName", name); }, "pvehicle"};
    }
    // Builds a preset car for each of the three cars that packages or the cheat put in the stable,
    // writes them as a chunk and loads it. The caller owns the result and must keep it while the
    // stable may look the presets up.
    static std::unique_ptr<LoadedCarChunks> PresetCars()
    {
        std::vector<PresetCar> presets;
        for (const char* name : {"riocar", "gpcar", CareerSettings::kCheatBonusCar}) {
            PresetCar p{};
            // The preset is zeroed first and one byte is held back, so the name stays terminated
            // even if it is cut.
            std::strncpy(p.PresetName, name, sizeof p.PresetName - 1);
            // The same name as the pvehicle record made by Vehicle, so preset and vehicle refer to
            // each other.
            p.VehicleKey = Attrib::StringHash32(name);
            presets.push_back(p);
        }
        ChunkWriter w;
        CarDataWriter::AddPresetCars(w, presets);
        auto chunks = std::make_unique<LoadedCarChunks>(w.GetBuffer());
        chunks->Load();
        return chunks;
    }
    // The stable's car of a preset, or null.
    FECarRecord* StableCar(const char* name) { return Stable().GetCarRecordByHandle(Car(name)); }
    static Record Bin(const char* name, int number, const char* cup, const char* city, int stars,
                      std::vector<std::string> races)
    {
        return {name, "race_bin", [=](VaultWriter::CollectionBuilder& c) {
                    Int(c, "BinIndex", number);
                    Text(c, "CupName", cup);
                    Text(c, "CityName", city);
                    Int(c, "StarRequirement", stars);
                    // The last argument is the element of the WorldRaces array, so the races keep
                    // the order of the list.
                    for (unsigned int i = 0; i < races.size(); ++i) RaceRecords::Key(c, "WorldRaces", races[i], i);
                }};
    }
    // The event id is the name with "e_" in front, so r1 becomes e_r1; RaceHash has to build the
    // same string.
    static Record Event(const char* name, int event)
    {
        return Race(name, std::string("e_") + name, "circuit",
                    [=](VaultWriter::CollectionBuilder& c) { Int(c, "CareerEventIndex", event); });
    }
    // The bin's key in the unlock system: its position in the database's list.
    static unsigned int BinKey(int number)
    {
        // Bin numbers are not keys: the position found here is what the unlock system is asked
        // about. The failure is reported explicitly because the 0 returned after it is also the
        // valid key of the first bin.
        for (unsigned int b = 0; b < GRaceDatabase::Get().GetBinCount(); ++b) {
            if (GRaceDatabase::Get().GetBin(b)->GetBinNumber() == number) return b;
        }
        ADD_FAILURE() << "no bin " << number;
        return 0;
    }
    // Races are unlocked under the hash of their event id, not of their record name, and this hash
    // keeps the case.
    static unsigned int RaceHash(const char* name) { return Attrib::StringHash32((std::string("e_") + name).c_str()); }

    // Cars, stickers and the stable's handles share this upper-cased hash, unlike RaceHash.
    static unsigned int Car(const char* name) { return bStringHashUpper(name); }
    FEPlayerCarDB& Stable() { return *mProfiles.Global().GetCarStable(); }

    // The order of these members matters. They are constructed from top to bottom, so the records
    // and presets exist before the profiles reset and hand out the first unlocks, and they are
    // destroyed only after the profiles.
    RaceRecords::Database mRecords{Records()};
    std::unique_ptr<LoadedCarChunks> mPresetCars = PresetCars();
    // The profiles are reset with the database in place.
    ScopedFEProfiles mProfiles;
    // Slot 2 is used rather than 0 so that the ownership bit checked in the stable shows which
    // profile a car went to. It has to follow mProfiles, which its initialiser reads.
    CareerSettings* mCareer = &mProfiles.User(2).mCareerSettings;
};

// Bin 1 is the only one that needs no stars and belongs to the bronze cup, so it alone is open
// from the start. The other three each fail for a different reason.
TEST_F(CareerUnlocks, AResetCareerHasTheFreeBronzeBinsWithTheirRacesAndCities)
{
    const UnlockSystem& unlocks = mCareer->mUnlockedAssets;
    EXPECT_EQ(BinKey(1), 0u) << "the first bin of the list, keyed 0";
    EXPECT_TRUE(unlocks.IsBinUnlocked(BinKey(1)));
    EXPECT_FALSE(unlocks.IsNewlyUnlock(BinKey(1), eUNLOCKABLE_TYPE_RACEBIN)) << "silently";
    EXPECT_TRUE(unlocks.IsRaceUnlocked(RaceHash("r1")) && unlocks.IsRaceUnlocked(RaceHash("r2")));
    EXPECT_FALSE(unlocks.IsBinUnlocked(BinKey(2))) << "needs 20 stars";
    EXPECT_FALSE(unlocks.IsBinUnlocked(BinKey(3))) << "a later cup";
    EXPECT_FALSE(unlocks.IsBinUnlocked(BinKey(4))) << "no cup";
    EXPECT_FALSE(unlocks.IsRaceUnlocked(RaceHash("r5")));

    const CityCareerInformation& rio = *mCareer->GetCityInformation(0, 0);
    EXPECT_EQ(rio.unlockState, eUNLOCK_STATE_UNLOCKED);
    EXPECT_EQ(rio.events[0].unlockState, eUNLOCK_STATE_UNLOCKED);
    // Event 3 is r2, the second race of bin 1; event 1 below stays locked because no race of rio's
    // bronze bin carries that index.
    EXPECT_EQ(rio.events[3].unlockState, eUNLOCK_STATE_UNLOCKED);
    EXPECT_EQ(rio.events[1].unlockState, eUNLOCK_STATE_LOCKED);
    EXPECT_EQ(mCareer->GetCityInformation(0, 1)->unlockState, eUNLOCK_STATE_LOCKED);
    EXPECT_EQ(mCareer->GetCityInformation(0, 1)->starRequirement, 20);
    // What the reset unlocked was marked as already seen, so there is nothing to announce.
    EXPECT_FALSE(mCareer->GotRewardToReport());
}

TEST_F(CareerUnlocks, StarsFromPlayMarkTheNewCityAndCupsOpenLaterBins)
{
    // Awards add up and the limit is inclusive: 19 stars leave cairo's bin closed, and one more
    // makes the 20 it needs.
    mCareer->AwardStars(19, 0, false);
    EXPECT_FALSE(mCareer->mUnlockedAssets.IsBinUnlocked(BinKey(2)));
    mCareer->AwardStars(1, 0, false);
    EXPECT_TRUE(mCareer->mUnlockedAssets.IsNewlyUnlock(BinKey(2), eUNLOCKABLE_TYPE_RACEBIN));
    EXPECT_TRUE(mCareer->mUnlockedAssets.IsNewlyUnlock(RaceHash("r3"), eUNLOCKABLE_TYPE_RACE));
    const CityCareerInformation& cairo = *mCareer->GetCityInformation(0, 1);
    EXPECT_EQ(cairo.unlockState, eUNLOCK_STATE_NEWLY_UNLOCKED);
    EXPECT_EQ(cairo.events[1].unlockState, eUNLOCK_STATE_LOCKED) << "play leaves the events to the front end";
    EXPECT_TRUE(mCareer->GotRewardToReport()) << "a newly unlocked city";
}

TEST_F(CareerUnlocks, ReachingACupOpensItsBins)
{
    // No stars are awarded here; the cup index with the flag set is what moves the career on to
    // silver.
    mCareer->AwardStars(0, 1, true);
    EXPECT_EQ(mCareer->mUnlockedCup, 1);
    EXPECT_TRUE(mCareer->mCupNewlyUnlocked);
    EXPECT_TRUE(mCareer->GotRewardToReport());
    EXPECT_TRUE(mCareer->mUnlockedAssets.IsBinUnlocked(BinKey(3)));
    // r4 is event 2 of silver rio. Here the event itself is opened too, unlike the award of stars
    // in the test before.
    EXPECT_EQ(mCareer->GetCityInformation(1, 0)->events[2].unlockState, eUNLOCK_STATE_UNLOCKED);
    mCareer->AwardStars(0, 3, true);
    EXPECT_FALSE(mCareer->mUnlockedAssets.IsBinUnlocked(BinKey(4))) << "a bin of no cup";
    // Index 9 is beyond the last cup, and the unlocked cup stays at 3.
    mCareer->AwardStars(0, 9, true);
    EXPECT_EQ(mCareer->mUnlockedCup, 3) << "no cup past the last";
}

TEST_F(CareerUnlocks, PackagesComeWithTheirCupAndStars)
{
    const UnlockSystem& unlocks = mCareer->mUnlockedAssets;
    EXPECT_TRUE(unlocks.IsCarUnlocked(Car("freecar")));
    EXPECT_FALSE(unlocks.IsNewlyUnlock(Car("freecar"), eUNLOCKABLE_TYPE_CAR)) << "silently, at the reset";
    EXPECT_TRUE(unlocks.IsStickerOrBrushUnlocked(Car("freesticker")));
    EXPECT_FALSE(unlocks.IsStickerOrBrushUnlocked(Car("silversticker"))) << "a later cup";
    EXPECT_FALSE(unlocks.IsCarUnlocked(Car("riocar")));

    // Rio's bronze events give five stars: the package's car goes to this profile's slot.
    CityCareerInformation& rio = *mCareer->GetCityInformation(0, 0);
    // Stars of a city count only once it has been visited, so without this the package could not
    // be reached.
    rio.visitedOnce = true;
    // First place is 3 stars and the style objective 1, one short of the five that p_rio needs.
    rio.events[0] = {1, true, false, eUNLOCK_STATE_UNLOCKED};
    // An award of 0 stars changes no total, but it makes the career check its packages again
    // against the events set by hand.
    mCareer->AwardStars(0, 0, false);
    EXPECT_FALSE(unlocks.IsCarUnlocked(Car("riocar"))) << "four stars";
    // Eighth place is worth nothing, so the lap objective alone supplies the fifth star.
    rio.events[3] = {8, false, true, eUNLOCK_STATE_UNLOCKED};
    EXPECT_EQ(StableCar("riocar"), nullptr);
    mCareer->AwardStars(0, 0, false);
    EXPECT_TRUE(unlocks.IsNewlyUnlock(Car("riocar"), eUNLOCKABLE_TYPE_CAR));
    ASSERT_NE(StableCar("riocar"), nullptr);
    // The top six bits, 26 to 31, say which profile slot owns the car: slot 2 is bit 26+2 = 28.
    EXPECT_EQ(StableCar("riocar")->FilterBits & 0xFC000000u, 1u << 28) << "slot 2's ownership bit";
    EXPECT_TRUE(unlocks.IsCarPartUnlocked(2, 3, 1));
    EXPECT_FALSE(unlocks.IsCarPartUnlocked(2, 1, 3)) << "part, tier, then level";
    EXPECT_TRUE(mCareer->GotRewardToReport()) << "a new car";
}

TEST_F(CareerUnlocks, GrandPrixPlacesAwardTheirPackageAndComeBackOnLoad)
{
    mCareer->mCareerInformation[1].grandPrix.bestObtainedRank = 2;
    // The saved text goes in after a line break and the tag "1:", which make it a command the
    // script can step to. The three characters are why saving starts at buffer + 3, and the rest
    // of the array is zero, so the text is terminated.
    char buffer[CareerSettings::kSizeOfSaveData + 64] = "\n1:";
    mCareer->SaveData(buffer + 3, buffer + sizeof buffer);

    // Loading into slot 4 instead of the slot that saved shows that the car goes to the profile
    // being loaded.
    CareerSettings& loaded = mProfiles.User(4).mCareerSettings;
    EXPECT_FALSE(loaded.mUnlockedAssets.IsCarUnlocked(Car("gpcar")));
    VeldScript script("save", buffer, 0);
    // The script has to be moved to its first command before LoadData can read the values from it.
    ASSERT_NE(script.GetNextCommand(), nullptr);
    loaded.LoadData(&script);
    EXPECT_TRUE(loaded.mUnlockedAssets.IsCarUnlocked(Car("gpcar"))) << "silver, second place";
    EXPECT_FALSE(loaded.mUnlockedAssets.IsNewlyUnlock(Car("gpcar"), eUNLOCKABLE_TYPE_CAR)) << "silently";
    ASSERT_NE(StableCar("gpcar"), nullptr);
    // Slot 4 owns bit 26+4 = 30.
    EXPECT_EQ(StableCar("gpcar")->FilterBits & 0xFC000000u, 1u << 30);

    // An empty slot and a name without a record are both passed over without an assertion, and
    // neither adds an unlock.
    const int count = loaded.mUnlockedAssets.mUnlockedAssetsCount;
    loaded.AwardGrandPrixRewardPackage(1, 1, false);  // no first-place package
    loaded.AwardGrandPrixRewardPackage(2, 1, false);  // names a package that is not there
    EXPECT_EQ(loaded.mUnlockedAssets.mUnlockedAssetsCount, count);
    ThrowingAsserts asserts;
    // A cup past the third and a place outside 1 to 3 are caller errors and assert, unlike the
    // missing packages above.
    EXPECT_THROW(loaded.AwardGrandPrixRewardPackage(3, 1, true), AssertionThrown);
    EXPECT_THROW(loaded.AwardGrandPrixRewardPackage(0, 0, true), AssertionThrown);
    EXPECT_THROW(loaded.AwardGrandPrixRewardPackage(0, 4, true), AssertionThrown);
}

TEST_F(CareerUnlocks, TheCheatGivesCashEveryPackageAndTheBonusCar)
{
    mCareer->UnlockEverythingCheat();
    // The result is exactly 10000000, although the career started with 10000.
    EXPECT_EQ(mCareer->CurrentCash, 10000000);
    const UnlockSystem& unlocks = mCareer->mUnlockedAssets;
    EXPECT_TRUE(unlocks.IsCarUnlocked(Car(CareerSettings::kCheatBonusCar)));
    EXPECT_TRUE(unlocks.IsStickerOrBrushUnlocked(Car("silversticker")));
    EXPECT_TRUE(unlocks.IsCarPartUnlocked(2, 3, 1));
    // The cheat unlocks packages whatever their cup or stars, but skips their
    // vehiclesToAddToCarStable lists; the bonus car is the one exception.
    EXPECT_FALSE(unlocks.IsCarUnlocked(Car("riocar")) || unlocks.IsCarUnlocked(Car("gpcar")))
        << "stable cars are left out";
    EXPECT_NE(StableCar(CareerSettings::kCheatBonusCar), nullptr);
    EXPECT_TRUE(StableCar("riocar") == nullptr && StableCar("gpcar") == nullptr) << "only the bonus car goes to the stable";
}

TEST(CareerSettings, TheRecordRoundTripsWithinItsBudget)
{
    auto saved = NewCareer();
    saved->SetNameHash("Career0");
    // Two tutorials are set and the drag one is left false, so a load that mixed up the flags
    // would show.
    saved->mPlayedElimTutorial = saved->mPlayedTAttackTutorial = true;
    saved->careerFlags = 0x40;
    saved->CurrentCash = 10000000;
    saved->mAwardedStars = 450;
    saved->mUnlockedCup = 3;
    // Each event and grand prix is given a place and both objectives, to make the text long when
    // it is measured against kSizeOfSaveData.
    for (CupCareerInformation& cup : saved->mCareerInformation) {
        cup.grandPrix = {3, true, true, eUNLOCK_STATE_LOCKED};
        for (CityCareerInformation& city : cup.cities) {
            city.visitedOnce = true;
            for (EventCareerInformation& event : city.events) event = {8, true, true, eUNLOCK_STATE_LOCKED};
        }
    }
    // One event in the last place of the arrays differs from the rest, which a load that stopped
    // early or slipped by an index would miss.
    saved->mCareerInformation[2].cities[4].events[7].bestObtainedRank = 1;
    saved->mStats.IncStat(eCAREER_STATS_EVT_PLAYED, 321);

    // The 64 extra bytes let a record slightly over budget be caught by the size check below
    // instead of by the end of the buffer.
    std::string buffer(CareerSettings::kSizeOfSaveData + 64, '\0');
    char* body = buffer.data() + 12;
    char* end = saved->SaveData(body, buffer.data() + buffer.size());
    EXPECT_LE(end - body, static_cast<long>(CareerSettings::kSizeOfSaveData));
    // The saved text is copied into a new string before the buffer is replaced; body and end must
    // not be used after this.
    buffer = "\n1:" + std::string(body, end);

    auto loaded = std::make_unique<CareerSettings>();
    VeldScript script("save", buffer.data(), 0);
    ASSERT_NE(script.GetNextCommand(), nullptr);
    loaded->LoadData(&script);
    EXPECT_TRUE(loaded->mPlayedElimTutorial && loaded->mPlayedTAttackTutorial && !loaded->mPlayedDragTutorial);
    EXPECT_EQ(loaded->careerFlags, 0x40u);
    EXPECT_EQ(loaded->CurrentCash, 10000000);
    EXPECT_EQ(loaded->mAwardedStars, 450u);
    EXPECT_EQ(loaded->mUnlockedCup, 3);
    EXPECT_EQ(loaded->mCareerInformation[1].grandPrix.bestObtainedRank, 3);
    EXPECT_EQ(loaded->mCareerInformation[2].cities[4].events[7].bestObtainedRank, 1);
    EXPECT_TRUE(loaded->mCareerInformation[0].cities[3].events[2].obtainedBestLapTimeObjective);
    EXPECT_EQ(loaded->mStats.GetStat(eCAREER_STATS_EVT_PLAYED), 321u);
}

// Ranks the game cannot have written count as no result, so they are worth no stars.
TEST(CareerSettings, LoadedRanksOutOfRangeCountAsNoResult)
{
    auto saved = NewCareer();
    saved->mCareerInformation[0].cities[0].visitedOnce = true;
    EventCareerInformation* events = saved->mCareerInformation[0].cities[0].events;
    // Valid places are 1 to 8, and 8 doubles as no result. So -100, 0, 9, -1 and 127 all load as
    // 8, while 1, 3 and 8 come back unchanged.
    const signed char ranks[] = {-100, 0, 9, 1, 8, 3, -1, 127};
    for (int i = 0; i < 8; ++i) events[i].bestObtainedRank = ranks[i];
    // A grand prix marks no result with 0 instead of 8: 9 and -3 both load as 0, and 2 is kept.
    saved->mCareerInformation[0].grandPrix.bestObtainedRank = 9;
    saved->mCareerInformation[1].grandPrix.bestObtainedRank = -3;
    saved->mCareerInformation[2].grandPrix.bestObtainedRank = 2;
    // Loading also limits these two: the negative cash becomes 0 and the cup comes back as 3, the
    // last one.
    saved->CurrentCash = -5;
    saved->mUnlockedCup = 200;
    char buffer[CareerSettings::kSizeOfSaveData + 64] = "\n1:";
    saved->SaveData(buffer + 3, buffer + sizeof buffer);

    auto loaded = std::make_unique<CareerSettings>();
    VeldScript script("save", buffer, 0);
    ASSERT_NE(script.GetNextCommand(), nullptr);
    loaded->LoadData(&script);
    const signed char expected[] = {8, 8, 8, 1, 8, 3, 8, 8};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(loaded->mCareerInformation[0].cities[0].events[i].bestObtainedRank, expected[i]) << ranks[i];
    // First place gives 3 and third gives 1. Had the 0 or negative places been kept, they might
    // have been taken for good results.
    EXPECT_EQ(loaded->GetNumberOfStars("bronze", "rio"), 4u) << "only the first and third places";
    EXPECT_EQ(loaded->mCareerInformation[0].grandPrix.bestObtainedRank, 0);
    EXPECT_EQ(loaded->mCareerInformation[1].grandPrix.bestObtainedRank, 0);
    EXPECT_EQ(loaded->mCareerInformation[2].grandPrix.bestObtainedRank, 2);
    EXPECT_EQ(loaded->CurrentCash, 0);
    EXPECT_EQ(loaded->mUnlockedCup, 3);
}

}  // namespace
