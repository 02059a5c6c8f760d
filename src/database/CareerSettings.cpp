// The career: cash, stars and what they unlock, and its saved record.
#include "database/CareerSettings.h"

#include <cstring>

#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/script/VeldScript.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"

// Keeps a player's career results and derives the unlocks from them. AwardStars is the centre: it
// adds stars, raises the cup, then opens the race bins and reward packages whose terms are now
// met. The saved record holds results but no unlocks, so LoadData, like Reset, ends with a silent
// award of zero stars to work them out again. Cup and city names become indices by their place in
// the tables, and an unknown name gives an index past the end that the Get...Information methods
// turn into null.
const char gCupStrings[MAX_CUPS][32] = {"bronze", "silver", "gold"};

// An unknown or null name gives MAX_CUPS + 1, which is above even MAX_CUPS, the highest value
// mUnlockedCup takes. A bin or package with such a cup therefore compares as not yet reached.
unsigned int GetCupIndex(const char* name)
{
    for (unsigned int i = 0; name != nullptr && i < MAX_CUPS; ++i) {
        if (std::strcmp(name, gCupStrings[i]) == 0) return i;
    }
    return MAX_CUPS + 1;
}

// The result for an unknown city can go straight to GetCityInformation, which answers null for it.
unsigned int GetCityIndex(const char* name)
{
    for (unsigned int i = 0; name != nullptr && i < MAX_CITIES; ++i) {
        if (std::strcmp(name, gCityInfo[i].cityName) == 0) return i;
    }
    return MAX_CITIES + 1;
}

const char* GetCityString(unsigned int index)
{
    if (index >= MAX_CITIES) {
        bAssertMsg(false, "cityIndex < MAX_CITIES");
        return "";
    }
    return gCityInfo[index].cityName;
}

void CareerSettings::Reset()
{
    careerFlags = 0;
    CurrentCash = kStartingCash;
    mAwardedStars = 0;
    mUnlockedCup = 0;
    mCupNewlyUnlocked = false;
    mLastReportedRanking = 0;
    mPlayedCircuitTutorial = mPlayedDragTutorial = mPlayedDriftTutorial = false;
    mPlayedElimTutorial = mPlayedSpeedTutorial = mPlayedTAttackTutorial = false;
    // Everything to 0 (so a grand prix has no rank), then the city events to "not placed".
    for (CupCareerInformation& cup : mCareerInformation) {
        // Rank 0 means no result for a grand prix only. In a city event it would be worth four
        // stars in GetEventStars.
        cup.grandPrix = EventCareerInformation{0, false, false, eUNLOCK_STATE_LOCKED};
        for (CityCareerInformation& city : cup.cities) {
            city.visitedOnce = false;
            city.unlockState = eUNLOCK_STATE_LOCKED;
            city.starRequirement = 0;
            for (EventCareerInformation& event : city.events) event = EventCareerInformation{};
        }
    }
    mStats.Reset();
    mUnlockedAssets.ResetUnlocks();
    // Awards nothing, but runs the unlock passes so that whatever needs no stars in cup 0 is open
    // from the start. It has to follow the clearing above, since those passes read the star total,
    // the event records and the unlock list.
    AwardStars(0, 0, true);
}

void CareerSettings::IncrementCash(int delta)
{
    // The sum is made in 64 bits so that it can't overflow before it is limited to 0 to
    // 0x7fffffff. With 100 in hand, a delta of -250 leaves 0.
    const long long cash = static_cast<long long>(CurrentCash) + delta;
    CurrentCash = cash < 0 ? 0 : (cash > 0x7fffffff ? 0x7fffffff : static_cast<int>(cash));
    // The statistic counts income only: spending does not lower it, and it grows by the full delta
    // even when the cash was cut at the limit.
    if (delta > 0) mStats.IncStat(eCAREER_STATS_TOTALCASH, static_cast<unsigned int>(delta));
}

CupCareerInformation* CareerSettings::GetCupInformation(unsigned int cup)
{
    return cup < MAX_CUPS ? &mCareerInformation[cup] : nullptr;
}

CityCareerInformation* CareerSettings::GetCityInformation(unsigned int cup, unsigned int city)
{
    return cup < MAX_CUPS && city < MAX_CITIES ? &mCareerInformation[cup].cities[city] : nullptr;
}

// A bad cup or city already comes back as null from GetCityInformation, so only the event index is
// tested here.
EventCareerInformation* CareerSettings::GetEventInformation(unsigned int cup, unsigned int city, unsigned int event)
{
    CityCareerInformation* info = GetCityInformation(cup, city);
    return info != nullptr && event < MAX_EVENTS ? &info->events[event] : nullptr;
}

