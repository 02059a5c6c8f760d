// Customisation record operations: identity, copying, parts, paints, vinyl
// slots and body-morph amounts. Lists live in the global profile's stable.
#include "database/carstable/FECustomizationRecord.h"

#include <cstring>
#include <new>

#include "cars/CarPartDatabase.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "database/GlobalProfile.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "frontend/feng/FEHash.h"

namespace {

// Edits one car's customisation, whose parts and vinyls are linked lists in pools shared by the
// whole stable. The record keeps only the head index of each list, so it must release its lists
// before dropping or replacing a head. Each list operation fetches the stable anew and does
// nothing, or returns an empty result, when there is none. Paints, tunings and morph amounts sit
// in the record itself, with paints held as part indexes and translated to part pointers at the
// interface. Morph access goes through one shared range check.
unsigned short PartIndexOrNone(DBCarPart* part)
{
    return static_cast<unsigned short>(part != nullptr ? CarPartDB.GetPartIndex(part) : -1);
}

}  // namespace

// Callers must be ready for null, and each one here tests for it before touching a pool.
FEPlayerCarDB* FECustomizationRecord::Stable() { return GetGlobalCarStable(); }

// Both list heads start as kNoList through their member initialisers, so the Default call here
// frees nothing and never asks for the stable.
FECustomizationRecord::FECustomizationRecord()
{
    for (FEPaintColour& paint : mPaint) paint.Default();
    SetHandle(kFreeHandle);
    Default();
}

// Handle and mType are not reset here, so a caller that changes the car's type must set mType
// itself, as WriteRideIntoRecord does.
void FECustomizationRecord::Default()
{
    // Rebuilding a car in use (a preview, a preset) must give its entries
    // back to the pools, or every rebuild would leak them into the save.
    DeletePartList();
    DeleteVinylList();
    InstalledPhysics.Default();
    std::memset(Tunings, 0, sizeof Tunings);
    ActiveTuning = CTT_SETTING_1;
    Preset = 0;
    std::memset(&asRecord, 0, sizeof asRecord);
    mRideHeightDrop = 0.0f;
    for (FEPaintColour& paint : mPaint) paint.Default();
    PhysicsInventory.ClearAll();
    mFastVinyl = false;
}

FECustomizationRecord& FECustomizationRecord::operator=(const FECustomizationRecord& other)
{
    // Without this test, assigning a record to itself would free its lists and then try to copy
    // them.
    if (this == &other) return *this;
    asRecord = other.asRecord;
    // The old lists go first, so their entries are back in the pools before the copies ask for new
    // ones. Both heads are then kNoList, which is what they remain if there is no stable.
    DeletePartList();
    DeleteVinylList();
    if (FEPlayerCarDB* stable = Stable()) {
        // Each record needs a list of its own: sharing a head would let one car's DeletePartList
        // free the parts of the other.
        FirstCarPartRecordIndex = stable->CarParts.CopyList(other.FirstCarPartRecordIndex);
        FirstVinylRecordIndex = stable->Vinyls.CopyList(other.FirstVinylRecordIndex);
    }
    InstalledPhysics = other.InstalledPhysics;
    std::memcpy(Tunings, other.Tunings, sizeof Tunings);
    ActiveTuning = other.ActiveTuning;
    Preset = other.Preset;
    mType = other.mType;
    mRideHeightDrop = other.mRideHeightDrop;
    // Paints travel as part pointers and are turned back into indexes by SetPaint.
    for (int i = 0; i < 2; ++i) {
        FeCust::ColourPartData paint;
        other.GetPaint(i, &paint);
        SetPaint(i, paint);
    }
    return *this;
}

void FECustomizationRecord::DeletePartList()
{
    if (FirstCarPartRecordIndex != kNoList)
        if (FEPlayerCarDB* stable = Stable()) stable->CarParts.DefaultList(FirstCarPartRecordIndex);
    // The head is cleared even when no stable was found, so a stale index is never followed later.
    FirstCarPartRecordIndex = kNoList;
}

void FECustomizationRecord::DeleteVinylList()
{
    if (FirstVinylRecordIndex != kNoList)
        if (FEPlayerCarDB* stable = Stable()) stable->Vinyls.DefaultList(FirstVinylRecordIndex);
    FirstVinylRecordIndex = kNoList;
}

// A null preset still clears the record. Otherwise the preset is expanded into a temporary car
// description, which is then read back into this record.
void FECustomizationRecord::BecomePreset(PresetCar* preset)
{
    Default();
    if (preset == nullptr) return;
    RideInfo ride;
    ride.FillWithPreset(FEHashUpper(preset->PresetName));
    WriteRideIntoRecord(&ride);
    mType = ride.Type;
    mFastVinyl = false;
    // This has to come after WriteRideIntoRecord, which calls Default and would set Preset back to
    // 0.
    Preset = static_cast<int>(bStringHashUpper(preset->PresetName));
}

