// The car stable's tables: construction, save entries, lookups, counts and
// the creation and deletion of cars.
#include "database/carstable/FEPlayerCarDB.h"

#include <cstdio>
#include <new>

#include "attrib/gen/AttribGen.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEHash.h"
#include "main/Startup.h"

// Keeps cars, customisations and pictures in fixed tables and hands out slots in them. A car
// record is the hub: it holds small indices into the customisation and picture tables, and a
// customisation holds the heads of its part and vinyl lists in two shared pools. Creation claims a
// car slot first, then a customisation, and gives the car slot back when no customisation is left.
// Deletion follows the same links and returns the list entries to the pools. A slot counts as free
// by its Handle value alone, so records are never moved.
bool ShowAllCarsInFE = false;

namespace {

// The block is allocated raw, with a memory category and a tag, and the records are built in it by
// placement new. Only DeletePictureTable matches that; a plain delete[] would not.
template <typename Record>
Record* NewPictureTable(const char* tag)
{
    void* block = operator new[](sizeof(Record) * FEPlayerCarDB::kNumPictures, kMemCategory_FE, tag, 0);
    bAssertMsg(block != nullptr, "%s", tag);
    return new (block) Record[FEPlayerCarDB::kNumPictures];
}

// Undoes NewPictureTable by hand: the destructors run from entry 55 down to 0 and then the raw
// block is freed. The pointer becomes null, so a second call does nothing.
template <typename Record>
void DeletePictureTable(Record*& table)
{
    if (table == nullptr) return;
    for (int i = FEPlayerCarDB::kNumPictures - 1; i >= 0; --i) table[i].~Record();
    operator delete[](static_cast<void*>(table));
    table = nullptr;
}

// The first and one past the last picture index of an owner (-1: the global eight).
int FirstPicture(int profile) { return profile < 0 ? 0 : FEPlayerCarDB::kPicturesPerOwner * (profile + 1); }

// Accepts values from the first profile bit up to the top bit 0x80000000, or the mask of all
// profiles. The counting methods only assert on the result and then count with the value anyway.
bool IsSlotFilter(unsigned int slotBits)
{
    return (slotBits >= FECarRecord::kFirstProfileBit && slotBits <= 0x80000000u) || slotBits == FECarRecord::kProfileMask;
}

}  // namespace

FEPlayerCarDB::FEPlayerCarDB()
{
    CarPaintTable = NewPictureTable<FECarPaintRecord>("CarPaintTable ");
    LogoPaintTable = NewPictureTable<FELogoPaintRecord>("LogoPaintTable ");
    CarPreviewTable = NewPictureTable<FECarPreviewRecord>("CarPreviewTable ");
    for (int i = 0; i < kNumPictures; ++i) CarPreviewTable[i].Index = static_cast<unsigned char>(i);
    for (int p = 0; p < MAX_NUM_PROFILES; ++p) {
        std::snprintf(mUserCarAndLogoFilenames[p], 32, "User%iCarAndLogo", p);
        std::snprintf(mUserPreviewFilenames[p], 32, "User%iPreview", p);
    }
    std::snprintf(mGlobalCarAndLogoFilename, 32, "GlobalCarAndLogo");
    std::snprintf(mGlobalPreviewFilename, 32, "GlobalPreview");
}

FEPlayerCarDB::~FEPlayerCarDB()
{
    DeletePictureTable(CarPaintTable);
    DeletePictureTable(LogoPaintTable);
    DeletePictureTable(CarPreviewTable);
}

