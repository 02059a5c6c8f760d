// Records of a car part pack: the pack header, the parts, their attributes
// and attribute tables, the model-name tables, and the slot type overrides.
// They live in the loaded chunk and are used in place.
#pragma once

#include <cstddef>

#include "core/list/bList.hpp"

// One part attribute: a name key and a 4-byte value.
struct CarPartAttribute {
    unsigned int NameHash;  // bStringHash of the attribute name
    union {
        float fParam;
        int iParam;
        unsigned int uParam;
    } Params;

    void EndianSwap();
};
static_assert(sizeof(CarPartAttribute) == 8);

// A part's attribute list: a count, then that many indices into the
// attributes; tables are packed back to back in 2-byte units.
struct CarPartAttributeTable {
    short NumAttributes;
    short AttributeOffsetTable[1];  // NumAttributes entries

    // Bytes the table takes in the stream.
    int GetSize() const { return 2 + 2 * NumAttributes; }
    void EndianSwap();
};

// Model-name hashes of one part per level of detail and morph target.
struct CarPartModelTable {
    static constexpr int NUM_MODELS = 1;
    static constexpr int NUM_LODS = 5;
    static constexpr int NUM_MORPHS = 12;
    static constexpr unsigned int NONE = 0xFFFFFFFFu;

    signed char TemplatedNameHashes;  // non-zero: entries are string offsets, then pointers
    signed char pad;
    unsigned short MiddleStringOffset;
    unsigned int ModelNames[NUM_MODELS * NUM_LODS * NUM_MORPHS];

    static int Index(int model, int lod, int morph) { return model * 60 + lod * NUM_MORPHS + morph; }
    // The stored hash of [model][lod][morph]; 0 for none.
    unsigned int GetModelNameHash(int model, int lod, int morph) const;
    void EndianSwap();
};
static_assert(sizeof(CarPartModelTable) == 244);

// One part: its car type (an index into the pack's type-name table) and
// where its attribute table lies.
struct DBCarPart {
    static constexpr unsigned short NO_ATTRIBUTES = 0xFFFF;

    signed char pad;
    unsigned char CarTypeNameHashIndex;
    unsigned short AttributeTableOffset;  // 2-byte units into the attribute table stream

    // The part's next attribute keyed `key` (0: any) after `after` (null: from its first).
    CarPartAttribute* GetAttribute(unsigned int key, CarPartAttribute* after) const;
    const char* GetAppliedAttributeString(unsigned int key, const char* defaultString) const;
    int GetAppliedAttributeIParam(unsigned int key, int defaultValue) const;
    unsigned int GetAppliedAttributeUParam(unsigned int key, unsigned int defaultValue) const;
    float GetAppliedAttributeFParam(unsigned int key, float defaultValue) const;

    const char* GetName() const;
    int GetPartID() const;
    int GetUpgradeLevel() const;
    int GetGroupNumber() const;
    unsigned int GetPartNameHash() const;
    unsigned int GetModelNameHash(int model, int lod, int morph) const;
    // The type-name hash of the part's car type (from its own pack).
    unsigned int GetCarTypeNameHash() const;
};
static_assert(sizeof(DBCarPart) == 4 && offsetof(DBCarPart, CarTypeNameHashIndex) == 1);

// The pack header, first sub-chunk of a pack container.
struct CarPartPack : public bTNode<CarPartPack> {
    static constexpr unsigned int VERSION = 6;

    unsigned int Version;
    char* StringTable;
    unsigned int StringTableSize;
    CarPartAttributeTable* AttributeTableTable;
    unsigned int NumAttributeTables;
    CarPartAttribute* AttributesTable;
    unsigned int NumAttributes;
    unsigned int* TypeNameTable;
    unsigned int NumTypeNames;
    CarPartModelTable* ModelTable;
    unsigned int NumModelTables;
    DBCarPart* PartsTable;
    unsigned int NumParts;
    int StartIndex;

    void EndianSwap();
    bool Contains(const DBCarPart* part) const { return part >= PartsTable && part < PartsTable + NumParts; }
};
static_assert(sizeof(CarPartPack) == 64);

// Type names searched for one slot of one car, in place of the default list.
struct CarSlotTypeOverride {
    unsigned int CarType;  // bStringHash of the car type name
    unsigned int SlotId;
    unsigned int LookupType[7];

    void EndianSwap();
};
static_assert(sizeof(CarSlotTypeOverride) == 36);

// Chunk ids of the car data.
enum : unsigned int {
    BCHUNK_CAR_TYPE_INFO = 0x00034600,
    BCHUNK_CAR_PART_PACK = 0x80034602,
    BCHUNK_CAR_PART_PACK_HEADER = 0x00034603,
    BCHUNK_CAR_PART_PARTS = 0x00034604,
    BCHUNK_CAR_PART_ATTRIBUTES = 0x00034605,
    BCHUNK_CAR_PART_STRINGS = 0x00034606,
    BCHUNK_CAR_SLOT_TYPES = 0x00034607,
    BCHUNK_CAR_SLOT_ANIMS_A = 0x00034608,
    BCHUNK_CAR_SLOT_ANIMS_B = 0x00034609,
    BCHUNK_CAR_PART_MODEL_TABLES = 0x0003460A,
    BCHUNK_CAR_PART_TYPE_NAMES = 0x0003460B,
    BCHUNK_CAR_PART_ATTRIBUTE_TABLES = 0x0003460C,
    BCHUNK_FE_PRESET_CARS = 0x00030220,
    BCHUNK_FE_PRESET_SKINS = 0x00030250,
};

constexpr int kNumDefaultSlotTypeNameWords = 109 * 7;
constexpr int kDefaultSlotTypeNameTableSize = kNumDefaultSlotTypeNameWords * 4;  // 3052 bytes
