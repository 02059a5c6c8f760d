// Builds the car data chunks with the game's own records: the car type table,
// the slot type tables, car part packs and the preset cars and skins.
#pragma once

#include <string>
#include <vector>

#include "cars/CarPartPack.h"
#include "cars/CarTypeInfo.h"
#include "cars/PresetCar.h"

class ChunkWriter;

namespace CarDataWriter {

// A car type record named `typeName` (its name hash the bStringHash of the
// name) with the base model name `model`.
CarTypeInfo MakeCarType(const char* typeName, const char* model, CarType type, CarUsageType usage);
// The type table chunk: exactly the records given, from a 16-byte boundary.
void AddCarTypeTable(ChunkWriter& writer, const std::vector<CarTypeInfo>& types);
// The slot type chunk: the 109 x 7 default table (0xFFFFFFFF: the car's own
// type), then the overrides.
void AddSlotTypes(ChunkWriter& writer, const std::vector<unsigned int>& defaults,
                  const std::vector<CarSlotTypeOverride>& overrides);
// A default table where every slot searches the car's own type, then `shared`.
std::vector<unsigned int> DefaultSlotTypes(unsigned int sharedTypeHash);
// The two slot animation chunks, empty.
void AddEmptySlotAnimations(ChunkWriter& writer);
void AddPresetCars(ChunkWriter& writer, const std::vector<PresetCar>& presets);
void AddPresetSkins(ChunkWriter& writer, const std::vector<PresetSkin>& skins);

// One attribute of a part: a key and a value, or a string that the pack
// places in its string table (the value is then its offset).
struct Attribute {
    unsigned int key = 0;
    unsigned int value = 0;
    // Texts placed in the string table: the value becomes the offset of the
    // first, and with a second text, the second's offset in its high half.
    std::string text;
    std::string text2;
    int numTexts = 0;

    static Attribute Int(const char* name, int v);
    static Attribute UInt(const char* name, unsigned int v);
    static Attribute Float(const char* name, float v);
    static Attribute Hash(const char* name, const char* hashedText);  // value bStringHash(text)
    static Attribute Text(const char* name, const char* text);
    static Attribute Key(unsigned int key, unsigned int v);
    // Two texts in one value (the second "" for none: 0xFFFF).
    static Attribute TextPair(const char* name, const char* first, const char* second);
};

// The value of "PARTID_UPGRADE_GROUP".
unsigned int PartIdUpgradeGroup(int partId, int upgradeLevel, int group);

class PartPack {
public:
    struct Part {
        std::string typeName;
        std::vector<Attribute> attributes;
        bool hasAttributes = true;
    };
    struct ModelTable {
        bool templated = false;
        unsigned int entries[60] = {};  // hashes, or (templated) texts' offsets once written
        std::vector<std::string> names;  // templated: one text per entry, "" for none
    };

    unsigned int Version = CarPartPack::VERSION;
    std::vector<Part> parts;
    std::vector<ModelTable> modelTables;

    // Adds a part of a car type; returns its index in the order added.
    int AddPart(const std::string& typeName, std::vector<Attribute> attributes, bool hasAttributes = true);
    // Adds a plain model table of hashes (0xFFFFFFFF for none); returns its index.
    int AddModelTable(const unsigned int entries[60]);
    // Adds a templated table whose entries name texts ("" for none).
    int AddTemplatedModelTable(const std::vector<std::string>& names);

    // The pack container: parts sorted by type index (stable), in the type
    // order of first use.
    void Write(ChunkWriter& writer) const;
    // The pack's bytes as a stream of its own.
    std::vector<unsigned char> Build() const;
};

// The demo disc's car data in the global bundle: the type table, slot types,
// the packs of srcDir/cars and the presets. False when a source is refused.
bool AddDemoCars(ChunkWriter& writer, const char* srcDir);

}  // namespace CarDataWriter
