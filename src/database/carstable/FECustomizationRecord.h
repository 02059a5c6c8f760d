// The customisation of one car of the stable: its part and vinyl lists (kept
// in the stable's pools), paints, body-morph amounts, physics upgrades and
// ride height; and its conversions to and from a car description.
#pragma once

#include <cstddef>

#include "cars/CarTypeInfo.h"
#include "cars/Kurvik.h"
#include "cars/PresetCar.h"
#include "database/FEBitField.h"
#include "database/carstable/FECarPartRecord.h"
#include "physics/PhysicsUpgrades.h"

class FEPlayerCarDB;
class RideInfo;
class VehicleCustomizations;
struct DBCarPart;
namespace Attrib { namespace Gen { class pvehicle; } }

enum VINYL_AREAS : int { VINYL_COLOUR0 = 0, VINYL_COLOUR1 = 1, VINYL_COLOUR2 = 2, VINYL_COLOUR3 = 3 };
enum eCustomTuningType : int { CTT_SETTING_1 = 0, CTT_SETTING_2 = 1, CTT_SETTING_3 = 2, CTT_NUM = 3 };

namespace FeCust {
// A colour as the customise screens exchange it.
struct ColourPartData {
    unsigned char s = 0;
    unsigned char b = 0;
    DBCarPart* hue = nullptr;
    DBCarPart* group = nullptr;
};
}  // namespace FeCust

// A custom paint: hue and paint group part indexes (0x7FFF: none) and steps.
struct FEPaintColour {
    unsigned short hue = 0x7FFF;
    unsigned short group = 0x7FFF;
    unsigned char s = 0;  // saturation step 0 to 14
    unsigned char b = 0;  // brightness step 0 to 9
    void Default() { *this = FEPaintColour(); }
};
static_assert(sizeof(FEPaintColour) == 6);

struct FECustomTuning {
    float Value[7];
};

class FECustomizationRecord {
public:
    static constexpr unsigned char kFreeHandle = 0xFF;
    static constexpr unsigned short kNoList = 0xFFFF;
    static constexpr unsigned short kNoPart = 0x7FFF;
    static constexpr int kSaveSize = 1136;
    static constexpr int kMorphOffset = 204;

    FECustomizationRecord();
    FECustomizationRecord(const FECustomizationRecord&) = delete;
    // Copies the car; handle, inventory bits and fast-vinyl flag stay.
    FECustomizationRecord& operator=(const FECustomizationRecord& other);

    // Clears the car. A record whose lists are in the stable frees them
    // first, so rebuilding a car never leaks pool entries.
    void Default();
    void SetHandle(unsigned char handle) { Handle = handle; }
    unsigned char GetHandle() const { return Handle; }
    void SetDefaultPaint() {}
    void DeletePartList();
    void DeleteVinylList();
    void BecomePreset(PresetCar* preset);
    bool IsInstalledPartsEqual(const FECustomizationRecord& other) const;

    DBCarPart* GetInstalledPart(CarType carType, int slot) const;
    bool SetInstalledPart(int slot, DBCarPart* part, CarType carType, bool only);
    void UnInstallPart(CarType carType, int slot);
    bool IsPartInInventory(DBCarPart* part);

    void WriteRecordIntoPhysics(Attrib::Gen::pvehicle& vehicle) const;
    void WritePhysicsIntoRecord(const Attrib::Gen::pvehicle& vehicle);

    void GetPaint(int index, FeCust::ColourPartData* out) const;
    void SetPaint(int index, FeCust::ColourPartData cpd);

    int GetNumVinylSlots() const;
    DBCarPart* GetInstalledVinyl(int slot) const;
    void SetInstalledVinyl(int slot, DBCarPart* part);
    PackedVinylTransform* GetVinylTransform(int slot) const;
    void SetVinylTransform(int slot, const PackedVinylTransform* transform);
    bool GetVinylMirror(int slot) const;
    void SetVinylMirror(int slot, bool mirror);
    void GetInstalledVinylColour(int slot, VINYL_AREAS area, FeCust::ColourPartData* out) const;
    void SetVinylSlotColour(int slot, VINYL_AREAS area, FeCust::ColourPartData cpd);
    void DeleteVinylSlot(int slot);

    void SetSculptZoneAmount(int region, int zone, float amount);
    float GetSculptZoneAmount(int region, int zone) const;
    void CopyKurvikRegion(int region, const float* values);
    float* NewBackupKurvikRegion(int region) const;

    void WriteRecordIntoRide(RideInfo* ride, int openLayer);
    void WriteRideIntoRecord(RideInfo* ride);
    void WriteToGame(unsigned long vehicleKey, VehicleCustomizations* out);

    // The 1136 saved bytes; padding and the reserved inventory bytes are written as zero.
    void Save(unsigned char* out) const;
    void Load(const unsigned char* in);

    unsigned short FirstCarPartRecordIndex = kNoList;
    unsigned short FirstVinylRecordIndex = kNoList;
    Physics::Upgrades::Package InstalledPhysics{};
    FEBitField<32> PhysicsInventory;
    unsigned char mReservedInventory[28] = {};
    FECustomTuning Tunings[CTT_NUM] = {};
    int ActiveTuning = CTT_SETTING_1;
    int Preset = 0;
    unsigned char Handle = kFreeHandle;
    unsigned char mPad[3] = {};
    int mType = CARTYPE_NONE;
    FEPaintColour mPaint[2];
    Kurvik::KurvikStateRecord asRecord{};
    float mRideHeightDrop = 0.0f;
    bool mFastVinyl = false;
    unsigned char mTailPad[3] = {};

private:
    // The stable whose pools hold this record's lists: the global profile's.
    static FEPlayerCarDB* Stable();
    FEVinylRecord* VinylSlot(int slot) const;
};
static_assert(sizeof(FECustomizationRecord) == 1136);
static_assert(offsetof(FECustomizationRecord, InstalledPhysics) == 4 &&
              offsetof(FECustomizationRecord, PhysicsInventory) == 60 && offsetof(FECustomizationRecord, Tunings) == 92 &&
              offsetof(FECustomizationRecord, ActiveTuning) == 176 && offsetof(FECustomizationRecord, Preset) == 180 &&
              offsetof(FECustomizationRecord, Handle) == 184 && offsetof(FECustomizationRecord, mType) == 188 &&
              offsetof(FECustomizationRecord, mPaint) == 192 && offsetof(FECustomizationRecord, asRecord) == 204 &&
              offsetof(FECustomizationRecord, mRideHeightDrop) == 1128 &&
              offsetof(FECustomizationRecord, mFastVinyl) == 1132);
