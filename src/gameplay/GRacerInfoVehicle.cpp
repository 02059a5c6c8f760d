// An AI racer's car: which car, how it is dressed, and making it.
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "cars/PresetCar.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "core/DataError.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/bStringHash.h"
#include "core/random/bRandom.h"
#include "database/DALManager.h"
#include "frontend/FEManagerServices.h"
#include "gameplay/GAIRacerPackages.h"
#include "gameplay/GCharacter.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "gameplay/GVault.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "render/RenderConnPackets.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

// Picks and builds the car for one AI racer. CreateVehicle looks in the player's stable for a free
// car, settles on a vehicle name and, in a quick race, may draw a preset ride from a package. A
// preset car that is found decides both the vehicle and its customizations; otherwise the named
// car gets stock parts and a skin. The result goes to the PVehicle factory, and the new simable is
// attached to the racer. Handles taken from the stable stay in mCarsUsed, so later searches pass
// over them.
constexpr int kDALNumEventRacers = 3007;
constexpr int kDALIsQuickRace = 3013;
constexpr int kDALPlayerCar = 7000;
constexpr int kDALCarClassRestriction = 7016;
// The car-stable records searched for an AI car.
constexpr int kNumCarStableRecords = 236;
constexpr int kMaxLocalPlayers = 4;
// The car of last resort under a class restriction.
constexpr const char* kFallbackCar = "mbrawler69";

// The result of GetInt decides, not the value: after a failed read the fallback is returned even
// if value was written to.
int DALInt(int id, int fallback, int a = -1)
{
    int value = fallback;
    return gTheDALManager.GetInt(id, value, a) ? value : fallback;
}

bool Contains(const int* handles, int count, int handle)
{
    for (int i = 0; i < count; ++i)
        if (handles[i] == handle) return true;
    return false;
}

// The vehicle name of the first car of the player's stable that may race as
// an AI car of that class (0: any) and is neither a local player's car nor
// already driven; its handle goes to usedSlot. Null when none.
const char* FindStableCar(const int (&playerCars)[kMaxLocalPlayers], int carClass, int& usedSlot)
{
    GlobalProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetGlobalProfile() : nullptr;
    if (profile == nullptr) return nullptr;
    FEPlayerCarDB* stable = profile->GetCarStable();
    for (int i = 0; i < kNumCarStableRecords; ++i) {
        const FECarRecord* record = stable->GetCarByIndex(i);
        // The first null record ends the whole search, so records after a gap are not considered.
        if (record == nullptr) break;
        const int handle = static_cast<int>(record->Handle);
        // -1 also fills the unused entries of playerCars, so it cannot identify a car.
        if (handle == -1) continue;
        const Attrib::Gen::pvehicle vehicle(record->VehicleKey, 0);
        if (!vehicle.IsValid() || !vehicle.AISelectable()) continue;
        if (carClass != 0 && record->GetTier() != carClass) continue;
        if (Contains(playerCars, kMaxLocalPlayers, handle) ||
            Contains(GRacerInfo::mCarsUsed, GRacerInfo::kMAX_RACERS, handle))
            continue;
        // Written only on success; otherwise the caller's -1 stays.
        usedSlot = handle;
        return StringKeyText(vehicle.VehicleName());
    }
    return nullptr;
}

// The developer start's forced opponent ride for the next car, or null.
const char* ForcedOpponentRide(int carsCreated)
{
    // Ride 0 is also the switch: while it is blank, rides 1 to 7 are ignored.
    if (SkipFE == 0 || SkipFEOpponentPresetRide0.c_str()[0] == '\0') return nullptr;
    static const Util::PooledString* const kRides[] = {&SkipFEOpponentPresetRide1, &SkipFEOpponentPresetRide2,
                                                      &SkipFEOpponentPresetRide3, &SkipFEOpponentPresetRide4,
                                                      &SkipFEOpponentPresetRide5, &SkipFEOpponentPresetRide6,
                                                      &SkipFEOpponentPresetRide7};
    // With 3 cars created, kRides[2] is read, which is ride 3. A count of 0 or above 7, or a blank
    // entry, falls back to ride 0.
    if (carsCreated >= 1 && carsCreated <= 7 && kRides[carsCreated - 1]->c_str()[0] != '\0')
        return kRides[carsCreated - 1]->c_str();
    return SkipFEOpponentPresetRide0.c_str();
}

}  // namespace

