// The "Career" object's notices: the events, cars, car parts, stickers and
// brushes the player has newly unlocked, and the ranking.
//
// A new car whose record the stable lacks (a saved career from another
// disc) is reported and left out of the list.
#include <cstdio>

#include "database/CareerSettings.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "fyt/value/FytValue.h"
#include "host/os/OSReport.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "menus/cmdtranslators/CareerShared.h"

using CareerCmds::Career;
using CareerCmds::Member;
using CareerCmds::NoAnswer;

namespace {

// Builds the script objects that tell the menus what a player's career has newly unlocked, plus
// the current ranking. Each method looks up the career first and answers undefined without one.
// Cars, car parts and stickers share one path: a walk over the unlock entries of a kind picks the
// new ones, a callback turns each into an object, and the list builder numbers and counts them.
// Events are found by scanning the cup, city and event grid instead. Nothing here clears a "new"
// mark, so a repeated call lists the same entries until they are changed elsewhere.
constexpr int kCareerTopRanking = 9;

// Each new entry of the kind, in walk order: the walk starts at the first
// entry of the kind and ends when it comes round to it.
template <class Visit> void ForEachNew(const UnlockSystem& unlocks, unsigned int typeMask, Visit visit)
{
    // A null start asks for the first entry of the kind. When the kind has no entries this is null
    // too, and the loop never runs.
    const UnlockSystem::Unlockable* first = unlocks.GetNextUnlockable(nullptr, typeMask);
    const UnlockSystem::Unlockable* entry = first;
    while (entry != nullptr) {
        if (entry->IsNew) visit(*entry);
        entry = unlocks.GetNextUnlockable(entry, typeMask);
        // The test stands after the visit and the step. As a loop condition it would stop before
        // the first entry was visited, since entry starts out equal to first. A kind with one
        // entry that leads back to itself is visited once.
        if (entry == first) break;
    }
}

// The list of the new entries of a kind: members "<prefix>_<i>" made by
// `make`, then the count.
template <class Make>
FytValue* NewUnlocksList(int player, unsigned int typeMask, const char* prefix, const char* countMember, Make make)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    FytValue* result = FytExtObject::CreateNewFytObject();
    int count = 0;
    ForEachNew(career->mUnlockedAssets, typeMask, [&](const UnlockSystem::Unlockable& entry) {
        FytValue* item = make(entry);
        // Leaving before count++ keeps the numbering free of gaps. If the second of three new cars
        // yields null, the list holds Car_0 and Car_1 and the count is 2.
        if (item == nullptr) return;
        char name[32];
        std::snprintf(name, sizeof(name), "%s_%i", prefix, count++);
        Member(result, name, item);
    });
    // Set even when nothing is new, so a script can tell an empty list (count 0) from a missing
    // career (undefined).
    Member(result, countMember, count);
    return result;
}

}  // namespace

// Turns an unlock type into the small part index the scripts use, with -1 for a type outside the
// five. The numbers agree with those of MapCarSlotIDToUnlockableCarPart, so a change to one
// affects how the other lines up.
int CareerCmdTranslator::GetFEFriendlyCarPartID(unsigned int type)
{
    switch (type) {
    case eUNLOCKABLE_TYPE_CARPART_WHEELS: return 0;
    case eUNLOCKABLE_TYPE_CARPART_BODYKIT: return 1;
    case eUNLOCKABLE_TYPE_CARPART_HOODS: return 2;
    case eUNLOCKABLE_TYPE_CARPART_ROOF_SCOOPS: return 3;
    case eUNLOCKABLE_TYPE_CARPART_SPOILERS: return 4;
    default: return -1;
    }
}