bool FECustomizationRecord::IsInstalledPartsEqual(const FECustomizationRecord& other) const
{
    FEPlayerCarDB* stable = Stable();
    // Without a stable the answer is false, even for two records that both have no list.
    return stable != nullptr && stable->CarParts.AreListsEqual(FirstCarPartRecordIndex, other.FirstCarPartRecordIndex);
}

// ---- Parts and physics ---------------------------------------------------------------

DBCarPart* FECustomizationRecord::GetInstalledPart(CarType carType, int slot) const
{
    FEPlayerCarDB* stable = Stable();
    // The lookup gets a copy of the head, so this const method cannot have its list head changed
    // by the call.
    unsigned short head = FirstCarPartRecordIndex;
    return stable != nullptr ? stable->GetInstalledPart(head, carType, slot) : nullptr;
}

bool FECustomizationRecord::SetInstalledPart(int slot, DBCarPart* part, CarType carType, bool only)
{
    FEPlayerCarDB* stable = Stable();
    if (stable == nullptr) return false;
    // The flag picks the stable's operation; both work on this record's own head and hand back
    // their result unchanged.
    return only ? stable->SetOnlyInstalledPart(FirstCarPartRecordIndex, carType, slot, part)
                : stable->SetInstalledPart(FirstCarPartRecordIndex, carType, slot, part);
}

void FECustomizationRecord::UnInstallPart(CarType carType, int slot)
{
    if (FEPlayerCarDB* stable = Stable()) stable->UnInstallPart(FirstCarPartRecordIndex, carType, slot);
}

bool FECustomizationRecord::IsPartInInventory(DBCarPart* part)
{
    FEPlayerCarDB* stable = Stable();
    return stable != nullptr && stable->IsPartInInventory(FirstCarPartRecordIndex, part);
}

void FECustomizationRecord::WriteRecordIntoPhysics(Attrib::Gen::pvehicle& vehicle) const
{
    Physics::Upgrades::SetPackage(vehicle, InstalledPhysics);
}

void FECustomizationRecord::WritePhysicsIntoRecord(const Attrib::Gen::pvehicle& vehicle)
{
    Physics::Upgrades::GetPackage(vehicle, InstalledPhysics);
}

// ---- Paints -------------------------------------------------------------------------

void FECustomizationRecord::GetPaint(int index, FeCust::ColourPartData* out) const
{
    // A bad index leaves the caller's struct untouched, so it should hold usable values
    // beforehand.
    if (index < 0 || index >= 2 || out == nullptr) return;
    out->hue = CarPartDB.GetCarPartByIndex("GetPaint", mPaint[index].hue);
    out->group = CarPartDB.GetCarPartByIndex("GetPaint", mPaint[index].group);
    out->s = mPaint[index].s;
    out->b = mPaint[index].b;
}

void FECustomizationRecord::SetPaint(int index, FeCust::ColourPartData cpd)
{
    if (index < 0 || index > 1) return;
    // A null part is stored as 0xFFFF, the low 16 bits of -1, whereas a cleared paint holds
    // 0x7FFF. Code reading a stored hue must treat both as no paint, as WriteRecordIntoRide does.
    mPaint[index].hue = PartIndexOrNone(cpd.hue);
    mPaint[index].group = PartIndexOrNone(cpd.group);
    mPaint[index].s = cpd.s;
    mPaint[index].b = cpd.b;
}

// ---- Vinyl slots ----------------------------------------------------------------------

FEVinylRecord* FECustomizationRecord::VinylSlot(int slot) const
{
    FEPlayerCarDB* stable = Stable();
    // A null result makes the slot setters do nothing and the getters return null or false.
    return stable != nullptr ? stable->Vinyls.GetElement(FirstVinylRecordIndex, slot) : nullptr;
}

int FECustomizationRecord::GetNumVinylSlots() const
{
    FEPlayerCarDB* stable = Stable();
    return stable != nullptr ? stable->Vinyls.GetSize(FirstVinylRecordIndex) : 0;
}

DBCarPart* FECustomizationRecord::GetInstalledVinyl(int slot) const
{
    const FEVinylRecord* vinyl = VinylSlot(slot);
    return vinyl != nullptr ? CarPartDB.GetCarPartByIndex("GetInstalledVinyl", vinyl->GetValue()) : nullptr;
}

void FECustomizationRecord::SetInstalledVinyl(int slot, DBCarPart* part)
{
    // Null does not empty a slot; DeleteVinylSlot is the way to remove one.
    if (part == nullptr) return;
    if (FEPlayerCarDB* stable = Stable()) stable->SetInstalledVinyl(FirstVinylRecordIndex, slot, part);
}