unsigned int CareerSettings::GetEventStars(const EventCareerInformation& event)
{
    const int rank = event.bestObtainedRank;
    // First place gives 3 stars, second 2, third 1 and the rest none. Second place with both side
    // objectives makes 4.
    unsigned int stars = rank <= 3 ? static_cast<unsigned int>(4 - rank) : 0;
    if (event.obtainedStylePointSideObjective) ++stars;
    if (event.obtainedBestLapTimeObjective) ++stars;
    return stars;
}

namespace {
unsigned int CityStars(const CityCareerInformation& city)
{
    // Results in a city not marked as visited count for nothing, whatever its event records hold.
    if (!city.visitedOnce) return 0;
    unsigned int stars = 0;
    for (const EventCareerInformation& event : city.events) stars += CareerSettings::GetEventStars(event);
    return stars;
}
}  // namespace

unsigned int CareerSettings::GetNumberOfStars(const char* cupName, const char* cityName)
{
    // Without a cup the answer is the running total kept by AwardStars. With a cup it is summed
    // anew from the event records, and grand prix results are not part of that sum.
    if (cupName == nullptr || cupName[0] == '\0') return mAwardedStars;
    const unsigned int cup = GetCupIndex(cupName);
    // Null asks for the whole cup. An empty city name is not the same: it is looked up like any
    // other name.
    if (cityName != nullptr) {
        const CityCareerInformation* city = GetCityInformation(cup, GetCityIndex(cityName));
        return city != nullptr ? CityStars(*city) : 0;
    }
    const CupCareerInformation* info = GetCupInformation(cup);
    if (info == nullptr) return 0;
    unsigned int stars = 0;
    for (const CityCareerInformation& city : info->cities) stars += CityStars(city);
    return stars;
}

void CareerSettings::AwardStars(unsigned char stars, unsigned char cup, bool silent)
{
    // The cup only rises; a call for a lower cup leaves mUnlockedCup and its flag alone. The flag
    // is set on a rise even when the award is silent.
    if (cup > mUnlockedCup) {
        mUnlockedCup = cup < MAX_CUPS ? cup : MAX_CUPS;
        mCupNewlyUnlocked = true;
    }
    // Added before the two passes below, which compare requirements with the new total. Both
    // passes use the cup given by the caller, not mUnlockedCup.
    mAwardedStars += stars;
    if (GRaceDatabase::Exists()) UnlockBinsWithin(cup, silent);
    AwardEarnedPackages(cup, silent);
}

namespace {
// Turns a key without text into an empty string, so callers can test the first character without a
// null check.
const char* Name(const Attrib::StringKey& key) { return key.GetString() != nullptr ? key.GetString() : ""; }

Attrib::Class* RewardPackages()
{
    return Attrib::Database::sThis != nullptr
               ? Attrib::Database::sThis->GetClass(Attrib::Gen::rewardpackages::ClassKey())
               : nullptr;
}
}  // namespace

// Goes through the whole package list on each call, as one award can satisfy several packages at
// once.
void CareerSettings::AwardEarnedPackages(unsigned char cup, bool silent)
{
    Attrib::Class* packages = RewardPackages();
    if (packages == nullptr) return;
    for (unsigned int key = packages->GetFirstCollection(); key != 0; key = packages->GetNextCollection(key)) {
        const Attrib::Gen::rewardpackages package(packages->GetCollection(key), 0);
        if (GetCupIndex(Name(package.cupRequirement())) > cup) continue;
        const char* starsCup = Name(package.starsCup());
        const char* starsCity = Name(package.starsCity());
        // The requirement has three scopes: no cup named compares the career total, a cup alone
        // the stars of that cup, and a cup with a city the stars of that city. An empty city is
        // passed as null to get the cup's sum.
        const unsigned int stars =
            starsCup[0] == '\0' ? mAwardedStars : GetNumberOfStars(starsCup, starsCity[0] != '\0' ? starsCity : nullptr);
        // Nothing records that a package was handed out, so one whose terms are still met is
        // awarded again on later calls. The unlock and stable calls must therefore cope with
        // repeats.
        if (stars >= package.starsRequirement()) AwardRewardPackage(key, silent, false);
    }
}

void CareerSettings::GiveCar(unsigned int carKey, bool silent)
{
    mUnlockedAssets.UnlockCar(carKey, silent);
    FEPlayerCarDB* stable = GetGlobalCarStable();
    // The unlock above stands by itself; the car joins the stable only when there is a stable and
    // an owning profile, whose ownership bit marks whose car it is.
    if (stable != nullptr && mpOwningProfile != nullptr)
        stable->AwardRivalCar(carKey, mpOwningProfile->GetCarOwnershipBit());
}

