// The "Game" object's car methods over the global profile's car stable: the
// player's car, preset cars, ratings, cycling through the table and the list
// of the cars a screen shows.
#include "menus/cmdtranslators/GameCmdTranslator.h"

#include <cstdio>

#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "cars/PresetCar.h"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/UserProfile.h"
#include "database/carstable/FECarRecord.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManager.h"
#include "fyt/value/FytValue.h"
#include "fyt/value/QxString.h"
#include "host/os/OSReport.h"

namespace {

using GameCmds = GameCmdTranslator;



// Answers the menus' questions about cars from the global car stable. The script handlers read
// their arguments, stop if one failed, and go on to a lookup by handle, to CycleCar or to
// GetCarList. Cycling and listing share one test of whether a slot holds a car of the filter; the
// list also leaves out cars still to be unlocked and adds unlock details. A player's choice of car
// is not held here: it is a handle in the data layer, looked up in the stable again when asked
// for.
const char* GameText(const char* text) { return text != nullptr ? text : ""; }

FECarRecord* GameCarByHandle(unsigned int handle)
{
    // Without a stable the answer is null; otherwise the lookup's own result is passed on, and
    // callers test it before use.
    FEPlayerCarDB* stable = GetGlobalCarStable();
    return stable != nullptr ? stable->GetCarRecordByHandle(handle) : nullptr;
}

// The table's slot `i` when it holds a car of the filter (0: any car).
const FECarRecord* GameQualifying(const FEPlayerCarDB& stable, int i, int filter)
{
    const FECarRecord& car = stable.CarTable[i];
    // Free slots go first, so that filter 0 means any car and not any slot.
    if (car.Handle == FECarRecord::kFreeHandle) return nullptr;
    return filter == 0 || car.MatchesFilter(filter) ? &car : nullptr;
}

// A car the list shows only once some profile has unlocked it.
bool GameHiddenUntilUnlocked(const FECarRecord& car)
{
    if ((car.FilterBits & GameCmds::kUnlockToList) == 0 || car.CarIsUnlockedByDefault) return false;
    const FEManager* fe = FEManager::mInstance;
    // With no front end to ask, the car counts as still locked and stays hidden.
    return fe == nullptr ||
           !fe->GetUnlockCarInfo(FEManager::kAllProfiles, bStringHashUpper(GameText(car.GetDebugName()))).bIsUnlock;
}

// How a locked car is unlocked: its front-end entry's reward package tells.
void GameAddHowToUnlock(FytValue* entry, const FECarRecord& car)
{
    unsigned int frontEndKey = car.GetFEKey();
    if ((car.FilterBits & FECarRecord::kPresetShown) != 0) {
        // A shown preset is described under its own name, not under its record's front-end key.
        // Its stable handle doubles as the preset's lookup hash, which sMethod_GetPresetCarByName
        // relies on too. An unknown preset leaves key 0, and the validity test below decides what
        // becomes of it.
        const PresetCar* preset = FindFEPresetCar(car.Handle);
        frontEndKey = preset != nullptr ? Attrib::StringToLowerCaseKey(preset->PresetName) : 0;
    }
    const Attrib::Gen::frontend attribCar(frontEndKey, 0);
    if (!attribCar.IsValid()) {
        OSReport("GameCmdTranslator: attribCar.IsValid()\n");
        return;
    }
    const Attrib::Gen::rewardpackages attribReward(attribCar.UnlockPackage().GetCollectionKey(), 0);
    if (!attribReward.IsValid()) {
        OSReport("GameCmdTranslator: attribReward.IsValid()\n");
        return;
    }
    // Written only once both the front-end entry and its reward package proved valid, so an entry
    // has both of these members or neither.
    GameCmds::AddReturnParam(entry, "howToUnlock", GameText(attribReward.howToUnlock().GetString()));
    GameCmds::SetFytMember(entry, "starRequirement", static_cast<int>(attribReward.starsRequirement()));
}

// What an entry says depends on the car: career and quick-race custom cars get isUnlock as the
// integer 1, other cars get two booleans for the profile, and a locked one also gets the way to
// unlock it. With profile -1 or no front end those other cars get none of these members, so a
// script has to expect them to be absent.
void GameAddUnlockState(FytValue* entry, const FECarRecord& car, int profile, unsigned int feHash)
{
    if ((car.FilterBits & (FECarRecord::kCareer | FECarRecord::kQuickRaceCustom)) != 0) {
        GameCmds::SetFytMember(entry, "isUnlock", 1);
        return;
    }
    if (profile == -1 || FEManager::mInstance == nullptr) return;
    const UnlockInfo info = FEManager::mInstance->GetUnlockCarInfo(static_cast<unsigned int>(profile), feHash);
    GameCmds::SetFytMember(entry, "isUnlock", FytValueFactory::CreateBoolean(info.bIsUnlock));
    GameCmds::SetFytMember(entry, "isNewlyUnlock", FytValueFactory::CreateBoolean(info.bIsNewlyUnlock));
    if (!info.bIsUnlock) GameAddHowToUnlock(entry, car);
}

}  // namespace

