// The front-end vehicle data interface.
#include "database/DALFeVehicle.h"

#include <cstring>

#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "database/DALManager.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/garage/FeGarageMain.h"
#include "physics/PhysicsInfo.h"

namespace {

// Answers integer, float and text requests about the player's cars by id: each public Get or Set
// checks the id's block, then a switch hands the id to a private helper, and an id without a case
// is reported and answered false. Quick-race picks live in the global profile and cars in the
// global stable, so helpers look these up on every call instead of keeping pointers. Only the
// class restriction and the quick-race car name are stored in the object itself.
constexpr unsigned int kFeVehiclePVehicleClass = 0x4A97EC8Fu;

// The cars whose induction upgrade is a supercharger.
const char* const kFeVehicleSuperchargedCars[] = {"corsairz06", "adder",      "contendern", "barracude", "stallionsvo",
                                         "brawler06",  "brawler69",  "stalliongt", "monsoon",   "400x",
                                         "caliber",    "contender71", "tempesta",  "srv",       "vortexgt",
                                         "galeforce",  "sv65",       "dx9",        "ckx500",    "panthxk"};

// Null means either that no stable exists or that the stable returned no record for the handle;
// callers treat both alike.
FECarRecord* FeVehicleRecord(int handle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    return stable != nullptr ? stable->GetCarRecordByHandle(static_cast<unsigned int>(handle)) : nullptr;
}

// A record holding the free handle counts as no car, just like null. The null test must come first
// because the second test reads the record.
bool FeVehicleIsFree(const FECarRecord* record) { return record == nullptr || record->Handle == FECarRecord::kFreeHandle; }

}  // namespace

unsigned int* DALFeVehicle::QuickRacePick(int player)
{
    if (player == -1) player = 0;
    if (player < 0 || player >= kMaxPlayers) return nullptr;
    GlobalProfile* global = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    if (global == nullptr) return nullptr;
    // The circuit entry holds the pick whatever race type is to be run. The pointer leads into the
    // profile itself, so a write through it changes the stored pick at once.
    return &global->mQuickRaceSettings[DAL_EVENT_TYPE_CIRCUIT].SelectedCar[player];
}

bool DALFeVehicle::GetInt(int valueType, int& out, int p1, int p2, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 7000: return GetQuickRaceCarHandle(out, p1);
    case 7002: return GetCarHandleByIndex(out, p1, p2);
    case 7003: return false;
    case 7004: out = 1; return true;
    case 7005: out = 20; return true;
    case 7008: {
        FEPlayerCarDB* stable = GetGlobalCarStable();
        if (stable == nullptr) return false;
        out = static_cast<int>(stable->GetDefaultCar());
        return true;
    }
    case 7009: return GetCarNameHash(out, p1);
    case 7010: return GetCarNameHashFromVehicleKey(out, p1);
    case 7011: return GetStockCarValue(out, p1);
    case 7012: return GetCarTier(out, p1);
    case 7013: return false;
    case 7014: return GetCarClassForCurrentGarageCar(out);
    case 7015: return GetCarUsesSupercharger(out);
    case 7016: return GetCarClassRestriction(out);
    default: return ReportInvalidValueType("DALFeVehicle", "GetInt", valueType);
    }
}

bool DALFeVehicle::SetInt(int valueType, int value, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 7000: return SetQuickRaceCarHandle(value, p1);
    case 7001: return AddCarToMyCarsDB(value, p1);
    case 7006: return DeleteQuickraceCar(value);
    case 7007: return false;
    // Kept in one byte, so only the low eight bits survive: 3 reads back as 3, but 256 reads back
    // as 0.
    case 7016: mCarClassRestriction = static_cast<unsigned char>(value); return true;
    default: return ReportInvalidValueType("DALFeVehicle", "SetInt", valueType);
    }
}