void CareerSettings::AwardRewardPackage(unsigned int packageKey, bool silent, bool skipCarStable)
{
    Attrib::Collection* collection = Attrib::FindCollection(Attrib::Gen::rewardpackages::ClassKey(), packageKey);
    if (collection == nullptr) return;
    const Attrib::Gen::rewardpackages package(collection, 0);
    // Cars in this list are only unlocked for the car lot. Those in the next list are unlocked and
    // also put into the player's stable.
    for (unsigned int i = 0; i < package.Num_vehiclesToUnlockInCarLot(); ++i) {
        const char* car = Name(package.vehiclesToUnlockInCarLot(i));
        if (car[0] != '\0') mUnlockedAssets.UnlockCar(bStringHashUpper(car), silent);
    }
    // With skipCarStable the whole list is passed over, so its cars are not even unlocked here.
    for (unsigned int i = 0; !skipCarStable && i < package.Num_vehiclesToAddToCarStable(); ++i) {
        const char* car = Name(package.vehiclesToAddToCarStable(i));
        if (car[0] != '\0') GiveCar(bStringHashUpper(car), silent);
    }
    for (unsigned int i = 0; i < package.Num_carPartsToUnlock(); ++i) {
        const CarPartUnlockRecord& part = package.carPartsToUnlock(i);
        mUnlockedAssets.UnlockCarPart(part.mPart, part.mTier, static_cast<unsigned char>(part.mLevel), silent);
    }
    for (unsigned int i = 0; i < package.Num_stickersOrBrushToUnlock(); ++i) {
        const char* sticker = Name(package.stickersOrBrushToUnlock(i));
        if (sticker[0] != '\0') mUnlockedAssets.UnlockStickerOrBrush(bStringHashUpper(sticker), silent);
    }
}

void CareerSettings::AwardGrandPrixRewardPackage(unsigned int cup, int rank, bool silent)
{
    if (cup >= MAX_CUPS) {
        bAssertMsg(false, "cupIdx < MAX_CUPS");
        return;
    }
    // Only the first three places have a package. Callers filter the rank beforehand, as LoadData
    // does, because any other value trips the assertion.
    if (rank < 1 || rank > 3) {
        bAssertMsg(false, "rank > 0 && rank < 4");
        return;
    }
    Attrib::Collection* collection =
        Attrib::FindCollection(Attrib::Gen::frontend::ClassKey(), Attrib::StringToKey("grandprix"));
    if (collection == nullptr) return;
    const Attrib::Gen::frontend frontend(collection, 0);
    const GrandPrixInformation& info =
        cup == 0 ? frontend.bronzeCup() : (cup == 1 ? frontend.silverCup() : frontend.goldCup());
    const Attrib::StringKey& package =
        rank == 1 ? info.mRewardPackagePosition1 : (rank == 2 ? info.mRewardPackagePosition2 : info.mRewardPackagePosition3);
    const char* name = Name(package);
    // Packages are found by attribute key, so the name goes through StringToKey and not
    // bStringHashUpper, which makes the keys for cars and stickers. An empty name means that this
    // place has no package.
    if (name[0] != '\0') AwardRewardPackage(Attrib::StringToKey(name), silent, false);
}

void CareerSettings::UnlockEverythingCheat()
{
    CurrentCash = kCheatCash;
    if (Attrib::Class* packages = RewardPackages()) {
        // Packages are awarded whatever their cup or star terms. Stable cars are left out, so the
        // bonus car below is the only one this cheat gives. Stars, cup and bins stay as they were.
        for (unsigned int key = packages->GetFirstCollection(); key != 0; key = packages->GetNextCollection(key))
            AwardRewardPackage(key, true, true);
    }
    GiveCar(bStringHashUpper(kCheatBonusCar), true);
}