// The index is only echoed to the script: callers that found the car by handle, and not by slot,
// pass -1.
FytValue* GameCmdTranslator::CarSummary(const FECarRecord& car, int index, bool withFEHash)
{
    FytValue* summary = CreateNewFytObject();
    SetFytMember(summary, "index", index);
    AddReturnParam(summary, "name", GameText(car.GetDebugName()));
    // Handles are unsigned but travel as signed script integers: 0x80000001 goes out as
    // -2147483647. The handlers cast the number back to unsigned, which restores the same bits.
    SetFytMember(summary, "handle", static_cast<int>(car.Handle));
    if (withFEHash) SetFytMember(summary, "fehash", static_cast<int>(car.GetFECarHash()));
    AddReturnParam(summary, "brandName", GameText(car.GetManufacturerName()));
    SetFytMember(summary, "carTier", car.GetTier());
    return summary;
}

// Searches from the neighbour of index to the end of the table, then wraps round from the other
// end. The starting slot is tried last, so a lone car of the filter finds itself. Going up from
// index 3, slots 4 to the last are tried, then 0 to 3. Index -1 going up simply starts at slot 0.
FytValue* GameCmdTranslator::CycleCar(int index, int direction, int filter)
{
    // Out-of-range arguments come from a script: reported, answered undefined.
    if (index < -1 || index >= kNumCarSlots) {
        ReportArgumentFault("Invalid idx %d", index);
        return GetUndefinedValue();
    }
    if (direction < -1 || direction > 1) {
        ReportArgumentFault("Invalid cycle %d", direction);
        return GetUndefinedValue();
    }
    const FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return GetUndefinedValue();
    // Must precede the search: a step of 0 would keep the loop on one slot forever if that slot
    // did not qualify.
    if (direction == 0) direction = 1;
    int found = -1;
    for (int i = index + direction; found < 0 && i >= 0 && i < kNumCarSlots; i += direction)
        if (GameQualifying(*stable, i, filter) != nullptr) found = i;
    if (found < 0 && direction > 0) {
        for (int i = 0; found < 0 && i < index + direction; ++i)
            if (GameQualifying(*stable, i, filter) != nullptr) found = i;
    } else if (found < 0) {
        for (int i = kNumCarSlots - 1; found < 0 && i > index + direction; --i)
            if (GameQualifying(*stable, i, filter) != nullptr) found = i;
    }
    // Finding no car is not an argument fault, so undefined is answered without a report.
    if (found < 0) return GetUndefinedValue();
    return CarSummary(stable->CarTable[found], found, false);
}