void FEPlayerCarDB::RegisterSavables()
{
    RegisterForSave("FEPlayerCarDB", SAVETYPE_PROFILES, 0);
    mVinylSavable.RegisterForSave("FEPlayerCarDBVinyls", SAVETYPE_PROFILES, 0);
    char name[32];  // the longest, "CarPreview" and two ints
    for (int i = 0; i < kPicturesPerOwner; ++i) {
        std::snprintf(name, sizeof name, "GCarPaint%i", i);
        CarPaintTable[i].RegisterForSave(name, SAVETYPE_PAINTGLOBAL, 0);
        std::snprintf(name, sizeof name, "GLogoPaint%i", i);
        LogoPaintTable[i].RegisterForSave(name, SAVETYPE_PAINTGLOBAL, 0);
        std::snprintf(name, sizeof name, "GCarPreview%i", i);
        CarPreviewTable[i].RegisterForSave(name, SAVETYPE_PREVIEWGLOBAL, 0);
    }
    for (int p = 0; p < MAX_NUM_PROFILES; ++p) {
        for (int n = 0; n < kPicturesPerOwner; ++n) {
            // Profile p owns the eight entries from 8 * (p + 1): picture 3 of profile 2 is entry 8
            // * 3 + 3 = 27, registered as CarPaint2_3. Entries 0 to 7 are the global ones above.
            const int i = FirstPicture(p) + n;
            std::snprintf(name, sizeof name, "CarPaint%i_%i", p, n);
            CarPaintTable[i].RegisterForSave(name, SAVETYPE_PAINT, p);
            std::snprintf(name, sizeof name, "LogoPaint%i_%i", p, n);
            LogoPaintTable[i].RegisterForSave(name, SAVETYPE_PAINT, p);
            std::snprintf(name, sizeof name, "CarPreview%i_%i", p, n);
            CarPreviewTable[i].RegisterForSave(name, SAVETYPE_PREVIEW, p);
        }
    }
}

// Calls Release on the records but keeps the three tables, which the destructor frees, so picture
// handles still resolve to a record afterwards.
void FEPlayerCarDB::DestroyAdvData()
{
    for (int i = 0; i < kNumPictures; ++i) {
        CarPaintTable[i].Release();
        LogoPaintTable[i].Release();
        CarPreviewTable[i].Release();
    }
}

// Adds up entries 8 to 15, the pictures of profile 0. The result covers one profile, not six, and
// fits another only while its records report the same sizes.
unsigned int FEPlayerCarDB::GetSizeOfPreviewSaveData()
{
    unsigned int size = 0;
    for (int i = kPicturesPerOwner; i < 2 * kPicturesPerOwner; ++i) size += CarPreviewTable[i].GetSizeOfSaveData();
    return size;
}

unsigned int FEPlayerCarDB::GetSizeOfGlobalPreviewSaveData()
{
    unsigned int size = 0;
    for (int i = 0; i < kPicturesPerOwner; ++i) size += CarPreviewTable[i].GetSizeOfSaveData();
    return size;
}

unsigned int FEPlayerCarDB::GetSizeOfPaintSaveData()
{
    unsigned int size = 0;
    for (int i = kPicturesPerOwner; i < 2 * kPicturesPerOwner; ++i)
        size += CarPaintTable[i].GetSizeOfSaveData() + LogoPaintTable[i].GetSizeOfSaveData();
    return size;
}

unsigned int FEPlayerCarDB::GetSizeOfGlobalPaintSaveData()
{
    unsigned int size = 0;
    for (int i = 0; i < kPicturesPerOwner; ++i)
        size += CarPaintTable[i].GetSizeOfSaveData() + LogoPaintTable[i].GetSizeOfSaveData();
    return size;
}

// Where execution goes on past the assert, a wrong index yields null instead of a read past the
// six names.
const char* FEPlayerCarDB::GetPreviewFileNameForPlayer(int idx) const
{
    const bool valid = idx >= 0 && idx < MAX_NUM_PROFILES;
    bAssertMsg(valid, "idx >=0 && idx < MAX_NUM_PROFILES && mUserPreviewFilenames[idx] != NULL");
    return valid ? mUserPreviewFilenames[idx] : nullptr;
}

const char* FEPlayerCarDB::GetCarAndLogoFileNameForPlayer(int idx) const
{
    const bool valid = idx >= 0 && idx < MAX_NUM_PROFILES;
    bAssertMsg(valid, "idx >=0 && idx < MAX_NUM_PROFILES && mUserCarAndLogoFilenames[idx] != NULL");
    return valid ? mUserCarAndLogoFilenames[idx] : nullptr;
}

// ---- Lookups --------------------------------------------------------------------------

