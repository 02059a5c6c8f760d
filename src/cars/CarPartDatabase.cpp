// The car part database (interim; see CarPartDatabase.h).
#include "cars/CarPartDatabase.h"

#include "core/hash/bStringHash.h"

CarPartDatabase CarPartDB;

CarTypeInfo CarTypeInfoArray[kNumCarTypes] = {
    {"mkestrel8", 0, false},
};

CarType CarPartDatabase::GetCarType(unsigned int nameHash) const
{
    for (int i = 0; i < kNumCarTypes; ++i) {
        const char* name = CarTypeInfoArray[i].BaseModelName;
        if (name != nullptr && bStringHash(name) == nameHash) return static_cast<CarType>(i);
    }
    return CARTYPE_NONE;
}

bool CarInfo_IsSkinned(CarType type)
{
    if (type < 0 || type >= kNumCarTypes) return false;
    return CarTypeInfoArray[type].Skinned;
}

int CarInfo_GetResourceCost(CarType, bool player, bool, bool lowRes)
{
    // Interim: fixed costs by kind of instance.
    if (player) return 640 * 1024;
    if (lowRes) return 128 * 1024;
    return 384 * 1024;
}
