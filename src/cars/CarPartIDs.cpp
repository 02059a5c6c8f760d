// Car slot and part-id names and the slot-to-part map.
#include "cars/CarPartIDs.h"

#include "core/Korb.hpp"
#include "world/WorldUnitTables.h"

namespace {

// Translates between car slots, car part ids and their names by table lookup, changing no state. A
// slot number leads to a part id through GetCarPartFromSlot, and that id leads to a name through
// GetCarPartNameFromID; several slots can share one part id, so a part id does not identify a
// single slot. Slot names come from the table below, part names and their hash keys from
// CarPartIDNames. Ids out of range and unknown names answer null or an invalid id, so callers must
// test the result.
struct CarSlotIDName {
    int id;
    const char* name;
};

// Each row sits at the index equal to its id, which lets GetCarSlotNameFromID find it without a
// search. If CARSLOTID_NUM grows, kUpperSlotParts needs an entry as well: one left out would be
// zero and map the new slot to part 0.
const CarSlotIDName CarSlotIDNames[CARSLOTID_NUM] = {
    {0, "BASE"}, {1, "DAMAGE_FRONT_WINDOW"}, {2, "DAMAGE_BODY"}, {3, "DAMAGE_COP_LIGHTS"}, {4, "DAMAGE_COP_SPOILER"},
    {5, "DAMAGE_FRONT_WHEEL"}, {6, "DAMAGE_LEFT_BRAKELIGHT"}, {7, "DAMAGE_RIGHT_BRAKELIGHT"},
    {8, "DAMAGE_LEFT_HEADLIGHT"}, {9, "DAMAGE_RIGHT_HEADLIGHT"}, {10, "DAMAGE_HOOD"}, {11, "DAMAGE_BUSHGUARD"},
    {12, "DAMAGE_FRONT_BUMPER"}, {13, "DAMAGE_RIGHT_DOOR"}, {14, "DAMAGE_RIGHT_REAR_DOOR"}, {15, "DAMAGE_TRUNK"},
    {16, "DAMAGE_REAR_BUMPER"}, {17, "DAMAGE_REAR_LEFT_WINDOW"}, {18, "DAMAGE_FRONT_LEFT_WINDOW"},
    {19, "DAMAGE_FRONT_RIGHT_WINDOW"}, {20, "DAMAGE_REAR_RIGHT_WINDOW"}, {21, "DAMAGE_LEFT_DOOR"},
    {22, "DAMAGE_LEFT_REAR_DOOR"}, {23, "BODY"}, {24, "FRONT_BRAKE"}, {25, "FRONT_ROTOR"},
    {26, "FRONT_LEFT_WINDOW"}, {27, "FRONT_RIGHT_WINDOW"}, {28, "FRONT_WINDOW"}, {29, "INTERIOR"},
    {30, "LEFT_BRAKELIGHT"}, {31, "LEFT_BRAKELIGHT_GLASS"}, {32, "LEFT_HEADLIGHT"}, {33, "LEFT_HEADLIGHT_GLASS"},
    {34, "LEFT_SIDE_MIRROR"}, {35, "REAR_BRAKE"}, {36, "REAR_ROTOR"}, {37, "REAR_LEFT_WINDOW"},
    {38, "REAR_RIGHT_WINDOW"}, {39, "REAR_WINDOW"}, {40, "RIGHT_BRAKELIGHT"}, {41, "RIGHT_BRAKELIGHT_GLASS"},
    {42, "RIGHT_HEADLIGHT"}, {43, "RIGHT_HEADLIGHT_GLASS"}, {44, "RIGHT_SIDE_MIRROR"}, {45, "DRIVER"},
    {46, "STEERINGWHEEL"}, {47, "EXHAUST"}, {48, "SPOILER"}, {49, "UNIVERSAL_SPOILER_BASE"},
    {50, "DAMAGE0_FRONT"}, {51, "DAMAGE0_FRONTLEFT"}, {52, "DAMAGE0_FRONTRIGHT"}, {53, "DAMAGE0_REAR"},
    {54, "DAMAGE0_REARLEFT"}, {55, "DAMAGE0_REARRIGHT"}, {56, "ATTACHMENT0"}, {57, "ATTACHMENT1"},
    {58, "ATTACHMENT2"}, {59, "ATTACHMENT3"}, {60, "ATTACHMENT4"}, {61, "ATTACHMENT5"}, {62, "ATTACHMENT6"},
    {63, "ATTACHMENT7"}, {64, "ATTACHMENT8"}, {65, "ATTACHMENT9"}, {66, "ATTACHMENT10"}, {67, "ATTACHMENT11"},
    {68, "ATTACHMENT12"}, {69, "ATTACHMENT13"}, {70, "ATTACHMENT14"}, {71, "ATTACHMENT15"},
    {72, "FRONT_BUMPER"}, {73, "FRONT_BUMPER_BADGING_SET"}, {74, "REAR_BUMPER"}, {75, "REAR_BUMPER_BADGING_SET"},
    {76, "ROOF"}, {77, "ROOF_SCOOP"}, {78, "HOOD"}, {79, "SKIRT"}, {80, "ENGINE"}, {81, "HEADLIGHT"},
    {82, "BRAKELIGHT"}, {83, "DOOR_LEFT"}, {84, "DOOR_RIGHT"}, {85, "FRONT_WHEEL"}, {86, "REAR_WHEEL"},
    {87, "FRONT_OFFROAD_WHEEL"}, {88, "REAR_OFFROAD_WHEEL"}, {89, "LICENSE_PLATE"}, {90, "BODY_DOORLINE"},
    {91, "DECAL_FRONT_WINDOW"}, {92, "DECAL_REAR_WINDOW"}, {93, "BASE_PAINT"}, {94, "BODY_PAINT_GROUP"},
    {95, "BODY_PAINT_SWATCH"}, {96, "VINYL_SPECIFIC"}, {97, "VINYL_GENERIC"}, {98, "VECTORVINYL"},
    {99, "PAINT_RIM"}, {100, "WHEEL_PAINT_GROUP"}, {101, "WHEEL_PAINT_SWATCH"}, {102, "VINYL_COLOUR"},
    {103, "DECAL_FRONT_WINDOW_TEX0"}, {104, "DECAL_REAR_WINDOW_TEX0"}, {105, "WINDOW_TINT"}, {106, "CUSTOM_HUD"},
    {107, "CV"}, {108, "MISC"},
};

// Part ids of slots 85 and above; the slots below have the id of their number.
const signed char kUpperSlotParts[CARSLOTID_NUM - 85] = {
    86, 86, 87, 87, 88, 89, 90, 91, 92, 93, 94, 99, 100, 101, 96, 97, 94, 95, 98, 98, 102, 103, 104, 105,
};

}  // namespace