FECarRecord* FEPlayerCarDB::GetCarRecordByHandle(unsigned int handle)
{
    // A handle is either a table position, set by CreateNewCarRecord, or a preset's hash, so the
    // table is searched and not indexed. Asking for kFreeHandle finds the first unused slot, which
    // is why DeleteCar tests the handle again.
    for (FECarRecord& car : CarTable)
        if (car.Handle == handle) return &car;
    return nullptr;
}

FECarRecord* FEPlayerCarDB::GetCarByIndex(int index)
{
    return index >= 0 && index < kNumCarRecords ? &CarTable[index] : nullptr;
}

// Compares the hash of the car's debug name, worked out anew for each candidate, and not its
// handle. kNoFilter accepts a car of any kind.
FECarRecord* FEPlayerCarDB::GetCarRecordByHash(unsigned int hash, unsigned int filter)
{
    for (FECarRecord& car : CarTable) {
        // Deleting a car clears only the handle in its record, so without this test a deleted car
        // could still match by name.
        if (car.Handle == FECarRecord::kFreeHandle) continue;
        const char* name = car.GetDebugName();
        if (name == nullptr || bStringHashUpper(name) != hash) continue;
        if (filter == FECarRecord::kNoFilter || car.MatchesFilter(static_cast<int>(filter))) return &car;
    }
    return nullptr;
}

unsigned int FEPlayerCarDB::GetDefaultCar() const
{
    return Attrib::Gen::frontend(Attrib::StringToKey("default"), 0).DefaultCar();
}

// The handle can be as high as 255 while the table ends at 205. Callers take null to mean a car
// without a customisation, so kNoHandle must stay outside the table.
FECustomizationRecord* FEPlayerCarDB::GetCustomizationRecordByHandle(unsigned char handle)
{
    return handle < kNumCustomizations ? &Customizations[handle] : nullptr;
}

FECarPaintRecord* FEPlayerCarDB::GetCarPaintRecordByHandle(unsigned char handle)
{
    return handle < kNumPictures ? &CarPaintTable[handle] : nullptr;
}

FELogoPaintRecord* FEPlayerCarDB::GetLogoPaintRecordByHandle(unsigned char handle)
{
    return handle < kNumPictures ? &LogoPaintTable[handle] : nullptr;
}

FECarPreviewRecord* FEPlayerCarDB::GetCarPreviewRecordByHandle(unsigned char handle)
{
    return handle < kNumPictures ? &CarPreviewTable[handle] : nullptr;
}

// ---- Counts ---------------------------------------------------------------------------

int FEPlayerCarDB::GetNumCars(unsigned int filter) const
{
    int count = 0;
    for (const FECarRecord& car : CarTable)
        if (car.Handle != FECarRecord::kFreeHandle && car.MatchesFilter(static_cast<int>(filter))) ++count;
    return count;
}

// The added bits 0x000F0004 are among those CreateNewCustomCar gives its cars, so the two must
// change together.
int FEPlayerCarDB::GetNumQuickRaceCars(unsigned int slotBits) const
{
    bAssertMsg(IsSlotFilter(slotBits), "Invalid slot filter bit");
    return GetNumCars(slotBits | 0x000F0004u);
}

int FEPlayerCarDB::GetNumCareerCars(unsigned int slotBits) const
{
    bAssertMsg(IsSlotFilter(slotBits), "Invalid slot filter bit");
    return GetNumCars(slotBits | 0x000F0002u);
}

// Counts only cars that hold a customisation, because the limit it serves,
// kMaxPresetCustomizations, concerns that table. The filter adds three kind bits: 0x38 is 0x20 +
// 0x10 + 0x08.
int FEPlayerCarDB::GetNumPresetCarsCustomizationRecords(unsigned int slotBits) const
{
    bAssertMsg(IsSlotFilter(slotBits), "Invalid slot filter bit");
    int count = 0;
    for (const FECarRecord& car : CarTable)
        if (car.Handle != FECarRecord::kFreeHandle && car.Customization != FECarRecord::kNoHandle &&
            car.MatchesFilter(static_cast<int>(slotBits | 0x000F0038u)))
            ++count;
    return count;
}

int FEPlayerCarDB::GetNumFreeCareerCars(int profile) const
{
    return kMaxQuickRaceCars - GetNumCareerCars(FECarRecord::kFirstProfileBit << profile);
}

