// The car part database: the search for parts that fit a slot, global part
// indices, slot type lists and car type look-ups.
#include "cars/CarPartDatabase.h"

#include "cars/CarChunkLoaders.h"
#include <cstring>

#include "render/LoadedTable.h"

// Finds car parts and car types in the loaded tables. A part search turns the slot into a part id
// and a list of seven type hashes, then tries the types in order and, for each, the packs in
// CarPartPackList. The last, previous and count queries step through the matches with
// GetFirstCarPart and GetNextCarPart. Global indices number the parts across the packs, and the
// car type look-ups read CarTypeInfoArray, giving null or CARTYPE_NONE while it is not loaded.
CarPartDatabase CarPartDB;

CarPartPack* CarPartDatabase::FindPack(const DBCarPart* part)
{
    if (part == nullptr) return nullptr;
    for (CarPartPack* p = CarPartPackList.GetHead(); p != CarPartPackList.EndOfList(); p = p->GetNext())
        if (p->Contains(part)) return p;
    return nullptr;
}

CarTypeInfo* GetCarTypeInfo(CarType type)
{
    // The type is used directly as the array index, so the range check also turns away negative
    // values.
    if (CarTypeInfoArray == nullptr || type < 0 || type >= NUM_CARTYPES) return nullptr;
    return &CarTypeInfoArray[type];
}

const char* GetCarTypeName(CarType type)
{
    const CarTypeInfo* info = GetCarTypeInfo(type);
    return info ? info->CarTypeName : nullptr;
}

CarTypeInfo* GetCarTypeInfoFromHash(unsigned int hash)
{
    if (CarTypeInfoArray == nullptr) return nullptr;
    for (int i = 0; i < NUM_CARTYPES; ++i)
        if (CarTypeInfoArray[i].CarTypeNameHash == hash) return &CarTypeInfoArray[i];
    return nullptr;
}

CarType CarPartDatabase::GetCarType(unsigned int baseModelNameHash) const
{
    if (CarTypeInfoArray == nullptr) return CARTYPE_NONE;
    for (int i = 0; i < NUM_CARTYPES; ++i) {
        const CarTypeInfo& info = CarTypeInfoArray[i];
        char name[sizeof(info.BaseModelName) + 1] = {};
        std::memcpy(name, info.BaseModelName, sizeof(info.BaseModelName));  // may fill all 16 bytes
        // A placeholder record has no model and describes no car.
        if (name[0] != 0 && bStringHash(name) == baseModelNameHash) return info.Type;
    }
    return CARTYPE_NONE;
}

// The value 0xFF means not found, so the search stops at index 254 and never gives 255 as a real
// index.
unsigned char MapCarTypeNameHashToIndex(unsigned int typeNameHash)
{
    for (unsigned int i = 0; i < CarPartTypeNameHashTableSize && i < 0xFF; ++i)
        if (CarPartTypeNameHashTable[i] == typeNameHash) return static_cast<unsigned char>(i);
    return 0xFF;
}

// Returns seven type hashes, where 0 marks an unused entry. An override for this car and slot wins
// over the default row. The default list sits in one static table that the next call overwrites,
// so use it before asking again.
const unsigned int* GetTypesFromSlot(int slot, CarType type)
{
    static unsigned int TempSlotTable[7];
    const char* typeName = GetCarTypeName(type);
    const unsigned int h = bStringHash(typeName ? typeName : "");
    for (int i = 0; i < NumSlotTypeOverrides; ++i) {
        const CarSlotTypeOverride& o = SlotTypeOverrideTable[i];
        if (o.CarType == h && o.SlotId == static_cast<unsigned int>(slot)) return o.LookupType;
    }
    for (int j = 0; j < 7; ++j) {
        // Each slot owns seven entries in a row: slot 3 reads entries 21 to 27. A slot out of
        // range gives zeros.
        const unsigned int entry =
            DefaultSlotTypeNameTable && slot >= 0 && slot < CARSLOTID_NUM ? DefaultSlotTypeNameTable[slot * 7 + j] : 0;
        // The entry 0xFFFFFFFF stands for the car's own type and is replaced by its hash.
        TempSlotTable[j] = entry == 0xFFFFFFFFu ? h : entry;
    }
    // With no slot table loaded, a slot searches the car's own type.
    if (DefaultSlotTypeNameTable == nullptr) TempSlotTable[0] = h;
    return TempSlotTable;
}

char GetCarPartLODChar(int lod) { return lod >= 0 && lod < CARPART_LOD_NUM ? static_cast<char>('A' + lod) : '?'; }

namespace {
bool PartMatches(const DBCarPart* part, int partId, unsigned int partNameHash, int upgradeLevel)
{
    // The part id must match; a name hash of 0 and an upgrade level of -1 accept any part.
    return part->GetPartID() == partId && (partNameHash == 0 || part->GetPartNameHash() == partNameHash) &&
           (upgradeLevel == -1 || part->GetUpgradeLevel() == upgradeLevel);
}
}  // namespace

