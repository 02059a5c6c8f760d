// The player's car stable: car records by handle and their customisation records.
// Interim: small fixed tables their owner (or a test) fills.
#pragma once

class VehicleCustomizations;

struct FECarRecord {
    unsigned int Handle;
    unsigned int VehicleKey;
    unsigned char Customization;  // customisation handle, 0xFF for none
    unsigned char CarPaintHandle;
    unsigned char LogoPaintHandle;
    unsigned char Tier;  // car class 1 to 3 (interim: set by the stable's owner)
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
    static constexpr int kMaxCars = 16;
    static constexpr int kMaxCustomizations = 16;
    FECarRecord* GetCarRecordByHandle(unsigned int handle);
    // Record i of the stable, or null outside it.
    FECarRecord* GetCarByIndex(int index) { return index >= 0 && index < kMaxCars ? &mCars[index] : nullptr; }
    FECustomizationRecord* GetCustomizationRecordByHandle(unsigned char handle);

    FECarRecord mCars[kMaxCars] = {};
    int mNumCars = 0;
    FECustomizationRecord mCustomizations[kMaxCustomizations];
    int mNumCustomizations = 0;
};