// ---- Creation and deletion -------------------------------------------------------------

FECarRecord* FEPlayerCarDB::CreateNewCarRecord()
{
    // Takes the lowest free slot and marks it used with a handle equal to its index: slot 12 gets
    // handle 12. A caller that gives up later must set Handle back to kFreeHandle, or the slot
    // stays taken.
    for (int i = 0; i < kNumCarRecords; ++i) {
        FECarRecord& car = CarTable[i];
        if (car.Handle != FECarRecord::kFreeHandle) continue;
        car.Default();
        car.Handle = static_cast<unsigned int>(i);
        return &car;
    }
    return nullptr;
}

FECustomizationRecord* FEPlayerCarDB::CreateNewCustomizationRecord()
{
    for (int i = 0; i < kNumCustomizations; ++i) {
        FECustomizationRecord& record = Customizations[i];
        if (record.Handle != FECustomizationRecord::kFreeHandle) continue;
        // The lists go first, while the record still holds their heads; once those are overwritten
        // the pool entries could not be found again.
        FreeLists(record);
        record.Default();
        record.SetHandle(static_cast<unsigned char>(i));
        record.SetDefaultPaint();
        return &record;
    }
    return nullptr;
}

void FEPlayerCarDB::ResetCustomizationRecord(unsigned char handle)
{
    if (handle >= kNumCustomizations) return;
    FreeLists(Customizations[handle]);
    Customizations[handle].Default();
}

// Returns a record's part and vinyl entries to the shared pools. The heads are reset at once
// because the entries may soon belong to another car, and a second call with the old heads would
// free them there.
void FEPlayerCarDB::FreeLists(FECustomizationRecord& record)
{
    CarParts.DefaultList(record.FirstCarPartRecordIndex);
    record.FirstCarPartRecordIndex = FECustomizationRecord::kNoList;
    Vinyls.DefaultList(record.FirstVinylRecordIndex);
    record.FirstVinylRecordIndex = FECustomizationRecord::kNoList;
}

// The member pointer lets one search serve paint, logo and preview. For profile 1 the range is 16
// to 23: with 16 and 17 held by cars the result is 18, and with eight taken it is -1. The profile
// must be below 6.
int FEPlayerCarDB::FirstUnusedPicture(int profile, unsigned char FECarRecord::*field) const
{
    const int first = FirstPicture(profile);
    for (int i = first; i < first + kPicturesPerOwner; ++i) {
        bool used = false;
        // A picture has no mark of its own for being in use. It is taken when some car's field
        // names it, hence a pass over the car table for each candidate.
        for (const FECarRecord& car : CarTable) used = used || car.*field == i;
        if (!used) return i;
    }
    return -1;
}

// Nothing is reserved until the caller stores the returned index in a car; two calls without that
// in between give the same picture. kNoHandle means the owner's eight are taken.
unsigned char FEPlayerCarDB::CreateNewCarPaintRecord(int profile)
{
    const int i = FirstUnusedPicture(profile, &FECarRecord::CarPaintHandle);
    if (i < 0) return FECarRecord::kNoHandle;
    CarPaintTable[i].ValidateBuffers();
    return static_cast<unsigned char>(i);
}

unsigned char FEPlayerCarDB::CreateNewLogoPaintRecord(int profile)
{
    const int i = FirstUnusedPicture(profile, &FECarRecord::LogoPaintHandle);
    if (i < 0) return FECarRecord::kNoHandle;
    LogoPaintTable[i].ValidateBuffers();
    return static_cast<unsigned char>(i);
}

unsigned char FEPlayerCarDB::CreateNewCarPreviewRecord(int profile)
{
    const int i = FirstUnusedPicture(profile, &FECarRecord::CarPreviewHandle);
    if (i < 0) return FECarRecord::kNoHandle;
    CarPreviewTable[i].ValidateBuffers();
    return static_cast<unsigned char>(i);
}

// Works on an owner, not on one car: -1 resets entries 0 to 7, profile 0 resets 8 to 15. Cars keep
// their handles to these entries.
void FEPlayerCarDB::ResetCarPaintRecord(int profile)
{
    for (int i = FirstPicture(profile); i < FirstPicture(profile) + kPicturesPerOwner; ++i) CarPaintTable[i].Default();
}