bool DALFeVehicle::GetFloat(int valueType, float& out, int p1, int p2, int p3)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    // Here p1 is the kind of rating and p2 the car handle, unlike the integer ids for a car, which
    // take the handle in p1.
    case 7017: return GetPerformanceEstimate(out, p1, p2, p3);
    case 7018: return false;
    default: return ReportInvalidValueType("DALFeVehicle", "GetFloat", valueType);
    }
}

bool DALFeVehicle::GetString(int valueType, char* buffer, int bufferSize, int p1, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    switch (valueType) {
    case 7019: return GetCarDebugNameFromAtrribKey(buffer, bufferSize, p1);
    case 7020: return GetQuickRaceCarName(buffer, bufferSize);
    default: return ReportInvalidValueType("DALFeVehicle", "GetString", valueType);
    }
}

bool DALFeVehicle::SetString(int valueType, const char* text, int textSize, int, int, int)
{
    if (!IsInterfaceValid(valueType, -1, -1, -1)) return false;
    if (valueType != 7020) return ReportInvalidValueType("DALFeVehicle", "SetString", valueType);
    return SetQuickRaceCarName(text, textSize);
}

// ---- quick-race picks --------------------------------------------------------

bool DALFeVehicle::GetQuickRaceCarHandle(int& out, int player)
{
    const unsigned int* pick = QuickRacePick(player);
    if (pick == nullptr) return false;
    out = static_cast<int>(*pick);
    return true;
}

bool DALFeVehicle::SetQuickRaceCarHandle(int handle, int player)
{
    unsigned int* pick = QuickRacePick(player);
    if (pick == nullptr) return false;
    *pick = static_cast<unsigned int>(handle);
    return true;
}

bool DALFeVehicle::AddCarToMyCarsDB(int sourceHandle, int player)
{
    // The player is checked first, so a refused call makes no car.
    if (QuickRacePick(player) == nullptr) return false;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return false;
    const FECarRecord* car = stable->CreateNewCustomCar(static_cast<unsigned int>(sourceHandle));
    // A null or free record counts as failure, and the player's pick then keeps its earlier
    // handle.
    if (FeVehicleIsFree(car)) return false;
    // The pick becomes the new car's own handle, not the source handle it was made from.
    return SetQuickRaceCarHandle(static_cast<int>(car->Handle), player);
}

bool DALFeVehicle::DeleteQuickraceCar(int handle)
{
    // Having nothing to delete counts as success, both here and when there is no stable.
    if (static_cast<unsigned int>(handle) == FECarRecord::kFreeHandle) return true;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    if (stable == nullptr) return true;
    int picked = -1;
    // Player -1 is read as player 0. If the read fails, picked keeps its starting -1.
    gTheDALManager.GetInt(7000, picked, -1);
    // The pick moves to the default car before the deletion, so that pick is not left naming a car
    // that is gone.
    if (picked == handle) gTheDALManager.SetInt(7000, static_cast<int>(stable->GetDefaultCar()), -1);
    stable->DeleteCar(static_cast<unsigned int>(handle), FECarRecord::kQuickRaceCustom, false);
    return true;
}

// ---- the stable's cars -------------------------------------------------------

bool DALFeVehicle::GetCarHandleByIndex(int& out, int index, int filter)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    const FECarRecord* car = stable != nullptr ? stable->GetCarByIndex(index) : nullptr;
    // The filter is tested after the lookup and does not renumber the cars: a false answer for
    // index 3 says nothing about index 4, so a caller listing cars should skip a refused index.
    if (FeVehicleIsFree(car) || !car->MatchesFilter(filter)) return false;
    out = static_cast<int>(car->Handle);
    return true;
}

bool DALFeVehicle::GetCarNameHash(int& out, int handle)
{
    const FECarRecord* car = FeVehicleRecord(handle);
    if (car == nullptr) return false;
    out = static_cast<int>(car->GetNameHash());
    return true;
}