// Does two jobs for each bin: it updates the star requirement shown for the city, then opens the
// bin if the stars and cup suffice. The first comes before the skip, so cities that are still
// locked get their figure too.
void CareerSettings::UnlockBinsWithin(unsigned char cup, bool silent)
{
    GRaceDatabase& db = GRaceDatabase::Get();
    // A bin's key in the unlock system is its position in the database's list.
    for (unsigned int b = 0; b < db.GetBinCount(); ++b) {
        GRaceBin* bin = db.GetBin(b);
        bAssertMsg(bin != nullptr, "pBin");
        const unsigned int cupIndex = GetCupIndex(bin->GetCup());
        CityCareerInformation* city = GetCityInformation(cupIndex, GetCityIndex(bin->GetCity()));
        // A stored 0 stands for "none yet" in the test below, so bins asking 12, 8 and 10 leave
        // the city at 8.
        const int required = bin->GetGameplayObj().StarRequirement();
        // The city shows the smallest requirement of its bins.
        if (city != nullptr && (city->starRequirement == 0 || city->starRequirement > required))
            city->starRequirement = required;
        // The star total is unsigned and the requirement signed; widening keeps a negative
        // requirement from turning into a huge one.
        if (mUnlockedAssets.IsBinUnlocked(b) || static_cast<long long>(mAwardedStars) < required || cupIndex > cup)
            continue;
        mUnlockedAssets.UnlockBin(b, silent);
        for (unsigned int r = 0; r < bin->GetWorldRaceCount(); ++r) {
            const unsigned int raceHash = bin->GetWorldRaceHash(r);
            // A world race the database lacks has no hash: nothing to unlock.
            if (raceHash == 0) continue;
            mUnlockedAssets.UnlockRace(raceHash, silent);
            GRaceParameters* params = db.GetRaceFromHash(raceHash);
            bAssertMsg(params != nullptr, "params");
            if (city == nullptr) continue;
            const int event = params->GetCareerEventIndex();
            // The index goes straight into the city's event array below, so it must be in range.
            bAssertMsg(event >= 0 && event < MAX_EVENTS, "(evtIdx >= 0) && (evtIdx < MAX_EVENTS)");
            // A silent award opens the city and event without marking them as new, which keeps
            // unlocks rebuilt on load from being reported. Otherwise only a locked city turns
            // newly unlocked, so one that is already open is not announced again.
            if (silent) {
                city->unlockState = eUNLOCK_STATE_UNLOCKED;
                city->events[event].unlockState = eUNLOCK_STATE_UNLOCKED;
            } else if (city->unlockState == eUNLOCK_STATE_LOCKED) {
                city->unlockState = eUNLOCK_STATE_NEWLY_UNLOCKED;
            }
        }
    }
}

unsigned int CareerSettings::GetNextRankLevel() const
{
    if (mAwardedStars >= kMaxRankStars) return 0;
    // Gives the next multiple strictly above the total: if a rank took 10 stars, both 20 and 29
    // would give 30.
    return (mAwardedStars / kStarsPerRank + 1) * kStarsPerRank;
}

bool CareerSettings::GotRewardToReport() const
{
    if (mCupNewlyUnlocked) return true;
    for (const CupCareerInformation& cup : mCareerInformation) {
        for (const CityCareerInformation& city : cup.cities) {
            if (city.unlockState == eUNLOCK_STATE_NEWLY_UNLOCKED) return true;
            for (const EventCareerInformation& event : city.events) {
                if (event.unlockState == eUNLOCK_STATE_NEWLY_UNLOCKED) return true;
            }
        }
    }
    // The ranking is compared with the last one reported, so a change in either direction counts.
    if (GetCurrentRanking() != mLastReportedRanking) return true;
    // The types are bit flags, so one mask tests all three. New entries of other types, such as
    // bins and races, don't count here; the city states above speak for those.
    const unsigned int kinds = eUNLOCKABLE_TYPE_CAR | eUNLOCKABLE_TYPE_CARPART | eUNLOCKABLE_TYPE_STICKER_BRUSH;
    for (int i = 0; i < mUnlockedAssets.mUnlockedAssetsCount; ++i) {
        const UnlockSystem::Unlockable& entry = mUnlockedAssets.mUnlockedAssets[i];
        if (entry.IsNew && (entry.type & kinds) != 0) return true;
    }
    return false;
}

namespace {
// LoadEvent reads these three values in the same order. The unlock state is not written, because
// it is worked out again after loading.
char* SaveEvent(const EventCareerInformation& event, char* buffer, char* end)
{
    buffer = IMemcardSavable::WriteIntToBuffer(event.bestObtainedRank, buffer, end);
    buffer = IMemcardSavable::WriteBoolToBuffer(event.obtainedStylePointSideObjective, buffer, end);
    return IMemcardSavable::WriteBoolToBuffer(event.obtainedBestLapTimeObjective, buffer, end);
}

// Returns false when the saved arguments run out and leaves the field as it was, so a short record
// keeps the earlier values from there on.
bool LoadBool(VeldScript* script, bool& field)
{
    if (!script->IsAnotherArgument()) return false;
    field = script->GetNextArgumentInt() != 0;
    return true;
}

template <typename T>
bool LoadInt(VeldScript* script, T& field)
{
    if (!script->IsAnotherArgument()) return false;
    field = static_cast<T>(script->GetNextArgumentInt());
    return true;
}
}  // namespace