void FEPlayerCarDB::ResetLogoPaintRecord(int profile)
{
    for (int i = FirstPicture(profile); i < FirstPicture(profile) + kPicturesPerOwner; ++i) LogoPaintTable[i].Default();
}

void FEPlayerCarDB::ResetCarPreviewRecord(int profile)
{
    for (int i = FirstPicture(profile); i < FirstPicture(profile) + kPicturesPerOwner; ++i) CarPreviewTable[i].Default();
}

void FEPlayerCarDB::ReleaseCarPaintRecord(int profile)
{
    for (int i = FirstPicture(profile); i < FirstPicture(profile) + kPicturesPerOwner; ++i) CarPaintTable[i].Release();
}

void FEPlayerCarDB::ReleaseLogoPaintRecord(int profile)
{
    for (int i = FirstPicture(profile); i < FirstPicture(profile) + kPicturesPerOwner; ++i) LogoPaintTable[i].Release();
}

// Shared by the quick race and career variants, which check their car limits first. The source's
// customisation is not copied: the new car starts from stock parts in a record of its own, with
// its own pictures or none.
FECarRecord* FEPlayerCarDB::CreateCar(unsigned int sourceHandle, unsigned int filterBits, int profile)
{
    FECarRecord* source = GetCarRecordByHandle(sourceHandle);
    if (source == nullptr) return nullptr;
    FECarRecord* car = CreateNewCarRecord();
    if (car == nullptr) return nullptr;
    *car = *source;
    FECustomizationRecord* record = CreateNewCustomizationRecord();
    if (record == nullptr) {
        car->Handle = FECarRecord::kFreeHandle;
        return nullptr;
    }
    car->Customization = record->GetHandle();
    // Pictures are given out only with the memory card enabled. Running out of them does not stop
    // the creation; the car is kept with kNoHandle.
    const bool pictures = IsMemcardEnabled != 0;
    car->CarPaintHandle = pictures ? CreateNewCarPaintRecord(profile) : FECarRecord::kNoHandle;
    car->LogoPaintHandle = pictures ? CreateNewLogoPaintRecord(profile) : FECarRecord::kNoHandle;
    car->CarPreviewHandle = pictures ? CreateNewCarPreviewRecord(profile) : FECarRecord::kNoHandle;
    // Keeps the source's class bits and replaces the others with those of the new kind.
    car->FilterBits = (car->FilterBits & FECarRecord::kClassMask) | filterBits;
    record->mType = source->GetType();
    RideInfo ride;
    ride.Init(static_cast<CarType>(record->mType), CarRenderUsage_Player, 0, 0, 0);
    ride.SetStockParts();
    record->WriteRideIntoRecord(&ride);
    return car;
}

// Adds a quick race car, up to eight. Owner -1 draws on the eight global pictures, so the limit
// and the number of pictures agree.
FECarRecord* FEPlayerCarDB::CreateNewCustomCar(unsigned int sourceHandle)
{
    if (GetNumCars(0xFC0F0004u) >= kMaxQuickRaceCars) return nullptr;
    return CreateCar(sourceHandle, 0xFC0F0004u, -1);
}

// Limits a profile to 48 career cars. It owns only eight pictures of a kind, so later cars can end
// up without one.
FECarRecord* FEPlayerCarDB::CreateNewCareerCar(unsigned int sourceHandle, int profile)
{
    if (profile < 0 || profile >= MAX_NUM_PROFILES) return nullptr;
    const unsigned int slot = FECarRecord::kFirstProfileBit << profile;
    if (GetNumCareerCars(slot) >= kMaxCareerCars) return nullptr;
    return CreateCar(sourceHandle, slot | 0x000F0002u, profile);
}

FECarRecord* FEPlayerCarDB::CreateNewPresetCar(const char* presetName, unsigned int kindBits)
{
    return CreateNewPresetCar(FEHashUpper(presetName), kindBits);
}

