// The player's car stable (interim; see FEPlayerCarDB.h).
#include "database/FEPlayerCarDB.h"

// Finds car and customisation records by handle, scanning the counted part of each fixed table
// from the start; the first match wins and an unknown handle gives null.
bool FECustomizationRecord::WriteToGame(unsigned long, VehicleCustomizations*) const { return true; }

FECarRecord* FEPlayerCarDB::GetCarRecordByHandle(unsigned int handle)
{
    for (int i = 0; i < mNumCars; ++i) {
        if (mCars[i].Handle == handle) return &mCars[i];
    }
    return nullptr;
}

FECustomizationRecord* FEPlayerCarDB::GetCustomizationRecordByHandle(unsigned char handle)
{
    for (int i = 0; i < mNumCustomizations; ++i) {
        if (mCustomizations[i].Handle == handle) return &mCustomizations[i];
    }
    return nullptr;
}
