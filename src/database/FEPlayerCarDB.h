// The player's car stable: car records by handle and their customisation records.
// Interim: small fixed tables their owner (or a test) fills; the profile
// operations record what was asked of them.
#pragma once

class VehicleCustomizations;

struct FECarRecord {
    unsigned int Handle;
    unsigned int VehicleKey;
    unsigned char Customization;  // customisation handle, 0xFF for none
    unsigned char CarPaintHandle;
    unsigned char LogoPaintHandle;
    unsigned char Tier;  // car class 1 to 3 (interim: set by the stable's owner)
    // Bit 1: customised; 1 << (26 + slot): owned by that user profile.
    unsigned int FilterBits;
    int GetTier() const { return Tier; }
    // The hash of the car's localised name.
    // Interim: the vehicle key stands for it until the stable keeps car names.
    unsigned int GetNameHash() const { return VehicleKey; }
};

class FECustomizationRecord {
public:
    // Writes the record into the car's customisation (interim: nothing to write; true).
    bool WriteToGame(unsigned long vehicleKey, VehicleCustomizations* customizations) const;
    unsigned char Handle = 0;
};

class FEPlayerCarDB {
public:
    // The car records a profile walks.
    static constexpr int kNumCarRecords = 236;
    static constexpr int kMaxCars = 16;
    static constexpr int kMaxCustomizations = 16;
    static constexpr int kNumProfileSlots = 6;
    FECarRecord* GetCarRecordByHandle(unsigned int handle);
    // Record i of the stable, or null outside it.
    FECarRecord* GetCarByIndex(int index) { return index >= 0 && index < kMaxCars ? &mCars[index] : nullptr; }
    FECustomizationRecord* GetCustomizationRecordByHandle(unsigned char handle);

    // Interim: each counts the call (per slot or customisation handle).
    void Default() { ++mDefaults; }
    void InitAdvData() { ++mAdvDataInits; }
    void DestroyAdvData() { ++mAdvDataDestroys; }
    void ResetCarPaintRecord(int slot) { Count(mCarPaintResets, slot); }
    void ResetLogoPaintRecord(int slot) { Count(mLogoPaintResets, slot); }
    void ResetCarPreviewRecord(int slot) { Count(mCarPreviewResets, slot); }
    void ResetCustomizationRecord(unsigned char handle)
    {
        if (handle < kMaxCustomizations) ++mCustomizationResets[handle];
    }
    // Gives a car to the profiles whose ownership bits are set.
    void AwardRivalCar(unsigned int vehicleKey, unsigned int filterBits)
    {
        ++mRivalCarAwards;
        mLastRivalCar = vehicleKey;
        mLastRivalCarBits = filterBits;
    }

    FECarRecord mCars[kMaxCars] = {};
    int mNumCars = 0;
    FECustomizationRecord mCustomizations[kMaxCustomizations];
    int mNumCustomizations = 0;
    int mDefaults = 0;
    int mAdvDataInits = 0;
    int mAdvDataDestroys = 0;
    int mCarPaintResets[kNumProfileSlots] = {};
    int mLogoPaintResets[kNumProfileSlots] = {};
    int mCarPreviewResets[kNumProfileSlots] = {};
    int mCustomizationResets[kMaxCustomizations] = {};
    int mRivalCarAwards = 0;
    unsigned int mLastRivalCar = 0;
    unsigned int mLastRivalCarBits = 0;

private:
    static void Count(int (&counts)[kNumProfileSlots], int slot)
    {
        if (slot >= 0 && slot < kNumProfileSlots) ++counts[slot];
    }
};