// The preset's hash becomes the car's handle, so GetCarRecordByHandle can find the car by that
// hash. The caller has to look for an existing car first, as AwardRivalCar does.
FECarRecord* FEPlayerCarDB::CreateNewPresetCar(unsigned int presetHash, unsigned int kindBits)
{
    // Keeps presets from using up the table: past 150, the other 56 of the 206 customisations are
    // out of their reach.
    if (GetNumPresetCarsCustomizationRecords(FECarRecord::kProfileMask) >= kMaxPresetCustomizations) {
        bAssertMsg(false, "Too many preset cars");
        return nullptr;
    }
    PresetCar* preset = FindFEPresetCar(presetHash);
    if (preset == nullptr) return nullptr;
    const unsigned int vehicleKey = static_cast<unsigned int>(preset->VehicleKey);
    if (!Attrib::Gen::pvehicle(vehicleKey, 0).IsValid()) return nullptr;
    FECarRecord* car = CreateNewCarRecord();
    if (car == nullptr) return nullptr;
    // Replaces the index handle before SetCarToPreset, which finds the car by it.
    car->Handle = presetHash;
    FECustomizationRecord* record = CreateNewCustomizationRecord();
    if (record == nullptr) {
        car->Handle = FECarRecord::kFreeHandle;
        return nullptr;
    }
    car->Customization = record->GetHandle();
    // The customisation must already be linked, because SetCarToPreset fills it through the car's
    // Customization field.
    SetCarToPreset(car->Handle, preset);
    record->mType = car->GetType();
    const Attrib::Gen::presetride ride(Attrib::StringToLowerCaseKey(preset->PresetName), 0);
    if (ride.IsValid()) {
        // The upgrades go onto a local vehicle and reach the record only when ApplyPreset
        // succeeds; Clear runs in both cases.
        Attrib::Gen::pvehicle copy(vehicleKey, 0);
        if (Physics::Upgrades::ApplyPreset(copy, ride)) record->WritePhysicsIntoRecord(copy);
        Physics::Upgrades::Clear(copy);
    }
    // Overwrites the filter bits SetCarToPreset took from the preset, so it has to come after that
    // call.
    car->FilterBits = kindBits | FECarRecord::kClassMask;
    return car;
}

FECarRecord* FEPlayerCarDB::CreateNewSkinnedCar(unsigned int skinHash, unsigned int feKey, unsigned int vehicleKey)
{
    PresetSkin* skin = FindFEPresetSkin(skinHash);
    if (skin == nullptr) return nullptr;
    FECarRecord* car = CreateNewCarRecord();
    if (car == nullptr) return nullptr;
    FECustomizationRecord* record = CreateNewCustomizationRecord();
    if (record == nullptr) {
        car->Handle = FECarRecord::kFreeHandle;
        return nullptr;
    }
    car->FEKey = feKey;
    car->VehicleKey = vehicleKey;
    car->Default();
    car->Customization = record->GetHandle();
    record->mType = car->GetType();
    RideInfo ride;
    ride.Init(static_cast<CarType>(record->mType), CarRenderUsage_Player, 0, 0, 0);
    ride.SetStockParts();
    // The skin goes on after the stock parts; in the other order SetStockParts could replace what
    // the skin had set.
    ride.FillWithPreset(skin);
    record->WriteRideIntoRecord(&ride);
    return car;
}

// Awarding the same preset twice makes no second car: the one found by its hash is reused and only
// gains filter bits. Null means an unknown preset or a failed creation.
FECarRecord* FEPlayerCarDB::AwardRivalCar(unsigned int presetHash, unsigned int extraBits)
{
    // A reward naming a car the disc has no preset for is reported, not fatal.
    PresetCar* preset = FindFEPresetCar(presetHash);
    FECarRecord* car = preset != nullptr ? GetCarRecordByHandle(presetHash) : nullptr;
    if (preset != nullptr && car == nullptr) car = CreateNewPresetCar(preset->PresetName, extraBits | FECarRecord::kPresetShown);
    if (car == nullptr) {
        bReleasePrintf("FEPlayerCarDB: rival car 0x%08x cannot be awarded\n", presetHash);
        return nullptr;
    }
    car->FilterBits |= extraBits | FECarRecord::kPresetShown;
    return car;
}

