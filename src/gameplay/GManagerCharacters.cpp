// The gameplay manager's service of the characters it lists, and its pool of
// stock cars: cars made ahead, one per car type the race's characters drive,
// so that a character spawning mid-race makes no vehicle.
#include "gameplay/GManager.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "core/random/bRandom.h"
#include "gameplay/GActivity.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "physics/PVehicle.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

// Spawns and unspawns the active characters, ending a call after the first one handled, and keeps
// a map of idle cars keyed by the 32-bit hash of their car type. Preloading for an activity
// empties the map, then walks the activity's descendants and reserves one car per distinct type.
// StockCarsLoaded then tells whether a pooled car is still loading. Taking a car erases its entry,
// so it belongs to the taker until ReleaseStockCar puts it back.
void GManager::ServicePendingCharacters()
{
    for (GCharacter* character : mActiveCharacters) {
        const unsigned char state = character->GetState();
        if (state != GCharacter::kCharState_WaitingForLoad && state != GCharacter::kCharState_Placing) continue;
        // A failed attempt lets the next waiting character try; a successful one ends the call, so
        // at most one character spawns per call.
        if (character->AttemptSpawn()) return;
    }
}

void GManager::UnspawnUselessCharacters()
{
    for (GCharacter* character : mActiveCharacters) {
        if (character->IsNoLongerUseful()) {
            character->Unspawn();  // leaves the list: stop walking it
            return;
        }
    }
}

// ---- stock cars ----

void GManager::ReserveStockCar(const char* carType)
{
    if (carType == nullptr || carType[0] == '\0') return;
    const unsigned int key = Attrib::StringHash32(carType);
    // A second character with the same car type stops here, so two characters sharing a type
    // reserve one car between them.
    if (mStockCars.find(key) != mStockCars.end()) return;
    const UMath::Vector3 direction{0.0f, 0.0f, 1.0f};
    const UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    const VehicleParams params(this, DRIVER_NONE, Attrib::StringToKey(carType), direction, position, 0, nullptr,
                               nullptr);
    ISimable* car =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    // The simulation's vehicle budget is the pool's only limit.
    bAssertMsg(car != nullptr, "Too much traffic variety... use fewer unique character car types");
    // A failed creation adds no entry, so a later GetStockCar for this type returns null.
    if (car == nullptr) return;
    // The car waits in the pool deactivated, at the origin.
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(car)) vehicle->Deactivate();
    mStockCars[key] = car;
}

void GManager::PreloadStockCarsForActivity(GActivity* activity)
{
    // This runs before the null check, so passing a null activity simply empties the pool.
    ClearStockCars();
    if (activity == nullptr) return;
    const GRaceParameters* race =
        GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromKey(activity->GetCollectionKey()) : nullptr;
    // In a drag race every character found below the activity gets a car reserved, whatever its
    // own ForcePreload says.
    const bool force = race != nullptr && race->GetRaceType() == GRace::kRaceType_Drag;
    RecursivePreloadCharacterCars(activity, force);
}

void GManager::RecursivePreloadCharacterCars(GRuntimeInstance* instance, bool force)
{
    // A character that is not preloaded is passed over, but its children are still walked below.
    if (instance->GetType() == kGameplayObjType_Character && (instance->ForcePreload() != 0 || force))
        ReserveStockCar(StringKeyText(instance->CarType()));
    const unsigned int children = instance->Num_Children();
    // Children whose key resolves to no instance are skipped. The recursion keeps no record of
    // visited instances, so it relies on the child links forming no loop.
    for (unsigned int i = 0; i < children; ++i)
        if (GRuntimeInstance* child = FindInstance(instance->Children(i).mCollectionKey))
            RecursivePreloadCharacterCars(child, force);
}

bool GManager::StockCarsLoaded() const
{
    // An empty pool counts as loaded, as does an entry that offers no IVehicle.
    for (const StockCarMap::value_type& entry : mStockCars) {
        if (entry.second == nullptr) continue;
        const IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(entry.second);
        if (vehicle != nullptr && vehicle->IsLoading()) return false;
    }
    return true;
}

ISimable* GManager::GetStockCar(const char* carType)
{
    if (carType == nullptr) return nullptr;
    const StockCarMap::iterator found = mStockCars.find(Attrib::StringHash32(carType));
    if (found == mStockCars.end()) return nullptr;
    ISimable* car = found->second;
    // Erasing the entry hands the car over: a later ClearStockCars will not kill it, and a second
    // request for the type gets null.
    mStockCars.erase(found);
    return car;
}

ISimable* GManager::GetRandomEmergencyStockCar()
{
    const GRaceStatus* status = GRaceStatus::fObj;
    // Only a known race of another type refuses; with no race status or no race parameters the
    // pick goes ahead.
    if (status != nullptr && status->mRaceParms != nullptr &&
        status->mRaceParms->GetRaceType() != GRace::kRaceType_Drag)
        return nullptr;
    // A fixed list on the stack: the pick allocates nothing, and a pool larger
    // than the list offers its first cars only.
    StockCarMap::iterator candidates[kMaxEmergencyCandidates];
    int count = 0;
    for (StockCarMap::iterator it = mStockCars.begin();
         it != mStockCars.end() && count < static_cast<int>(kMaxEmergencyCandidates); ++it)
        if (it->second != nullptr && UCOM::QueryInterface<IArticulatedVehicle>(it->second) == nullptr)
            candidates[count++] = it;
    if (count == 0) return nullptr;
    const StockCarMap::iterator chosen = candidates[bRandom(count)];
    ISimable* car = chosen->second;
    mStockCars.erase(chosen);
    return car;
}

void GManager::ReleaseStockCar(ISimable* car)
{
    if (car == nullptr) return;
    // The key comes from the car's attribute collection, not from a type name, so GetStockCar
    // finds the car again only if both give the same hash.
    const unsigned int key = Attrib::GetCollectionKey(car->GetAttributes().GetConstCollection());
    const StockCarMap::iterator iterExisting = mStockCars.find(key);
    bAssertMsg(iterExisting == mStockCars.end(), "iterExisting == this->mStockCars.end()");
    if (iterExisting != mStockCars.end()) return;
    mStockCars[key] = car;
}

void GManager::ClearStockCars()
{
    // The map holds plain pointers, so the cars are killed before the entries go. Cars already
    // handed out have no entry and are untouched.
    for (StockCarMap::value_type& entry : mStockCars)
        if (entry.second != nullptr) entry.second->Kill();
    mStockCars.clear();
}
