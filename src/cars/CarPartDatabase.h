// The car part database: the loaded part packs and the queries over them
// (parts that fit a slot of a car type, global part indices, car types).
#pragma once

#include "cars/CarPartIDs.h"
#include "cars/CarPartPack.h"
#include "cars/CarTypeInfo.h"
#include "core/list/bChunkRecordList.h"

// A part pointer that carries a debug label; assigning a part keeps the label.
struct SafeCarPart {
    DBCarPart* pPart = nullptr;
    const char* pDebugName = nullptr;

    SafeCarPart& operator=(DBCarPart* part)
    {
        pPart = part;
        return *this;
    }
    operator DBCarPart*() const { return pPart; }
};

enum CARPART_LOD : int {
    CARPART_LOD_OFF = -1,
    CARPART_LOD_A = 0,
    CARPART_LOD_B = 1,
    CARPART_LOD_C = 2,
    CARPART_LOD_D = 3,
    CARPART_LOD_E = 4,
    CARPART_LOD_NUM = 5,
};

class CarPartDatabase {
public:
    bChunkRecordList<CarPartPack> CarPartPackList;
    int NumPacks = 0;
    int NumParts = 0;
    int NumBytes = 0;

    void Init() {}

    DBCarPart* GetCarPart(const char* caller, CarType type, int slot, unsigned int partNameHash, DBCarPart* after,
                          int upgradeLevel);
    DBCarPart* GetFirstCarPart(const char* caller, CarType type, int slot, unsigned int partNameHash, int upgradeLevel)
    {
        return GetCarPart(caller, type, slot, partNameHash, nullptr, upgradeLevel);
    }
    DBCarPart* GetNextCarPart(const char* caller, DBCarPart* after, CarType type, int slot, unsigned int partNameHash,
                              int upgradeLevel)
    {
        return GetCarPart(caller, type, slot, partNameHash, after, upgradeLevel);
    }
    DBCarPart* GetLastCarPart(const char* caller, CarType type, int slot, unsigned int partNameHash, int upgradeLevel);
    DBCarPart* GetPrevCarPart(const char* caller, DBCarPart* part, CarType type, int slot, unsigned int partNameHash,
                              int upgradeLevel);
    int GetNumCarParts(CarType type, int slot, unsigned int partNameHash, int upgradeLevel);

    int GetPartIndex(DBCarPart* part);
    int GetPartIndex(unsigned int typeNameHash, int partId, unsigned int partNameHash);
    DBCarPart* GetCarPartByIndex(const char* caller, int index);
    // The type whose base model name has this bStringHash, CARTYPE_NONE when none.
    CarType GetCarType(unsigned int baseModelNameHash) const;

    // The loaded pack that holds a part, or null.
    CarPartPack* FindPack(const DBCarPart* part);
};
extern CarPartDatabase CarPartDB;

// The 7 type-name hashes searched for a slot of a car type.
const unsigned int* GetTypesFromSlot(int slot, CarType type);
// Index of a type-name hash in the last loaded pack's table, 0xFF when absent.
unsigned char MapCarTypeNameHashToIndex(unsigned int typeNameHash);
char GetCarPartLODChar(int lod);
// The model-name hash of a part for one level of detail and morph target (0: none).
unsigned int EvkGetModelNameHash2(const DBCarPart* part, int model, int lod, int morph);

// The key of a part attribute name, hashed once.
#define CARPART_KEY(name)                                       \
    ([]() -> unsigned int {                                    \
        static const unsigned int key = bStringHash(name);     \
        return key;                                            \
    }())

// The skinned flag of the car type's attribute record (false without a table).
bool CarInfo_IsSkinned(CarType type);
// Memory cost in bytes of one instance of the car's models, by its memory class.
int CarInfo_GetResourceCost(CarType type, bool asPlayer, bool asRacingLite, bool);
// Per-type extra (in KB) a traffic car costs; 0 unless set.
extern int CarInfoResourceCost[NUM_CARTYPES];
// 1 or 2 when instances of the type share one model cost. The car type
// record carries no such mode, so every type answers 0: each car pays its own.
int CarInfo_GetResourceSharingMode(CarType type);
