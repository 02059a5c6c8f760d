// The pick-up type enumeration, as messages carry it.
#pragma once

// Interim: a 32-bit enumeration that messages copy by value; the gameplay
// subsystem names the fourteen usable kinds 0 to 13.
enum ePickUpType : int {
    ePickUpType_Random = 14,
    ePickUpType_Total = 15,
};
static_assert(sizeof(ePickUpType) == 4);