char* CareerSettings::SaveData(char* buffer, char* end)
{
    // The values carry no names, so their order is the format: any change here must be matched in
    // LoadData, and shifts every later value of existing saves.
    for (const bool flag : {mPlayedCircuitTutorial, mPlayedDragTutorial, mPlayedDriftTutorial, mPlayedElimTutorial,
                            mPlayedSpeedTutorial, mPlayedTAttackTutorial})
        buffer = WriteBoolToBuffer(flag, buffer, end);
    buffer = WriteIntToBuffer(static_cast<int>(careerFlags), buffer, end);
    buffer = WriteIntToBuffer(CurrentCash, buffer, end);
    buffer = WriteIntToBuffer(static_cast<int>(mAwardedStars), buffer, end);
    buffer = WriteIntToBuffer(mUnlockedCup, buffer, end);
    for (const CupCareerInformation& cup : mCareerInformation) {
        buffer = SaveEvent(cup.grandPrix, buffer, end);
        for (const CityCareerInformation& city : cup.cities) {
            buffer = WriteBoolToBuffer(city.visitedOnce, buffer, end);
            for (const EventCareerInformation& event : city.events) buffer = SaveEvent(event, buffer, end);
        }
    }
    return mStats.SaveData(buffer, end);
}

bool CareerSettings::LoadEvent(VeldScript* script, EventCareerInformation& event, bool grandPrix)
{
    if (!script->IsAnotherArgument()) return false;
    // A rank the game cannot have written would be worth stars it never
    // earned: it counts as no result.
    const int rank = script->GetNextArgumentInt();
    const int lowest = grandPrix ? 0 : 1;
    // A grand prix takes 0 to 8 and a city event 1 to 8. A bad rank is replaced by the "no result"
    // value, 0 or 8, and reading goes on, so the values after it stay in step.
    if (rank < lowest || rank > 8) {
        bReleasePrintf("CareerSettings: rank %d out of range in the saved career; no result kept\n", rank);
        event.bestObtainedRank = static_cast<signed char>(grandPrix ? 0 : 8);
    } else {
        event.bestObtainedRank = static_cast<signed char>(rank);
    }
    return LoadBool(script, event.obtainedStylePointSideObjective) &&
           LoadBool(script, event.obtainedBestLapTimeObjective);
}

void CareerSettings::LoadData(VeldScript* script)
{
    // Turns false at the first missing value. The && chains then skip every later read, leaving
    // those fields untouched.
    bool complete = true;
    for (bool* flag : {&mPlayedCircuitTutorial, &mPlayedDragTutorial, &mPlayedDriftTutorial, &mPlayedElimTutorial,
                       &mPlayedSpeedTutorial, &mPlayedTAttackTutorial})
        complete = complete && LoadBool(script, *flag);
    // Read as an int so that the limits below see the full number; cast to a byte first, 256 would
    // pass as cup 0. It starts from the current cup, which is kept if the value is missing.
    int cup = mUnlockedCup;
    complete = complete && LoadInt(script, careerFlags) && LoadInt(script, CurrentCash) &&
               LoadInt(script, mAwardedStars) && LoadInt(script, cup);
    // Cash is never below 0, and no cup lies past the last.
    if (CurrentCash < 0) CurrentCash = 0;
    mUnlockedCup = static_cast<unsigned char>(cup < 0 ? 0 : (cup > MAX_CUPS ? MAX_CUPS : cup));
    for (CupCareerInformation& cup : mCareerInformation) {
        complete = complete && LoadEvent(script, cup.grandPrix, true);
        for (CityCareerInformation& city : cup.cities) {
            complete = complete && LoadBool(script, city.visitedOnce);
            for (EventCareerInformation& event : city.events) complete = complete && LoadEvent(script, event, false);
        }
    }
    // The statistics follow the events in the record, so they are read only when everything before
    // them was there.
    if (complete) mStats.LoadData(script);
    // Opens bins and packages from the loaded results. The stars are already in the total, hence
    // 0, and since the cup equals mUnlockedCup, no new cup is flagged. It must come after the
    // limits above.
    AwardStars(0, mUnlockedCup, true);
    for (unsigned int cup = 0; cup < MAX_CUPS; ++cup) {
        const int rank = mCareerInformation[cup].grandPrix.bestObtainedRank;
        // AwardStars does not look at grand prix ranks, so their packages are given here. Rank 0
        // (no result) and 4 to 8 earn none.
        if (rank >= 1 && rank <= 3) AwardGrandPrixRewardPackage(cup, rank, true);
    }
}
