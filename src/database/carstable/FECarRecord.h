// One car of the player's car stable: two attribute keys, its filter bits
// and the handles of its customisation and pictures. Everything the menus
// show about the car is read from the attribute database on demand.
#pragma once

#include <cstddef>

#include "cars/CarTypeInfo.h"

class FECarRecord {
public:
    static constexpr unsigned int kFreeHandle = 0xFFFFFFFFu;
    static constexpr unsigned char kNoHandle = 0xFF;
    static constexpr unsigned int kPlaceholderFEKey = 0xF93A05C4u;
    static constexpr unsigned int kNoNameHash = 0x881F8EFAu;
    static constexpr int kSaveSize = 24;

    // Filter bits: kinds, classes and owner profiles.
    static constexpr unsigned int kStockShown = 0x01;
    static constexpr unsigned int kCareer = 0x02;
    static constexpr unsigned int kQuickRaceCustom = 0x04;
    static constexpr unsigned int kPresetShown = 0x08;  // also rival cars the career awards
    static constexpr unsigned int kPresetOther = 0x10;
    static constexpr unsigned int kStockHidden = 0x20;
    static constexpr unsigned int kKindMask = 0xBF;
    static constexpr unsigned int kClassMask = 0x000F0000;
    static constexpr unsigned int kProfileMask = 0xFC000000;
    static constexpr unsigned int kFirstProfileBit = 0x04000000;
    static constexpr unsigned int kNoFilter = 0xFC0F0000;

    FECarRecord() = default;
    FECarRecord(const FECarRecord& other) = default;
    // Takes the keys and filter bits; identity and handles stay.
    FECarRecord& operator=(const FECarRecord& other);

    // Clears the handles and bits, then (for a car in use) takes its class
    // and kind from its front-end attributes.
    void Default();

    CarType GetType() const;
    int GetTier() const;
    int GetCost() const;
    const char* GetDebugName() const;
    unsigned int GetFEKey() const;
    unsigned int GetFECarHash() const;
    unsigned int GetNameHash() const { return GetNameHash(GetFEKey()); }
    static unsigned int GetNameHash(unsigned int feKey);
    int GetSpeedStat() const { return GetSpeedStat(GetFEKey()); }
    int GetAccelerationStat() const { return GetAccelerationStat(GetFEKey()); }
    int GetHandlingStat() const { return GetHandlingStat(GetFEKey()); }
    int GetDriftingStat() const { return GetDriftingStat(GetFEKey()); }
    int GetEnduranceStat() const { return GetEnduranceStat(GetFEKey()); }
    const char* GetManufacturerName() const { return GetManufacturerName(GetFEKey()); }
    static int GetSpeedStat(unsigned int feKey);
    static int GetAccelerationStat(unsigned int feKey);
    static int GetHandlingStat(unsigned int feKey);
    static int GetDriftingStat(unsigned int feKey);
    static int GetEnduranceStat(unsigned int feKey);
    static const char* GetManufacturerName(unsigned int feKey);

    bool MatchesFilter(int filter) const;
    // The owner profile when exactly one profile bit is set, else -1.
    int GetProfileSlotFromFilter() const;

    // The 24 saved bytes; padding is written as zero.
    void Save(unsigned char* out) const;
    void Load(const unsigned char* in);

    unsigned int Handle = kFreeHandle;
    unsigned int FEKey = 0;
    unsigned int VehicleKey = 0;
    unsigned int FilterBits = 0;
    unsigned char Customization = kNoHandle;
    unsigned char CarPaintHandle = kNoHandle;
    unsigned char LogoPaintHandle = kNoHandle;
    unsigned char CarPreviewHandle = kNoHandle;
    bool CarIsUnlockedByDefault = false;
    unsigned char mPad = 0;
    unsigned short Padd = 0;
};
static_assert(sizeof(FECarRecord) == 24);
static_assert(offsetof(FECarRecord, FEKey) == 4 && offsetof(FECarRecord, VehicleKey) == 8 &&
              offsetof(FECarRecord, FilterBits) == 12 && offsetof(FECarRecord, Customization) == 16 &&
              offsetof(FECarRecord, CarPreviewHandle) == 19 && offsetof(FECarRecord, CarIsUnlockedByDefault) == 20 &&
              offsetof(FECarRecord, Padd) == 22);