// The answer is an object and not an array: members Car_0, Car_1 and so on, with numCars as the
// bound for a script's loop.
FytValue* GameCmdTranslator::GetCarList(int filter, int profile)
{
    // The profile comes from a script: -1 (none) or one of the six slots.
    if (profile < -1 || profile >= UserProfile::kNumSlots) {
        ReportArgumentFault("Invalid profile %d", profile);
        return GetUndefinedValue();
    }
    FytValue* list = CreateNewFytObject();
    int listed = 0;
    const FEPlayerCarDB* stable = GetGlobalCarStable();
    // A missing stable skips the loop and leaves a list with numCars 0.
    for (int i = 0; stable != nullptr && i < kNumCarSlots; ++i) {
        const FECarRecord* car = GameQualifying(*stable, i, filter);
        if (car == nullptr || GameHiddenUntilUnlocked(*car)) continue;
        FytValue* entry = CreateNewFytObject();
        const unsigned int feHash = car->GetFECarHash();
        AddReturnParam(entry, "name", GameText(car->GetDebugName()));
        SetFytMember(entry, "fehash", static_cast<int>(feHash));
        SetFytMember(entry, "handle", static_cast<int>(car->Handle));
        AddReturnParam(entry, "brandName", GameText(car->GetManufacturerName()));
        SetFytMember(entry, "carTier", car->GetTier());
        GameAddUnlockState(entry, *car, profile, feHash);
        SetFytMember(entry, "filter", static_cast<int>(car->FilterBits));
        SetFytMember(entry, "price", car->GetCost());
        char name[32];
        // The number counts listed cars, not slots: if only slots 0, 2 and 5 pass, they become
        // Car_0, Car_1 and Car_2, and numCars is 3.
        std::snprintf(name, sizeof(name), "Car_%i", listed++);
        SetFytMember(list, name, entry);
    }
    SetFytMember(list, "numCars", listed);
    return list;
}

FytValue* GameCmdTranslator::sMethod_SetCarByHandle(FytValue*, int)
{
    const int player = GetFytInt(0);
    const int handle = GetFytInt(1);
    // The handle is stored without a look in the stable; whether it names a car shows only when
    // sMethod_GetCarByPlayer looks it up.
    if (!ArgumentsFailed()) gTheDALManager.SetInt(DALManager::kQuickRaceCarHandle, handle, player);
    return GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetCarByPlayer(FytValue*, int)
{
    const int player = GetFytInt(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    int handle = 0;
    gTheDALManager.GetInt(DALManager::kQuickRaceCarHandle, handle, player);
    const FECarRecord* car = GameCarByHandle(static_cast<unsigned int>(handle));
    return car != nullptr ? CarSummary(*car, -1, false) : GetUndefinedValue();
}

FytValue* GameCmdTranslator::sMethod_GetPresetCarByName(FytValue*, int)
{
    const FytShortString name = GetFytString(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    const unsigned int hash = bStringHashUpper(name.c_str());
    // The same hash serves as preset key and as stable handle. The preset test comes first, so a
    // name that is no preset's is refused even if the stable has a car under that hash.
    const FECarRecord* car = FindFEPresetCar(hash) != nullptr ? GameCarByHandle(hash) : nullptr;
    if (car == nullptr) return GetUndefinedValue();
    FytValue* result = CreateNewFytObject();
    SetFytMember(result, "Car", CarSummary(*car, -1, true));
    return result;
}

FytValue* GameCmdTranslator::sMethod_GetCarStats(FytValue*, int)
{
    const int handle = GetFytInt(0);
    // A failed argument reads as 0, which must not be looked up as a handle; it takes the same
    // undefined path as an unknown car.
    const FECarRecord* car = ArgumentsFailed() ? nullptr : GameCarByHandle(static_cast<unsigned int>(handle));
    if (car == nullptr) return GetUndefinedValue();
    FytValue* stats = CreateNewFytObject();
    SetFytMember(stats, "speed", car->GetSpeedStat());
    SetFytMember(stats, "handling", car->GetHandlingStat());
    SetFytMember(stats, "drift", car->GetDriftingStat());
    SetFytMember(stats, "endurance", car->GetEnduranceStat());
    SetFytMember(stats, "acceleration", car->GetAccelerationStat());
    return stats;
}

FytValue* GameCmdTranslator::sMethod_CycleCar(FytValue*, int)
{
    const int index = GetFytInt(0);
    const int direction = GetFytInt(1);
    const int filter = GetFytInt(2);
    // The three arguments are all required: leaving one out fails the call and does not stand for
    // a default.
    return ArgumentsFailed() ? GetUndefinedValue() : CycleCar(index, direction, filter);
}

FytValue* GameCmdTranslator::sMethod_GetCarList(FytValue*, int)
{
    const int filter = GetFytInt(0);
    const int profile = GetFytInt(1);
    // A script that wants any car or no profile has to say so with 0 and -1; an omitted argument
    // is a fault.
    return ArgumentsFailed() ? GetUndefinedValue() : GetCarList(filter, profile);
}
