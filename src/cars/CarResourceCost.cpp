// What one car costs the vehicle budget, and whether its models are skinned.
#include "attrib/AttribHash.h"
#include "attrib/gen/AttribGen.h"
#include "cars/CarPartDatabase.h"
#include "core/hash/bStringHash.h"

namespace {
// Works out a car type's share of the memory budget in bytes, and reads its skinned flag from the
// attribute database. Traffic cars add a fixed extra to their own cost, while others look up a row
// by the hash of their memory class.
struct CarMemoryInfo {
    const char* CarMemType;
    int Sizes[7];  // KB
};
// The budget uses entry 5 of each row.
constexpr int kCostEntry = 5;
const CarMemoryInfo CarMemoryInfoTable[5] = {
    {"Player", {800, 800, 800, 800, 800, 800, 800}},
    {"Racing", {800, 800, 800, 800, 800, 800, 800}},
    {"RacingLite", {800, 800, 800, 800, 800, 800, 800}},
    {"Cop", {800, 800, 800, 800, 800, 800, 800}},
    {"SplitScreen", {800, 800, 800, 800, 800, 800, 800}},
};
const int TrafficCarExtraSize[7] = {30, 15, 24, 160, 160, 24, 160};
constexpr unsigned int kSkinnedKey = 0xD9102C65u;
}  // namespace

// Counted in KB and indexed by CarType; only traffic cars use it.
int CarInfoResourceCost[NUM_CARTYPES] = {};

int CarInfo_GetResourceCost(CarType type, bool asPlayer, bool asRacingLite, bool)
{
    const CarTypeInfo* info = GetCarTypeInfo(type);
    if (info == nullptr) return 0;
    // A traffic car with a cost of 100 gives (100 + 24) * 1024 = 126976 bytes.
    if (info->UsageType == CAR_USAGE_TYPE_TRAFFIC)
        return (CarInfoResourceCost[type] + TrafficCarExtraSize[kCostEntry]) * 1024;
    // asPlayer wins over asRacingLite, and both override the type's own class.
    const unsigned int memClass = asPlayer       ? bStringHash("Player")
                                  : asRacingLite ? bStringHash("RacingLite")
                                                 : info->CarMemTypeHash;
    for (const CarMemoryInfo& row : CarMemoryInfoTable)
        if (bStringHash(row.CarMemType) == memClass) return row.Sizes[kCostEntry] * 1024;
    // A class hash that matches no row costs 0, as does an unknown type.
    return 0;
}

bool CarInfo_IsSkinned(CarType type)
{
    const char* name = GetCarTypeName(type);
    if (name == nullptr) return false;
    const Attrib::Gen::ecar car(Attrib::StringToLowerCaseKey(name), 0);
    // A missing attribute counts as not skinned.
    const void* flag = car.GetAttributePointer(kSkinnedKey, 0);
    return flag != nullptr && *static_cast<const unsigned char*>(flag) != 0;
}