bool DALFeVehicle::GetCarNameHashFromVehicleKey(int& out, int key)
{
    if (key == 0) return false;
    const Attrib::Gen::pvehicle vehicle(static_cast<unsigned int>(key), 0);
    // A temporary record, never entered in the stable, carries the two keys so that the name hash
    // can be taken through the record's own GetFEKey, with no owned car needed.
    FECarRecord car;
    car.VehicleKey = static_cast<unsigned int>(key);
    car.FEKey = vehicle.FrontEnd().GetCollectionKey();
    out = static_cast<int>(FECarRecord::GetNameHash(car.GetFEKey()));
    return true;
}

bool DALFeVehicle::GetStockCarValue(int& out, int handle)
{
    FEPlayerCarDB* stable = GetGlobalCarStable();
    bAssertMsg(stable != nullptr, "stable");
    // The pointer is tested again after the assertion, so a run that carries on past it answers
    // false and does not dereference null.
    const FECarRecord* car = stable != nullptr ? stable->GetCarRecordByHandle(static_cast<unsigned int>(handle)) : nullptr;
    if (FeVehicleIsFree(car)) return false;
    out = car->GetCost();
    return true;
}

bool DALFeVehicle::GetCarTier(int& out, int handle)
{
    const FECarRecord* car = FeVehicleRecord(handle);
    if (car == nullptr) return false;
    const Attrib::Gen::pvehicle vehicle(car->VehicleKey, 0);
    // A record whose key finds no vehicle data has no tier to read; out stays as the caller set
    // it.
    if (!vehicle.IsValid()) return false;
    out = vehicle.TIER();
    return true;
}

bool DALFeVehicle::GetCarClassForCurrentGarageCar(int& out)
{
    const FeGarageMain* garage = FeGarageMain::spInstance;
    if (garage == nullptr) return false;
    const int garageType = garage->GetCarType();
    Attrib::Class* vehicles = Attrib::FindClass(kFeVehiclePVehicleClass);
    if (vehicles == nullptr) return false;
    // Walks the vehicle collections until the key is 0 and takes the tier of the first one whose
    // model maps to the garage car's type. The cost grows with the number of vehicles, and no
    // match answers false.
    for (unsigned int key = vehicles->GetFirstCollection(); key != 0; key = vehicles->GetNextCollection(key)) {
        const Attrib::Gen::pvehicle vehicle(key, 0);
        const char* model = vehicle.MODEL().GetString();
        // A null model name is hashed as empty text, so the hash function is not handed a null
        // pointer.
        if (CarPartDB.GetCarType(bStringHash(model != nullptr ? model : "")) != garageType) continue;
        out = vehicle.TIER();
        return true;
    }
    return false;
}

bool DALFeVehicle::GetCarUsesSupercharger(int& out)
{
    // Set first because every path answers true: no active customize manager, no tuning car or no
    // name all read as 0.
    out = 0;
    // The tuning car is read only while the customize manager is active.
    const FECarRecord* car = CarCustomizeManager::IsCustomizeManagerActive() ? gCarCustomizeManager.TuningCar : nullptr;
    const char* name = car != nullptr ? car->GetDebugName() : nullptr;
    if (name == nullptr) return true;
    for (const char* listed : kFeVehicleSuperchargedCars)
        if (std::strcmp(name, listed) == 0) out = 1;
    return true;
}

bool DALFeVehicle::GetCarClassRestriction(int& out)
{
    // A nonzero SkipFE is enough by itself; otherwise both race objects must exist before the
    // start-up context is read. When neither condition holds, the value stored through SetInt 7016
    // is the answer.
    const bool fromRace = SkipFE != 0 || (GRaceDatabase::Exists() && GRaceStatus::Exists() &&
                                          GRaceDatabase::Get().GetStartupRaceContext() == GRace::kRaceContext_Career);
    if (!fromRace) {
        out = mCarClassRestriction;
        return true;
    }
    const GRaceParameters* race = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    const char* id = race != nullptr ? race->GetEventID() : nullptr;
    if (id == nullptr || id[0] == '\0') {
        // Here out is written although the answer is false, so a caller that ignores the result
        // still gets class 2.
        out = 2;
        return false;
    }
    // Only the first letter of the event id decides, and case matters: an id starting with 'b'
    // gives 3, one with 'g' gives 1, and one with 'B' or a digit gives 2.
    switch (id[0]) {
    case 'b': out = 3; break;
    case 'g': out = 1; break;
    default: out = 2; break;
    }
    return true;
}

