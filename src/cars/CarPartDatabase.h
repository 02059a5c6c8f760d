// The car part database and the car-type records: type look-up by name hash,
// skinned flag and the memory cost of a car's models.
// Interim: the type table names only the cars the game starts with; costs
// are fixed per kind until the car models are built.
#pragma once

enum CarType : int { CARTYPE_NONE = 86 };

struct CarTypeInfo {
    const char* BaseModelName;
    int ResourceSharingMode;  // 1 or 2: instances share one model cost
    bool Skinned;
};

constexpr int kNumCarTypes = 86;
extern CarTypeInfo CarTypeInfoArray[kNumCarTypes];

class CarPartDatabase {
public:
    void Init() {}
    // The type whose name has this bStringHash, or CARTYPE_NONE (86).
    CarType GetCarType(unsigned int nameHash) const;
};
extern CarPartDatabase CarPartDB;

// The car's skinned-model flag (false when absent).
bool CarInfo_IsSkinned(CarType type);
// Memory cost in bytes (a multiple of 1024) of one instance of the car's models.
int CarInfo_GetResourceCost(CarType type, bool player, bool, bool lowRes);