// Returns null without a character, without a valid vehicle, or when the created object has no
// IVehicle. By the later exits mCarsUsed, mPresetRideHash and the racer's name may already have
// changed.
IVehicle* GRacerInfo::CreateVehicle(unsigned long default_key, int racerIndex, int random_seed)
{
    if (mGameCharacter == nullptr) return nullptr;
    const int numRacers = DALInt(DALManager::kNumLocalRacers, 1);
    // With 4 event racers and 1 local racer this gives 3. If the event count cannot be read, the
    // fallback makes it 0.
    const int numAIRacers = DALInt(kDALNumEventRacers, numRacers) - numRacers;
    int playerCars[kMaxLocalPlayers] = {-1, -1, -1, -1};
    for (int i = 0; i < numRacers && i < kMaxLocalPlayers; ++i) playerCars[i] = DALInt(kDALPlayerCar, -1, i);
    const int carClassRestriction = DALInt(kDALCarClassRestriction, 0);
    const bool quickRace = DALInt(kDALIsQuickRace, 0) != 0;

    int stableHandle = -1;
    const char* stableCar = FindStableCar(playerCars, carClassRestriction, stableHandle);
    if (stableCar != nullptr && racerIndex >= 0 && racerIndex < kMAX_RACERS) mCarsUsed[racerIndex] = stableHandle;

    const char* carType = StringKeyText(mGameCharacter->CarType());
    // A class restriction sets the character's own car aside even if that car would fit the class.
    const bool forceTier = carType[0] == '\0' || carClassRestriction != 0;
    const char* newCar = forceTier ? (stableCar != nullptr ? stableCar : kFallbackCar) : carType;

    if (quickRace) {
        // AI entries are counted from 0 after the local racers: with 1 local racer, racer 2 is
        // entry 1.
        Attrib::Collection* profileCollection = FindAIRacerProfile(numAIRacers, racerIndex - numRacers);
        bAssertMsg(profileCollection != nullptr, "AI racer package entry for this racer");
        const Attrib::Gen::aiprofile profile(profileCollection, 0);
        const int row = PresetPackageRow(static_cast<GRace::AIRacerProfile>(profile.AIProfile()));
        bAssertMsg(row >= 0, "Unhandled AIProfile!");
        // Class 1 is column 0. No restriction gives -1, and the check below then skips the package
        // draw.
        const int column = carClassRestriction - 1;
        if (row >= 0 && column >= 0 && column < kNumPresetColumns) {
            const Attrib::Gen::presetridepackage package(
                Attrib::StringToKey(kPresetPackages[row * kNumPresetColumns + column]), 0);
            const unsigned int count = package.Num_PresetRidesAndName();
            // An empty package leaves the hash and the name as they were.
            if (count > 0) {
                const PresetRideAndName& pick = package.PresetRidesAndName(static_cast<unsigned int>(bRandom(static_cast<int>(count))));
                mPresetRideHash = pick.mPresetRide;
                ChooseRacerName(StringKeyText(pick.mRacerName));
            }
        }
    }

    const char* presetRide = mUseLowResModel ? "" : StringKeyText(mGameCharacter->PresetRide());
    // This comes after the low-resolution test, so a forced ride applies to low-resolution racers
    // too.
    if (const char* forced = ForcedOpponentRide(mNumCarsCreated)) presetRide = forced;

    VehicleCustomizations customizations;
    const PresetCar* presetCar = nullptr;
    if (presetRide[0] != '\0') {
        // In a quick race a hash that is already set is kept; the text of presetRide then only
        // decides whether this block is entered.
        if (!(quickRace && mPresetRideHash != 0)) mPresetRideHash = bStringHashUpper(presetRide);
        presetCar = FindFEPresetCar(mPresetRideHash);
        if (presetCar != nullptr) customizations.ReadFrom(presetCar);
    }

    // Order of preference: the preset's vehicle, then the chosen name, then the caller's default
    // key.
    const unsigned int vehicleKey = presetCar != nullptr ? presetCar->VehicleKey
                                    : newCar[0] != '\0'   ? Attrib::StringHash32(newCar)
                                                          : static_cast<unsigned int>(default_key);
    const Attrib::Gen::pvehicle attributes(vehicleKey, 0);
    // The racer's own car, or the race's pick for it, comes from the gameplay
    // data: one that names no vehicle would leave the racer without a car.
    if (!attributes.IsValid() && presetCar == nullptr && (newCar == carType || newCar[0] == '\0'))
        bDataError(GVault::SourceFileOf(mGameCharacter->GetCollectionKey()), "racer", "its car \"%s\" (0x%08X) is no vehicle",
                   newCar, vehicleKey);
    // An invalid preset vehicle also ends here, without the data error above, which is limited to
    // racers with no preset.
    if (!attributes.IsValid()) return nullptr;

    // Without a preset, the ride is filled with stock parts first and the skin is laid over them;
    // only then are the customizations read, so they include both.
    if (presetCar == nullptr) {
        RideInfo ride(CarPartDB.GetCarType(bStringHashUpper(StringKeyText(attributes.MODEL()))), CarRenderUsage_AIRacer, 0, 0);
        ride.SetStockParts();
        char skin[32];
        AIRacerSkinName(skin, numRacers, racerIndex, random_seed);
        ride.FillWithPreset(FindFEPresetSkin(bStringHash(skin)));
        customizations.ReadFrom(&ride);
    }

    const UMath::Vector3 heading = {0.0f, 0.0f, 1.0f};
    const UMath::Vector3 origin = {0.0f, 0.0f, 0.0f};
    const Physics::Info::Performance matched(1.0f, 1.0f, 1.0f);
    unsigned int flags = VehicleParams::kSpooled | VehicleParams::kStockPerformance | VehicleParams::kCritical;
    if (mUseLowResModel) flags |= VehicleParams::kLowRez;
    // The race status serves as the vehicle cache when there is one; otherwise the cache is null.
    IVehicleCache* cache = GRaceStatus::Exists() ? &GRaceStatus::Get() : nullptr;
    // customizations and matched are locals passed by address, so they are valid only until this
    // method returns.
    const VehicleParams params(cache, DRIVER_RACER, attributes, heading, origin, flags, &customizations, &matched);
    ISimable* simable =
        UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params));
    // Counted before the IVehicle check, so a creation that fails there still moves the next car
    // on to the next forced ride.
    ++mNumCarsCreated;
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(simable);
    if (vehicle == nullptr) return nullptr;
    SetSimable(simable);
    return vehicle;
}