// ---- ratings and names -------------------------------------------------------

bool DALFeVehicle::GetPerformanceEstimate(float& out, int kind, int handle, int p3)
{
    // The p3 argument is only compared with -1; its value does not affect the rating.
    if (kind == -1 || p3 == -1 || static_cast<unsigned int>(handle) == FECarRecord::kFreeHandle) return false;
    Physics::Info::Performance performance;
    FEPlayerCarDB* stable = GetGlobalCarStable();
    bAssertMsg(stable != nullptr, "stable");
    if (stable == nullptr) return false;
    if (const FECarRecord* car = stable->GetCarRecordByHandle(static_cast<unsigned int>(handle))) {
        Attrib::Gen::pvehicle vehicle(car->VehicleKey, 0);
        // The car's customization is written into the local vehicle before the estimate, so the
        // rating reflects the car's upgrades and not just its stock data.
        if (car->Customization != FECarRecord::kNoHandle) {
            if (const FECustomizationRecord* custom = stable->GetCustomizationRecordByHandle(car->Customization))
                custom->WriteRecordIntoPhysics(vehicle);
        }
        if (!Physics::Info::EstimatePerformance(vehicle, performance)) return false;
    }
    float component = 0.0f;
    switch (kind) {
    case 0: component = performance.TopSpeed; break;
    case 1: component = performance.Handling; break;
    case 2: component = performance.Acceleration; break;
    default: bAssertMsg(false, "0"); break;
    }
    // Maps a component of 0 to 1 onto 0.2 to 1.0, so the lowest rating is not zero: 0 gives 0.2
    // and 0.5 gives 0.6. An unknown kind that gets past the assertion keeps component 0 and gives
    // 0.2.
    out = 0.8f * component + 0.2f;
    return true;
}

bool DALFeVehicle::GetCarDebugNameFromAtrribKey(char* buffer, int bufferSize, int key)
{
    if (buffer == nullptr || bufferSize <= 0) return false;
    const Attrib::Gen::pvehicle vehicle(static_cast<unsigned int>(key), 0);
    if (!vehicle.IsValid()) {
        // An unknown key also empties the buffer, so a caller that prints it regardless shows
        // nothing stale.
        buffer[0] = '\0';
        return false;
    }
    // Always terminated inside the buffer, even when the name fills it.
    bSafeStrCpy(buffer, vehicle.DebugName(), bufferSize);
    return true;
}

bool DALFeVehicle::GetQuickRaceCarName(char* buffer, int bufferSize)
{
    // The buffer must hold the full 64 bytes even for a short name, so a stored name is never cut
    // here. Outside the racing state the name is withheld.
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING || buffer == nullptr || bufferSize < kCarNameSize)
        return false;
    bSafeStrCpy(buffer, mQuickRaceCarName, bufferSize);
    return true;
}

bool DALFeVehicle::SetQuickRaceCarName(const char* text, int textSize)
{
    if (text == nullptr) return false;
    // The text ends at its zero or after textSize characters, whichever is first.
    int length = 0;
    while (length <= kCarNameSize && (textSize < 0 || length < textSize) && text[length] != '\0') ++length;
    // The count stops at 65, enough to know the text is too long. Such a text is refused and the
    // old name stays.
    if (length > kCarNameSize) return false;
    // Leaves room for the zero: 63 characters are kept whole, while exactly 64 are accepted but
    // cut to 63.
    const int kept = length < kCarNameSize ? length : kCarNameSize - 1;
    std::memcpy(mQuickRaceCarName, text, static_cast<size_t>(kept));
    mQuickRaceCarName[kept] = '\0';
    return true;
}