// With after null, the first match is returned; otherwise the search resumes behind after. It
// gives null when after is in no loaded pack or its type is not in the slot's list.
DBCarPart* CarPartDatabase::GetCarPart(const char*, CarType type, int slot, unsigned int partNameHash, DBCarPart* after,
                                       int upgradeLevel)
{
    const int partId = GetCarPartFromSlot(slot);
    const unsigned int* types = GetTypesFromSlot(slot, type);
    int j = 0;
    CarPartPack* afterPack = nullptr;
    if (after != nullptr) {
        afterPack = FindPack(after);
        if (afterPack == nullptr) return nullptr;
        const unsigned int ownType = after->GetCarTypeNameHash();
        while (j < 7 && types[j] != ownType) ++j;
        if (j == 7) return nullptr;
    }
    const int firstPosition = j;
    for (; j < 7; ++j) {
        if (types[j] == 0) continue;
        for (CarPartPack* pack = CarPartPackList.GetHead(); pack != CarPartPackList.EndOfList(); pack = pack->GetNext()) {
            DBCarPart* part;
            unsigned char typeIndex;
            const DBCarPart* end = pack->PartsTable + pack->NumParts;
            if (after != nullptr && j == firstPosition) {
                if (pack != afterPack) continue;
                part = after + 1;
                typeIndex = after->CarTypeNameHashIndex;
            } else {
                // The type's index in this pack's own table.
                unsigned int k = 0;
                while (k < pack->NumTypeNames && pack->TypeNameTable[k] != types[j]) ++k;
                // The scan key is one byte, so a type index above 255 cannot be looked up; a pack
                // without the type is passed over.
                if (k >= pack->NumTypeNames || k > 0xFF) continue;
                part = static_cast<DBCarPart*>(ScanHashTableKey8(static_cast<unsigned char>(k), pack->PartsTable,
                                                                 static_cast<int>(pack->NumParts), 1, sizeof(DBCarPart)));
                if (part == nullptr) continue;
                typeIndex = part->CarTypeNameHashIndex;
            }
            for (; part < end; ++part) {
                // Parts of one type stand together, so another type index ends the run. For
                // CARPARTID_VINYL_SPECIFIC the walk goes on to the end of the pack.
                if (partId != CARPARTID_VINYL_SPECIFIC && part->CarTypeNameHashIndex != typeIndex) break;
                if (PartMatches(part, partId, partNameHash, upgradeLevel)) return part;
            }
        }
    }
    return nullptr;
}

DBCarPart* CarPartDatabase::GetLastCarPart(const char* caller, CarType type, int slot, unsigned int partNameHash,
                                           int upgradeLevel)
{
    DBCarPart* last = nullptr;
    for (DBCarPart* p = GetFirstCarPart(caller, type, slot, partNameHash, upgradeLevel); p != nullptr;
         p = GetNextCarPart(caller, p, type, slot, partNameHash, upgradeLevel))
        last = p;
    return last;
}

DBCarPart* CarPartDatabase::GetPrevCarPart(const char* caller, DBCarPart* part, CarType type, int slot,
                                           unsigned int partNameHash, int upgradeLevel)
{
    DBCarPart* p = GetFirstCarPart(caller, type, slot, partNameHash, upgradeLevel);
    // Null both when nothing matches and when the part is the first match.
    if (p == nullptr || p == part) return nullptr;
    for (;;) {
        DBCarPart* next = GetNextCarPart(caller, p, type, slot, partNameHash, -1);
        if (next == nullptr || next == part) return p;
        p = next;
    }
}

int CarPartDatabase::GetNumCarParts(CarType type, int slot, unsigned int partNameHash, int upgradeLevel)
{
    int n = 0;
    for (DBCarPart* p = GetFirstCarPart("count", type, slot, partNameHash, upgradeLevel); p != nullptr;
         p = GetNextCarPart("count", p, type, slot, partNameHash, upgradeLevel))
        ++n;
    return n;
}

int CarPartDatabase::GetPartIndex(DBCarPart* part)
{
    const CarPartPack* pack = FindPack(part);
    if (pack == nullptr) return -1;
    // In a pack that starts at 200, the fifth part has index 204.
    return pack->StartIndex + static_cast<int>(part - pack->PartsTable);
}

// Returns the first match in pack order, or -1. A hash of 0 or a part id of -1 leaves that test
// out.
int CarPartDatabase::GetPartIndex(unsigned int typeNameHash, int partId, unsigned int partNameHash)
{
    for (CarPartPack* pack = CarPartPackList.GetHead(); pack != CarPartPackList.EndOfList(); pack = pack->GetNext()) {
        for (unsigned int i = 0; i < pack->NumParts; ++i) {
            DBCarPart* part = &pack->PartsTable[i];
            if (typeNameHash != 0 && part->GetCarTypeNameHash() != typeNameHash) continue;
            if (partId != -1 && part->GetPartID() != partId) continue;
            if (partNameHash != 0 && part->GetPartNameHash() != partNameHash) continue;
            return pack->StartIndex + static_cast<int>(i);
        }
    }
    return -1;
}

DBCarPart* CarPartDatabase::GetCarPartByIndex(const char*, int index)
{
    if (index < 0) return nullptr;
    for (CarPartPack* pack = CarPartPackList.GetHead(); pack != CarPartPackList.EndOfList(); pack = pack->GetNext()) {
        // Relies on the packs being listed by rising StartIndex without gaps. With packs at 0 to
        // 199 and 200 to 349, index 204 passes the first and gives entry 4 of the second.
        if (index < pack->StartIndex + static_cast<int>(pack->NumParts)) return &pack->PartsTable[index - pack->StartIndex];
    }
    return nullptr;
}

int CarInfo_GetResourceSharingMode(CarType) { return 0; }