FytValue* CareerCmdTranslator::GetNewlyUnlockedEvents(int player)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    FytValue* result = CreateNewFytObject();
    int count = 0;
    for (int cup = 0; cup < MAX_CUPS; ++cup) {
        for (int city = 0; city < MAX_CITIES; ++city) {
            for (int event = 0; event < MAX_EVENTS; ++event) {
                // One count runs across the whole grid. If only cup 0, city 1, event 2 and cup 1,
                // city 0, event 0 are new, they become Evt_0 and Evt_1, and numEvents is 2.
                if (career->mCareerInformation[cup].cities[city].events[event].unlockState != eUNLOCK_STATE_NEWLY_UNLOCKED)
                    continue;
                FytValue* entry = CreateNewFytObject(3);
                Member(entry, "cup", cup);
                Member(entry, "city", city);
                Member(entry, "event", event);
                char name[24];
                std::snprintf(name, sizeof(name), "Evt_%i", count++);
                Member(result, name, entry);
            }
        }
    }
    Member(result, "numEvents", count);
    return result;
}

FytValue* CareerCmdTranslator::GetRankingInfo(int player)
{
    CareerSettings* career = Career(player);
    if (career == nullptr) return NoAnswer();
    const int ranking = career->GetCurrentRanking();
    FytValue* result = CreateNewFytObject(2);
    Member(result, "ranking", ranking);
    Member(result, "lastReportedRanking", static_cast<int>(career->mLastReportedRanking));
    // The member changes its type at the top: rankings below 9 give the value from
    // GetNextRankLevel, while 9 and above give the text "-". A script has to accept both.
    if (ranking < kCareerTopRanking)
        Member(result, "nextRankAtLevel", career->GetNextRankLevel());
    else
        Member(result, "nextRankAtLevel", "-");
    return result;
}

FytValue* CareerCmdTranslator::GetListOfNewlyUnlockedCars(int player)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    return NewUnlocksList(player, eUNLOCKABLE_TYPE_CAR, "Car", "numCars", [stable](const UnlockSystem::Unlockable& car) {
        // The unlock id is tried as a car hash first and as a record handle second. With no stable
        // both lookups are skipped and the car is left out.
        FECarRecord* record = stable != nullptr ? stable->GetCarRecordByHash(car.Id, FECarRecord::kNoFilter) : nullptr;
        if (record == nullptr && stable != nullptr) record = stable->GetCarRecordByHandle(car.Id);
        if (record == nullptr) {
            OSReport("CareerCmdTranslator: \"record\": no car of the stable for the unlocked car 0x%08x; left out\n", car.Id);
            // The cast gives both returns of the lambda the type FytValue*, which its deduced
            // return type requires.
            return static_cast<FytValue*>(nullptr);
        }
        FytValue* item = CreateNewFytObject(8);
        Member(item, "unlockID", car.Id);
        Member(item, "name", record->GetDebugName());
        Member(item, "fehash", record->GetFECarHash());
        Member(item, "handle", record->Handle);
        Member(item, "brandName", record->GetManufacturerName());
        Member(item, "carTier", record->GetTier());
        Member(item, "filter", record->FilterBits);
        Member(item, "price", record->GetCost());
        return item;
    });
}

FytValue* CareerCmdTranslator::GetListOfNewlyUnlockedCarParts(int player)
{
    return NewUnlocksList(player, eUNLOCKABLE_TYPE_CARPART, "CarPart", "numCarParts", [](const UnlockSystem::Unlockable& part) {
        FytValue* item = CreateNewFytObject(3);
        Member(item, "unlockID", part.Id);
        Member(item, "type", GetFEFriendlyCarPartID(part.type));
        Member(item, "tier", part.extraData);
        return item;
    });
}

FytValue* CareerCmdTranslator::GetListOfNewlyUnlockedStickersAndBrushes(int player)
{
    return NewUnlocksList(player, eUNLOCKABLE_TYPE_STICKER_BRUSH, "Asset", "numAssets", [](const UnlockSystem::Unlockable& asset) {
        FytValue* item = CreateNewFytObject(1);
        Member(item, "unlockID", asset.Id);
        return item;
    });
}