int GetCarPartFromSlot(int slot)
{
    if (slot < 0 || slot >= CARSLOTID_NUM) return CARPARTID_INVALID;
    // Slot 40 answers 40 directly. Slot 89 reads entry 89 - 85 = 4 and answers 88, while slots 85
    // and 86 both answer 86, so front and rear wheels share one part id.
    return slot < 85 ? slot : kUpperSlotParts[slot - 85];
}

const char* GetCarPartNameFromID(int id)
{
    if (id < 0 || id >= CARPARTID_NUM) return nullptr;
    const CarPartIDNameMap& names = CarPartIDNames;
    // The row at index id is tried first. The count is tested before the row is read, and the id
    // comparison catches a table whose rows are not in id order.
    if (id < names.count && names.rows[id].id == id) return names.rows[id].name;
    for (int i = 0; i < names.count; ++i)
        if (names.rows[i].id == id) return names.rows[i].name;
    return nullptr;
}

int GetCarPartIDFromCrc(UCrc32 crc)
{
    const CarPartIDNameMap& names = CarPartIDNames;
    // The first row with a matching key wins, so row order matters if two rows ever share a key.
    for (int i = 0; i < names.count; ++i)
        if (names.rows[i].key == crc) return names.rows[i].id;
    return CARPARTID_INVALID;
}

int GetNumCarSlotIDNames() { return CARSLOTID_NUM; }

const char* GetCarSlotNameFromID(int slot)
{
    if (slot < 0 || slot >= CARSLOTID_NUM) return nullptr;
    if (CarSlotIDNames[slot].id == slot) return CarSlotIDNames[slot].name;
    for (const CarSlotIDName& row : CarSlotIDNames)
        if (row.id == slot) return row.name;
    return nullptr;
}

int GetCarSlotIDFromName(const char* name)
{
    // A null name gets the same -1 as an unknown one.
    if (name == nullptr) return -1;
    for (const CarSlotIDName& row : CarSlotIDNames)
        if (bStrCmp(row.name, name) == 0) return row.id;
    return -1;
}
