// Car data chunks: the type table, slot type tables, part packs and presets,
// laid out with the loaders' own records.
#include "lib/CarDataWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "cars/CarPartDatabase.h"
#include "core/hash/bStringHash.h"
#include "frontend/feng/FEHash.h"
#include "lib/ChunkWriter.h"

namespace CarDataWriter {

// Turns car records into chunks on a ChunkWriter, each Add function appending at the writer's
// current end, so the order of calls is the order in the stream. Parts take a longer way: AddPart
// and the two model table functions collect them in a PartPack, and Write sorts them by type,
// places their texts in one string table and emits one container. Until Write runs, an attribute
// made from text holds the text and no offset. MakeCarType clears its record first, so names cut
// to their field stay zero-terminated and whatever is not set is zero.
CarTypeInfo MakeCarType(const char* typeName, const char* model, CarType type, CarUsageType usage)
{
    CarTypeInfo info;
    std::memset(static_cast<void*>(&info), 0, sizeof(info));
    std::strncpy(info.CarTypeName, typeName, sizeof(info.CarTypeName) - 1);
    std::strncpy(info.BaseModelName, model, sizeof(info.BaseModelName) - 1);
    info.CarTypeNameHash = FEHashUpper(info.CarTypeName);
    info.Type = type;
    info.UsageType = usage;
    info.HeadlightFOV = 1.0f;
    // The vehicle budget prices racers and cops by their memory class; the
    // car's models lie in its own folder.
    if (usage == CAR_USAGE_TYPE_RACING) info.CarMemTypeHash = bStringHash("Racing");
    if (usage == CAR_USAGE_TYPE_COP) info.CarMemTypeHash = bStringHash("Cop");
    if (typeName[0] != '\0') {
        std::snprintf(info.GeometryFilename, sizeof(info.GeometryFilename), "CARS\\%s\\GEOMETRY.BIN", typeName);
        std::snprintf(info.GeometryFeFilename, sizeof(info.GeometryFeFilename), "CARS\\%s\\GEOMETRY.BIN", typeName);
    }
    return info;
}

void AddCarTypeTable(ChunkWriter& writer, const std::vector<CarTypeInfo>& types)
{
    writer.BeginChunk(BCHUNK_CAR_TYPE_INFO);
    writer.AlignData(16);
    // No count is stored: the records simply run to the end of the chunk, and an empty list leaves
    // none.
    if (!types.empty()) writer.AddData(types.data(), types.size() * sizeof(CarTypeInfo));
    writer.EndChunk();
}

std::vector<unsigned int> DefaultSlotTypes(unsigned int sharedTypeHash)
{
    std::vector<unsigned int> table(kNumDefaultSlotTypeNameWords, 0);
    for (int slot = 0; slot < CARSLOTID_NUM; ++slot) {
        // A row is 7 words: the car's own type, the shared type, and five that stay 0. Slot 2, for
        // example, fills words 14 and 15.
        table[slot * 7] = 0xFFFFFFFFu;
        table[slot * 7 + 1] = sharedTypeHash;
    }
    return table;
}

void AddSlotTypes(ChunkWriter& writer, const std::vector<unsigned int>& defaults,
                  const std::vector<CarSlotTypeOverride>& overrides)
{
    writer.AddPaddingChunk(16);
    writer.BeginChunk(BCHUNK_CAR_SLOT_TYPES);
    // Nothing separates the two parts, so `defaults` has to be the complete table; a shorter one
    // would move the overrides into the place of its missing rows.
    writer.AddData(defaults.data(), defaults.size() * 4);
    if (!overrides.empty()) writer.AddData(overrides.data(), overrides.size() * sizeof(CarSlotTypeOverride));
    writer.EndChunk();
}

void AddEmptySlotAnimations(ChunkWriter& writer)
{
    writer.AddChunk(BCHUNK_CAR_SLOT_ANIMS_A, nullptr, 0);
    writer.AddChunk(BCHUNK_CAR_SLOT_ANIMS_B, nullptr, 0);
}

void AddPresetCars(ChunkWriter& writer, const std::vector<PresetCar>& presets)
{
    writer.AddPaddingChunk(16);
    writer.AddChunk(BCHUNK_FE_PRESET_CARS, presets.data(), presets.size() * sizeof(PresetCar));
}

void AddPresetSkins(ChunkWriter& writer, const std::vector<PresetSkin>& skins)
{
    writer.AddPaddingChunk(16);
    writer.AddChunk(BCHUNK_FE_PRESET_SKINS, skins.data(), skins.size() * sizeof(PresetSkin));
}

// ---- Attributes ---------------------------------------------------------------

Attribute Attribute::Int(const char* name, int v) { return Key(bStringHash(name), static_cast<unsigned int>(v)); }
Attribute Attribute::UInt(const char* name, unsigned int v) { return Key(bStringHash(name), v); }
Attribute Attribute::Float(const char* name, float v)
{
    unsigned int bits;
    // Keeps the bits, not the number: 1.0f is stored as 0x3F800000, where a conversion would store
    // 1.
    std::memcpy(&bits, &v, 4);
    return Key(bStringHash(name), bits);
}
Attribute Attribute::Hash(const char* name, const char* hashedText) { return Key(bStringHash(name), bStringHash(hashedText)); }
Attribute Attribute::Text(const char* name, const char* text)
{
    // The value stays 0 because the offset is known only once PartPack::Write builds the string
    // table; numTexts tells Write how many texts to place.
    Attribute a = Key(bStringHash(name), 0);
    a.text = text;
    a.numTexts = 1;
    return a;
}
Attribute Attribute::TextPair(const char* name, const char* first, const char* second)
{
    Attribute a = Text(name, first);
    a.text2 = second;
    // The count is 2 even for an empty second text, which makes Write fill the high half with
    // 0xFFFF instead of leaving it 0.
    a.numTexts = 2;
    return a;
}
Attribute Attribute::Key(unsigned int key, unsigned int v)
{
    Attribute a;
    a.key = key;
    a.value = v;
    return a;
}

unsigned int PartIdUpgradeGroup(int partId, int upgradeLevel, int group)
{
    // Part id in bits 8 to 15, level in bits 5 to 7, group in bits 0 to 4: part 0x12, level 3,
    // group 5 gives 0x1265. Larger values are masked, so level 8 is stored as 0.
    return (static_cast<unsigned int>(partId & 0xFF) << 8) | (static_cast<unsigned int>(upgradeLevel & 7) << 5) |
           static_cast<unsigned int>(group & 0x1F);
}

// ---- Packs ---------------------------------------------------------------------

int PartPack::AddPart(const std::string& typeName, std::vector<Attribute> attributes, bool hasAttributes)
{
    // The index counts parts as they were added; Write sorts by type, so a part's place in the
    // written pack can differ.
    parts.push_back(Part{typeName, std::move(attributes), hasAttributes});
    return static_cast<int>(parts.size()) - 1;
}

int PartPack::AddModelTable(const unsigned int entries[60])
{
    ModelTable t;
    // Reads 60 words through the pointer; the 60 in the parameter is not enforced by the language,
    // so the caller must supply that many.
    std::memcpy(t.entries, entries, sizeof(t.entries));
    modelTables.push_back(t);
    return static_cast<int>(modelTables.size()) - 1;
}

int PartPack::AddTemplatedModelTable(const std::vector<std::string>& names)
{
    ModelTable t;
    t.templated = true;
    t.names = names;
    // A short list is filled up with "" (no model) and names beyond the 60th are dropped, so Write
    // can index all 60.
    t.names.resize(60);
    modelTables.push_back(t);
    return static_cast<int>(modelTables.size()) - 1;
}

namespace {
// Strings padded to 4 bytes, each found again by its text.
class StringTable {
public:
    // Returns the offset in 4-byte words, not bytes. After "abc" (4 bytes with its terminator) the
    // next text is at 1; if that is "abcd", it takes 8 bytes and the one after is at 3. A repeated
    // text gets its first offset again.
    unsigned int Add(const std::string& text)
    {
        auto it = mOffsets.find(text);
        if (it != mOffsets.end()) return it->second;
        const unsigned int offset = static_cast<unsigned int>(mBytes.size() / 4);
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        // The loop runs at least once, so a text whose length is already a multiple of 4 still
        // gets its terminator.
        do mBytes.push_back(0);
        while (mBytes.size() % 4 != 0);
        mOffsets[text] = offset;
        return offset;
    }
    const std::vector<char>& Bytes() const { return mBytes; }

private:
    std::vector<char> mBytes;
    std::map<std::string, unsigned int> mOffsets;
};

// An empty list still writes its chunk, with size 0, so a pack has the same sequence of chunks
// whatever it holds.
template <typename T>
void AddRecords(ChunkWriter& writer, unsigned int id, const std::vector<T>& records)
{
    writer.AddChunk(id, records.empty() ? nullptr : records.data(), records.size() * sizeof(T));
}
}  // namespace

void PartPack::Write(ChunkWriter& writer) const
{
    std::vector<std::string> typeNames;
    // Numbers the types in the order the parts first name them; the type hashes are later written
    // in this same order, which makes the number a valid index into them.
    auto typeIndex = [&](const std::string& name) {
        auto it = std::find(typeNames.begin(), typeNames.end(), name);
        if (it != typeNames.end()) return static_cast<int>(it - typeNames.begin());
        typeNames.push_back(name);
        return static_cast<int>(typeNames.size()) - 1;
    };
    std::vector<std::pair<int, const Part*>> sorted;
    for (const Part& p : parts) sorted.push_back({typeIndex(p.typeName), &p});
    // Compares the type index alone, and stably, so parts of one type keep the order they were
    // added in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    StringTable strings;
    std::vector<short> tableStream;
    std::vector<CarPartAttribute> attributes;
    std::vector<DBCarPart> records;
    unsigned int numTables = 0;
    for (const auto& [type, part] : sorted) {
        DBCarPart record{};
        record.CarTypeNameHashIndex = static_cast<unsigned char>(type);
        record.AttributeTableOffset = DBCarPart::NO_ATTRIBUTES;
        if (part->hasAttributes) {
            // Offsets into the table stream count 16-bit entries. A table is its attribute count
            // followed by that many attribute indices: a first part with 3 attributes writes 3, 0,
            // 1, 2, and the next part's table starts at 4.
            record.AttributeTableOffset = static_cast<unsigned short>(tableStream.size());
            tableStream.push_back(static_cast<short>(part->attributes.size()));
            for (const Attribute& a : part->attributes) {
                CarPartAttribute out{};
                out.NameHash = a.key;
                out.Params.uParam = a.value;
                if (a.numTexts >= 1) out.Params.uParam = strings.Add(a.text);
                // Offsets 3 and 5 combine to 0x00050003; with an empty second text the value is
                // 0xFFFF0003.
                if (a.numTexts == 2) out.Params.uParam |= (a.text2.empty() ? 0xFFFFu : strings.Add(a.text2)) << 16;
                // The index must be taken before the push, while the size is still this
                // attribute's position. Equal attributes are not merged.
                tableStream.push_back(static_cast<short>(attributes.size()));
                attributes.push_back(out);
            }
            ++numTables;
        }
        records.push_back(record);
    }
    // The stream keeps the next chunk 4-aligned with one empty table.
    if (tableStream.size() % 2 != 0) {
        // A lone 0 reads as a table with no attributes, so it is counted like a real one. A single
        // part with 2 attributes gives 3 entries, then 4 with the filler, and the header says 2
        // tables.
        tableStream.push_back(0);
        ++numTables;
    }
    std::vector<CarPartModelTable> models;
    for (const ModelTable& t : modelTables) {
        CarPartModelTable out{};
        out.TemplatedNameHashes = t.templated ? 1 : 0;
        // Templated names go into the same string table as the attribute texts, so this loop has
        // to finish before the strings chunk is written below.
        for (int i = 0; i < 60; ++i)
            out.ModelNames[i] = !t.templated ? t.entries[i] : t.names[i].empty() ? 0xFFFFFFFFu : strings.Add(t.names[i]);
        models.push_back(out);
    }
    std::vector<unsigned int> typeHashes;
    for (const std::string& name : typeNames) typeHashes.push_back(bStringHash(name.c_str()));

    CarPartPack header{};
    // The counts are taken from the finished lists, after the filler table, so they agree with the
    // chunks that follow.
    header.Version = Version;
    header.NumAttributeTables = numTables;
    header.NumAttributes = static_cast<unsigned int>(attributes.size());
    header.NumTypeNames = static_cast<unsigned int>(typeHashes.size());
    header.NumModelTables = static_cast<unsigned int>(models.size());
    header.NumParts = static_cast<unsigned int>(records.size());

    writer.AddPaddingChunk(16);
    writer.BeginChunk(BCHUNK_CAR_PART_PACK);
    writer.AddChunk(BCHUNK_CAR_PART_PACK_HEADER, &header, sizeof(header));
    const std::vector<char>& text = strings.Bytes();
    writer.AddChunk(BCHUNK_CAR_PART_STRINGS, text.empty() ? nullptr : text.data(), text.size());
    AddRecords(writer, BCHUNK_CAR_PART_ATTRIBUTE_TABLES, tableStream);
    AddRecords(writer, BCHUNK_CAR_PART_ATTRIBUTES, attributes);
    AddRecords(writer, BCHUNK_CAR_PART_MODEL_TABLES, models);
    AddRecords(writer, BCHUNK_CAR_PART_TYPE_NAMES, typeHashes);
    AddRecords(writer, BCHUNK_CAR_PART_PARTS, records);
    writer.EndChunk();
}

std::vector<unsigned char> PartPack::Build() const
{
    ChunkWriter writer;
    Write(writer);
    return writer.GetBuffer();
}

}  // namespace CarDataWriter
