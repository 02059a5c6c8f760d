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
    FECustomizationRecord* GetCustomizationRecordByHandle(unsigned char handle);

    FECarRecord mCars[kMaxCars] = {};
    int mNumCars = 0;
    FECustomizationRecord mCustomizations[kMaxCustomizations];
    int mNumCustomizations = 0;
};