PackedVinylTransform* FECustomizationRecord::GetVinylTransform(int slot) const
{
    FEVinylRecord* vinyl = VinylSlot(slot);
    // This points into the pool entry itself, so writing through it edits the car, and it must not
    // be kept after the slot is deleted.
    return vinyl != nullptr ? &vinyl->mTransform : nullptr;
}

void FECustomizationRecord::SetVinylTransform(int slot, const PackedVinylTransform* transform)
{
    FEVinylRecord* vinyl = VinylSlot(slot);
    if (vinyl != nullptr && transform != nullptr) vinyl->mTransform = *transform;
}

bool FECustomizationRecord::GetVinylMirror(int slot) const
{
    const FEVinylRecord* vinyl = VinylSlot(slot);
    return vinyl != nullptr && vinyl->mIsMirrored;
}

void FECustomizationRecord::SetVinylMirror(int slot, bool mirror)
{
    if (FEVinylRecord* vinyl = VinylSlot(slot)) vinyl->mIsMirrored = mirror;
}

void FECustomizationRecord::GetInstalledVinylColour(int slot, VINYL_AREAS area, FeCust::ColourPartData* out) const
{
    if (out == nullptr) return;
    const FEVinylRecord* vinyl = VinylSlot(slot);
    if (vinyl == nullptr || area < 0 || area >= FEVinylRecord::kNumColours) {
        // Only the hue is written on failure, so callers must check it before using s and b, which
        // keep their former values.
        out->hue = nullptr;
        return;
    }
    const FEModifiedColour& colour = vinyl->mc[area];
    out->s = colour.s;
    out->b = colour.b;
    out->hue = colour.colour == kNoPart ? nullptr : CarPartDB.GetCarPartByIndex("GetInstalledVinylColour", colour.colour);
}

void FECustomizationRecord::SetVinylSlotColour(int slot, VINYL_AREAS area, FeCust::ColourPartData cpd)
{
    FEVinylRecord* vinyl = VinylSlot(slot);
    if (vinyl == nullptr || area < 0 || area >= FEVinylRecord::kNumColours) return;
    FEModifiedColour& colour = vinyl->mc[area];
    colour.s = cpd.s;
    colour.b = cpd.b;
    if (cpd.hue == nullptr) {
        colour.colour = kNoPart;
        return;
    }
    const int index = CarPartDB.GetPartIndex(cpd.hue);
    // The highest index accepted, 32766, is one below kNoPart, so a real part can never read back
    // as no hue. For an index outside the range the slot keeps its former hue.
    if (index >= 0 && index <= 32766) colour.colour = static_cast<unsigned short>(index);
}

void FECustomizationRecord::DeleteVinylSlot(int slot)
{
    if (FEPlayerCarDB* stable = Stable()) stable->Vinyls.DeleteElement(FirstVinylRecordIndex, slot);
}

// ---- Body morphing --------------------------------------------------------------------

namespace {
// The result is returned as well as asserted, so callers still skip the array access if execution
// continues past a failed assertion.
bool ValidMorph(int region, int zone)
{
    const bool regionOk = region >= 0 && region < RegionNum;
    const bool zoneOk = zone >= 0 && zone < KurvikRegion::SculptZoneNum;
    bAssertMsg(regionOk, "region >= 0 && region < Kurvik::RegionNum");
    bAssertMsg(zoneOk, "zone >= 0 && zone < KurvikRegion::SculptZoneNum");
    return regionOk && zoneOk;
}
}  // namespace

void FECustomizationRecord::SetSculptZoneAmount(int region, int zone, float amount)
{
    if (ValidMorph(region, zone)) asRecord.mAmounts[region][zone] = amount;
}

float FECustomizationRecord::GetSculptZoneAmount(int region, int zone) const
{
    return ValidMorph(region, zone) ? asRecord.mAmounts[region][zone] : 0.0f;
}

void FECustomizationRecord::CopyKurvikRegion(int region, const float* values)
{
    // Zone 0 is passed only to satisfy the check, since the whole region is copied. The source
    // must hold a full region of floats.
    if (!ValidMorph(region, 0) || values == nullptr) return;
    std::memcpy(asRecord.mAmounts[region], values, sizeof asRecord.mAmounts[region]);
}

// The caller owns the returned block and must free it. Its contents can be handed to
// CopyKurvikRegion to restore the region, and null means a bad region or a failed allocation.
float* FECustomizationRecord::NewBackupKurvikRegion(int region) const
{
    if (!ValidMorph(region, 0)) return nullptr;
    void* block = operator new[](sizeof(float) * KurvikRegion::SculptZoneNum, kMemCategory_Gameplay,
                                 "float[KurvikRegion::SculptZoneNum]", 0);
    if (block == nullptr) return nullptr;
    float* copy = static_cast<float*>(block);
    std::memcpy(copy, asRecord.mAmounts[region], sizeof asRecord.mAmounts[region]);
    return copy;
}
