// Building the car stable from the attribute database: preset cars and
// preset skins from the front-end collections, then every shown vehicle.
// The same data always builds the same stable.
#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "database/memcard/MemcardManager.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "physics/PhysicsUpgrades.h"
#include "platform/gamefile/bFile.h"

namespace {

// Rebuilds the whole stable from nothing: Default() empties the tables and pools, walks the
// front-end collections for presets and skins, then walks the vehicles and gives the shown ones a
// record. BuildPresetEntry() makes one front-end entry and settles its filter bits, and LeaveOut()
// logs an entry for which no record could be made. While the build runs, mInitializingCarStable is
// true, and a null part handed to SetInstalledPart() or SetOnlyInstalledPart() then removes
// nothing.
constexpr unsigned int kPresetCarsParent = 0x54302239u;
constexpr unsigned int kPresetSkinsParent = 0x1B676B66u;
// Collections of this FECarKind are passed over. Kinds 0 and 1 are the expected ones; any other is
// built too, but logged.
constexpr int kNotInStable = 2;
// A skin with this PresetCar value becomes a plain record of its vehicle and does not go through
// CreateNewSkinnedCar().
constexpr int kNoPreset = -1;

void LeaveOut(unsigned int feCollectionKey)
{
    bReleasePrintf("FEPlayerCarDB: front-end car 0x%08x has no preset, skin or vehicle: left out\n", feCollectionKey);
}

}  // namespace

void FEPlayerCarDB::Default()
{
    DeleteAllCars();
    DeleteAllCustomizations();
    CarParts.Default();
    Vinyls.Default();
    mInitializingCarStable = true;

    if (Attrib::Class* frontends = Attrib::FindClass(Attrib::Gen::frontend::ClassKey())) {
        for (unsigned int key = frontends->GetFirstCollection(); key != 0; key = frontends->GetNextCollection(key)) {
            Attrib::Collection* collection = frontends->GetCollection(key);
            if (collection == nullptr || collection->GetParent() == nullptr) continue;
            const unsigned int parent = collection->GetParent()->GetKey();
            // Only direct children of the two parent collections count; a grandchild has a
            // different parent key and is skipped.
            if (parent != kPresetCarsParent && parent != kPresetSkinsParent) continue;
            if (Attrib::Gen::frontend(collection, 0).FECarKind() == kNotInStable) continue;
            bServiceFileSystem();
            BuildPresetEntry(key, parent == kPresetSkinsParent);
        }
    }

    if (Attrib::Class* vehicles = Attrib::FindClass(Attrib::Gen::pvehicle::ClassKey())) {
        for (unsigned int key = vehicles->GetFirstCollection(); key != 0; key = vehicles->GetNextCollection(key)) {
            Attrib::Collection* collection = vehicles->GetCollection(key);
            if (collection == nullptr || collection->GetSource() == nullptr) continue;  // run-time collections
            const Attrib::Gen::pvehicle vehicle(collection, 0);
            const bool shown = vehicle.ShowInFE() != 0 || ShowAllCarsInFE;
            if (shown && vehicle.VehicleName().IsNotEmpty()) {
                if (FECarRecord* car = CreateNewCarRecord()) {
                    // Both keys are set before Default() runs, so it works on a record that
                    // already names its car. BuildPresetEntry() keeps the same order.
                    car->FEKey = vehicle.FrontEnd().GetCollectionKey();
                    car->VehicleKey = key;
                    car->Default();
                }
            }
            Physics::Upgrades::Flush();
        }
    }

    MemcardManager* memcard = MemcardManager::spInstance;
    // The version is taken only while it is still 0; once it holds a value, building the stable
    // again leaves it alone.
    if (memcard != nullptr && memcard->mCarStableVersionNumber == 0) memcard->mCarStableVersionNumber = ComputeVersion();
    mInitializingCarStable = false;
}

// The front-end attributes and the car data come from different files: an
// entry whose preset, skin or vehicle is missing is reported and left out
// rather than stopping the game.
void FEPlayerCarDB::BuildPresetEntry(unsigned int feCollectionKey, bool skin)
{
    const Attrib::Gen::frontend frontend(feCollectionKey, 0);
    const int kind = frontend.FECarKind();
    const int preset = frontend.PresetCar();
    FECarRecord* car = nullptr;
    if (!skin) {
        car = CreateNewPresetCar(static_cast<unsigned int>(preset), kind == 1 ? FECarRecord::kPresetShown
                                                                              : FECarRecord::kPresetOther);
        if (car == nullptr) return LeaveOut(feCollectionKey);
        car->CarIsUnlockedByDefault = frontend.UnlockedByDefault() != 0;
        Physics::Upgrades::Flush();
    } else {
        const unsigned int vehicleKey = frontend.Vehicle().GetCollectionKey();
        const Attrib::Gen::pvehicle vehicle(vehicleKey, 0);
        if (!vehicle.IsValid()) return;
        const unsigned int fe = vehicle.FrontEnd().GetCollectionKey();
        if (preset == kNoPreset) {
            car = CreateNewCarRecord();
            if (car == nullptr) return LeaveOut(feCollectionKey);
            car->FEKey = fe;
            car->VehicleKey = vehicleKey;
            car->Default();
        } else {
            car = CreateNewSkinnedCar(static_cast<unsigned int>(preset), fe, vehicleKey);
            if (car == nullptr) return LeaveOut(feCollectionKey);
        }
    }
    if (kind != 0 && kind != 1) bReleasePrintf("FEPlayerCarDB: front-end car 0x%08x has kind %d\n", feCollectionKey, kind);
    // Overwrites whatever bits the creation call left. Kind 1 gives kPresetShown and everything
    // else kPresetOther, with the class mask set either way, so a kind of 5 is logged above and
    // then filed like kind 0.
    car->FilterBits = (kind == 1 ? FECarRecord::kPresetShown : FECarRecord::kPresetOther) | FECarRecord::kClassMask;
}
