// The pick-up type enumeration, as messages carry it.
#pragma once

// A 32-bit enumeration that messages copy by value: the fourteen usable kinds
// 0 to 13, then the random pick-up and the count.
enum ePickUpType : int {
    ePickUpType_Nitro = 0,
    ePickUpType_OilSlick = 1,
    ePickUpType_OffRoadTire = 2,
    ePickUpType_Rocket = 3,
    ePickUpType_Virus = 4,
    ePickUpType_EMP = 5,
    ePickUpType_WarpSpeed = 6,
    ePickUpType_SmokeVision = 7,
    ePickUpType_LongRangeRocket = 8,
    ePickUpType_Repair = 9,
    ePickUpType_ProtectiveShell = 10,
    ePickUpType_HeatOpponents = 11,
    ePickUpType_LoseHeat = 12,
    ePickUpType_CameraJammer = 13,
    ePickUpType_Random = 14,
    ePickUpType_Total = 15,
};
static_assert(sizeof(ePickUpType) == 4);