// A kindMask of 0 deletes a car of any kind; otherwise the car must share at least one bit with
// the mask. The unnamed flag has no effect.
bool FEPlayerCarDB::DeleteCar(unsigned int handle, unsigned int kindMask, bool)
{
    FECarRecord* car = GetCarRecordByHandle(handle);
    if (car == nullptr || car->Handle == FECarRecord::kFreeHandle) return false;
    if (kindMask != 0 && (car->FilterBits & kindMask) == 0) return false;
    // The rest of the record stays readable, and the steps below still need its customisation and
    // picture handles.
    car->Handle = FECarRecord::kFreeHandle;
    // The customisation goes back to the free list with its lists freed, so
    // deleted cars never use up the table or the pools.
    if (FECustomizationRecord* record = GetCustomizationRecordByHandle(car->Customization)) {
        FreeLists(*record);
        record->Default();
        record->SetHandle(FECustomizationRecord::kFreeHandle);
    }
    if (FECarPaintRecord* paint = GetCarPaintRecordByHandle(car->CarPaintHandle)) paint->Default();
    if (FELogoPaintRecord* logo = GetLogoPaintRecordByHandle(car->LogoPaintHandle)) logo->Default();
    if (FECarPreviewRecord* preview = GetCarPreviewRecordByHandle(car->CarPreviewHandle)) preview->Default();
    return true;
}

// Frees the car slots only. Customisations, their lists and the pictures keep their contents, so
// emptying the stable also takes DeleteAllCustomizations.
void FEPlayerCarDB::DeleteAllCars()
{
    for (FECarRecord& car : CarTable) car.Handle = FECarRecord::kFreeHandle;
}

// Goes over used and unused records alike. Cars that name one of these records are not changed, so
// they have to be deleted as well.
void FEPlayerCarDB::DeleteAllCustomizations()
{
    for (FECustomizationRecord& record : Customizations) {
        record.SetHandle(FECustomizationRecord::kFreeHandle);
        FreeLists(record);
        record.Default();
    }
}

// ---- Presets and rides ----------------------------------------------------------------

void FEPlayerCarDB::SetCarToPreset(unsigned int handle, PresetCar* preset)
{
    FECarRecord* car = GetCarRecordByHandle(handle);
    bAssertMsg(car != nullptr, "car_record");
    if (car == nullptr || preset == nullptr) return;
    car->FEKey = static_cast<unsigned int>(preset->FEKey);
    car->VehicleKey = static_cast<unsigned int>(preset->VehicleKey);
    // Replaces the car's whole set of filter bits. A car without a customisation gets the keys and
    // these bits and nothing more.
    car->FilterBits = preset->FilterBits;
    if (FECustomizationRecord* record = GetCustomizationRecordByHandle(car->Customization)) record->BecomePreset(preset);
}

// With an unknown handle the ride is left as it came, without even Init, and the caller gets no
// sign of it. The player number is ignored.
void FEPlayerCarDB::BuildRideForPlayer(unsigned int handle, int, RideInfo* ride)
{
    FECarRecord* car = GetCarRecordByHandle(handle);
    if (car == nullptr || ride == nullptr) return;
    ride->Init(car->GetType(), CarRenderUsage_Player, 0, 0, 0);
    ride->mCarPaintHandle = car->CarPaintHandle;
    ride->mLogoPaintHandle = car->LogoPaintHandle;
    if (FECustomizationRecord* record = GetCustomizationRecordByHandle(car->Customization)) {
        record->WriteRecordIntoRide(ride, -1);
    } else {
        // Without a customisation there are no stored parts or paint to apply, so the ride gets
        // stock parts and a random paint.
        ride->SetRandomPaint();
        ride->SetStockParts();
    }
}

// An unknown car and a car without a customisation give the same answer: false, with the vehicle
// left untouched.
bool FEPlayerCarDB::WriteRecordIntoPhysics(unsigned int handle, Attrib::Gen::pvehicle& vehicle)
{
    FECarRecord* car = GetCarRecordByHandle(handle);
    FECustomizationRecord* record = car != nullptr ? GetCustomizationRecordByHandle(car->Customization) : nullptr;
    if (record == nullptr) return false;
    record->WriteRecordIntoPhysics(vehicle);
    return true;
}
