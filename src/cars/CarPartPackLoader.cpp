// Car type table, slot type tables and car part packs: checked against their
// chunks, put into the host's byte order and linked into the part database.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/chunk/bChunkByteOrder.h"
#include "cars/CarChunkLoaders.h"
#include "cars/CarPartDatabase.h"
#include "core/DataError.h"
#include "core/chunk/bChunkLoader.h"

// Turns loaded car data chunks into tables that are used in place, without copying them.
// LoaderCarInfo picks a routine by chunk id; the routine checks sizes and indices, converts fields
// to the host's byte order and publishes the pointers last. A part pack goes through
// FindPackChildren and CheckAttributeTables before it joins CarPartDB, whose packs are then
// renumbered. The globals and the pack list point into chunk memory, so the unloaders must run
// before that memory is freed. The globals that describe a single pack follow the one at the
// list's tail.
CarTypeInfo* CarTypeInfoArray = nullptr;
bool CarTypeInfoArrayUpdated = false;
unsigned int* DefaultSlotTypeNameTable = nullptr;
CarSlotTypeOverride* SlotTypeOverrideTable = nullptr;
int NumSlotTypeOverrides = 0;
CarPartPack* MasterCarPartPack = nullptr;
char* CarPartStringTable = nullptr;
unsigned int CarPartStringTableSize = 0;
unsigned int* CarPartTypeNameHashTable = nullptr;
unsigned int CarPartTypeNameHashTableSize = 0;
DBCarPart* CarPartPartsTable = nullptr;
CarPartModelTable* CarPartModelsTable = nullptr;

namespace {

constexpr const char* kChunkInvalid = "ERROR: CarPart chunk is invalid!  Rebuild the cars!";
constexpr const char* kVersionOutOfDate = "ERROR: CarPartPack version is out of date!  Rebuild the cars!";

bool IsAligned4(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 3u) == 0; }

// The table's address is published only after every record has passed, so a refused chunk leaves
// CarTypeInfoArray as it was.
void LoadCarTypeInfo(bChunk* chunk, const char* file)
{
    // Address and size must be asked for with the same alignment: the records start at a 16-byte
    // boundary, and the size counts from there.
    CarTypeInfo* table = reinterpret_cast<CarTypeInfo*>(chunk->GetAlignedData(16));
    const int size = chunk->GetAlignedSize(16);
    // The table must describe every car type.
    if (size < 0 || size / static_cast<int>(sizeof(CarTypeInfo)) != NUM_CARTYPES)
        bDataErrorInChunk(file, chunk->GetID(), "the car type table holds %d bytes, not %d records of %d",
                          size < 0 ? 0 : size, int(NUM_CARTYPES), int(sizeof(CarTypeInfo)));
    for (int i = 0; i < NUM_CARTYPES; ++i) {
        CarTypeInfo& info = table[i];
        // Names are read as texts: each must end inside its field.
        const std::pair<const char*, size_t> names[] = {
            {info.CarTypeName, sizeof(info.CarTypeName)},           {info.BaseModelName, sizeof(info.BaseModelName)},
            {info.GeometryFilename, sizeof(info.GeometryFilename)}, {info.GeometryFeFilename, sizeof(info.GeometryFeFilename)},
            {info.ManufacturerName, sizeof(info.ManufacturerName)},
        };
        for (const auto& [name, size] : names)
            if (std::memchr(name, 0, size) == nullptr)
                bDataErrorInChunk(file, chunk->GetID(), "car type %d has a name that does not end in its field", i);
        info.EndianSwap();
    }
    CarTypeInfoArray = table;
    CarTypeInfoArrayUpdated = true;
}

// The chunk holds 109 rows of 7 default type-name hashes, then any number of override records.
// Loading replaces the previous tables; it does not add to them.
void LoadSlotTypes(bChunk* chunk, const char* file)
{
    char* data = chunk->GetData();
    const int size = chunk->GetSize();
    // The minimum size is tested before the remainder, so the subtraction cannot go negative. With
    // no overrides the chunk holds exactly 3052 bytes.
    if (!IsAligned4(data) || size < kDefaultSlotTypeNameTableSize ||
        (size - kDefaultSlotTypeNameTableSize) % static_cast<int>(sizeof(CarSlotTypeOverride)) != 0)
        bDataErrorInChunk(file, chunk->GetID(),
                          "the slot type table holds %d bytes, not %d and whole overrides of %d", size,
                          kDefaultSlotTypeNameTableSize, int(sizeof(CarSlotTypeOverride)));
    unsigned int* defaults = reinterpret_cast<unsigned int*>(data);
    for (int i = 0; i < kNumDefaultSlotTypeNameWords; ++i) bChunkSwap32(&defaults[i]);
    DefaultSlotTypeNameTable = defaults;
    SlotTypeOverrideTable = reinterpret_cast<CarSlotTypeOverride*>(data + kDefaultSlotTypeNameTableSize);
    // A chunk of 3124 bytes leaves 72 after the defaults, which makes 2 overrides of 36 bytes.
    NumSlotTypeOverrides = (size - kDefaultSlotTypeNameTableSize) / static_cast<int>(sizeof(CarSlotTypeOverride));
    for (int i = 0; i < NumSlotTypeOverrides; ++i) SlotTypeOverrideTable[i].EndianSwap();
}

// The seven sub-chunks of a pack, in the order they must come.
constexpr unsigned int kPackOrder[7] = {
    BCHUNK_CAR_PART_PACK_HEADER,  BCHUNK_CAR_PART_STRINGS,      BCHUNK_CAR_PART_ATTRIBUTE_TABLES,
    BCHUNK_CAR_PART_ATTRIBUTES,   BCHUNK_CAR_PART_MODEL_TABLES, BCHUNK_CAR_PART_TYPE_NAMES,
    BCHUNK_CAR_PART_PARTS,
};
// Record sizes of the fixed-size sub-chunks (0: not counted by record).
constexpr int kPackRecordSize[7] = {0, 0, 0, sizeof(CarPartAttribute), sizeof(CarPartModelTable), 4, sizeof(DBCarPart)};

// Being noreturn, it relies on bDataErrorInChunk not coming back. The checks in this file rely on
// that too, as none of them has a path that carries on after an error.
[[noreturn]] void CountMismatch(const char* file, unsigned int id, const char* expression)
{
    bDataErrorInChunk(file, id, "%s", expression);
}

// Finds the pack's sub-chunks, each in its place and inside the container.
void FindPackChildren(bChunk* pack, const char* file, bChunk* children[7])
{
    char* end = reinterpret_cast<char*>(pack->GetLastChunk());
    // Skips the container's own 8-byte chunk header to reach its first child.
    char* p = reinterpret_cast<char*>(pack) + 8;
    for (int i = 0; i < 7; ++i) {
        bChunk* child = reinterpret_cast<bChunk*>(p);
        // The room for a header is tested first, so the id is not read past the container's end. A
        // missing, extra or swapped child shows up here as a wrong id.
        if (end - p < 8 || child->GetID() != kPackOrder[i]) bDataErrorInChunk(file, pack->GetID(), "%s", kChunkInvalid);
        // The size is compared with the room left instead of being added to p, so a huge value
        // cannot wrap around and pass.
        if (child->GetSize() < 0 || child->GetSize() > end - p - 8)
            bDataErrorInChunk(file, child->GetID(), "the chunk reaches past its pack's end");
        // A record size of 0 skips the remainder, which would otherwise divide by zero. Alignment
        // is still tested for those children, and a child of uneven length also pushes the next
        // one's data off its 4-byte boundary.
        if (!IsAligned4(child->GetData()) || (kPackRecordSize[i] != 0 && child->GetSize() % kPackRecordSize[i] != 0))
            bDataErrorInChunk(file, child->GetID(), "the chunk's %d bytes are not whole aligned records", child->GetSize());
        children[i] = child;
        // A child with 64 bytes of data moves p by 72, to the next child's header.
        p += 8 + child->GetSize();
    }
}

// Walks the attribute table stream: each table inside it, each index naming
// an attribute; marks where tables start (in 2-byte units).
void CheckAttributeTables(CarPartPack* pack, bChunk* chunk, const char* file, std::vector<bool>& starts)
{
    const int units = chunk->GetSize() / 2;
    // The extra entry stays false, so an offset equal to the stream's length is refused like any
    // other that is not a table start.
    starts.assign(units + 1, false);
    // Offsets count 2-byte units, the same unit as DBCarPart::AttributeTableOffset, so the marks
    // can be looked up with a part's offset unchanged.
    short* stream = reinterpret_cast<short*>(pack->AttributeTableTable);
    unsigned int tables = 0;
    for (int at = 0; at < units;) {
        CarPartAttributeTable* table = reinterpret_cast<CarPartAttributeTable*>(stream + at);
        table->EndianSwap();
        const int n = table->NumAttributes;
        if (n < 0 || at + 1 + n > units)
            bDataErrorInChunk(file, chunk->GetID(), "attribute table %u reaches past the chunk's end", tables);
        // NumAttributes must already have been checked against the attribute chunk, or an index
        // that passes here could still lie outside the attributes.
        for (int i = 0; i < n; ++i)
            if (table->AttributeOffsetTable[i] < 0 ||
                static_cast<unsigned int>(table->AttributeOffsetTable[i]) >= pack->NumAttributes)
                bDataErrorInChunk(file, chunk->GetID(), "attribute table %u names attribute %d of %u", tables,
                                  table->AttributeOffsetTable[i], pack->NumAttributes);
        starts[at] = true;
        // One unit for the count and one for each index: a table of 3 attributes at unit 0 puts
        // the next at unit 4. An empty table still takes one unit, so the walk always advances.
        at += 1 + n;
        ++tables;
    }
    // Halving the size dropped an odd last byte from the walk, so it is refused here.
    if (chunk->GetSize() % 2 != 0 || tables != pack->NumAttributeTables)
        CountMismatch(file, chunk->GetID(), "car_part_pack->NumAttributeTables == number of attribute tables");
}

// Recomputes the start index of every pack from the packs before it.
void RenumberPacks()
{
    // Packs of 10, 5 and 7 parts start at 0, 10 and 15. Once the first is unloaded the others
    // start at 0 and 5, so a global part index does not stay valid across an unload.
    int running = 0;
    for (CarPartPack* p = CarPartDB.CarPartPackList.GetHead(); p != CarPartDB.CarPartPackList.EndOfList();
         p = p->GetNext()) {
        p->StartIndex = running;
        running += static_cast<int>(p->NumParts);
    }
}

// The globals follow one pack (or none).
void PublishPack(CarPartPack* pack)
{
    // All the globals change together, so they never mix tables of two packs. A null pack clears
    // every one of them.
    MasterCarPartPack = pack;
    CarPartStringTable = pack ? pack->StringTable : nullptr;
    CarPartStringTableSize = pack ? pack->StringTableSize : 0;
    CarPartTypeNameHashTable = pack ? pack->TypeNameTable : nullptr;
    CarPartTypeNameHashTableSize = pack ? pack->NumTypeNames : 0;
    CarPartPartsTable = pack ? pack->PartsTable : nullptr;
    CarPartModelsTable = pack ? pack->ModelTable : nullptr;
}

void LoadCarPartPack(bChunk* chunk, const char* file)
{
    bChunk* c[7];
    FindPackChildren(chunk, file, c);
    if (c[0]->GetSize() < static_cast<int>(sizeof(CarPartPack)))
        bDataErrorInChunk(file, c[0]->GetID(), "the pack header holds %d bytes, not %d", c[0]->GetSize(),
                          int(sizeof(CarPartPack)));
    // The header in the chunk becomes the list node itself, so the pack lives exactly as long as
    // its chunk.
    CarPartPack* pack = reinterpret_cast<CarPartPack*>(c[0]->GetData());
    // The version and the counts mean nothing until they are in host order, so this comes before
    // every check on them.
    pack->EndianSwap();
    if (pack->Version != CarPartPack::VERSION) bDataErrorInChunk(file, c[0]->GetID(), "%s", kVersionOutOfDate);

    // The pointer fields are filled from the children found above, whatever the stored header held
    // in them.
    pack->StringTable = c[1]->GetData();
    pack->StringTableSize = static_cast<unsigned int>(c[1]->GetSize());
    pack->AttributeTableTable = reinterpret_cast<CarPartAttributeTable*>(c[2]->GetData());
    pack->AttributesTable = reinterpret_cast<CarPartAttribute*>(c[3]->GetData());
    pack->ModelTable = reinterpret_cast<CarPartModelTable*>(c[4]->GetData());
    pack->TypeNameTable = reinterpret_cast<unsigned int*>(c[5]->GetData());
    pack->PartsTable = reinterpret_cast<DBCarPart*>(c[6]->GetData());
    if (pack->NumAttributes != c[3]->GetSize() / sizeof(CarPartAttribute))
        CountMismatch(file, c[3]->GetID(),
                      "car_part_pack->NumAttributes == car_attributes_table_chunk->GetSize() / sizeof(CarPartAttribute)");
    if (pack->NumModelTables != c[4]->GetSize() / sizeof(CarPartModelTable))
        CountMismatch(file, c[4]->GetID(),
                      "car_part_pack->NumModelTables == car_model_table_chunk->GetSize() / sizeof(CarPartModelTable)");
    // A part stores its type index in one byte, and MapCarTypeNameHashToIndex answers 0xFF for an
    // absent name. The limit of 255 names keeps real indices within 0 to 254.
    if (pack->NumTypeNames != c[5]->GetSize() / 4u || pack->NumTypeNames > 255u)
        CountMismatch(file, c[5]->GetID(), "car_part_pack->NumTypeNames == car_type_name_chunk->GetSize() / 4");
    if (pack->NumParts != c[6]->GetSize() / sizeof(DBCarPart))
        CountMismatch(file, c[6]->GetID(), "car_part_pack->NumParts == car_parts_chunk->GetSize() / sizeof(DBCarPart)");
    // Strings are read up to their terminator: the table must end with one.
    if (pack->StringTableSize != 0 && pack->StringTable[pack->StringTableSize - 1] != 0)
        bDataErrorInChunk(file, c[1]->GetID(), "the string table does not end with a zero byte");

    std::vector<bool> tableStarts;
    // Runs after the count checks because it measures indices against NumAttributes. The starts it
    // marks are used below to check each part's offset.
    CheckAttributeTables(pack, c[2], file, tableStarts);
    for (unsigned int i = 0; i < pack->NumAttributes; ++i) pack->AttributesTable[i].EndianSwap();
    for (unsigned int i = 0; i < pack->NumTypeNames; ++i) bChunkSwap32(&pack->TypeNameTable[i]);

    for (unsigned int i = 0; i < pack->NumModelTables; ++i) {
        CarPartModelTable& table = pack->ModelTable[i];
        table.EndianSwap();
        // Without the flag the entries are already name hashes and stay as they are.
        if (table.TemplatedNameHashes == 0) continue;
        for (unsigned int& entry : table.ModelNames) {
            if (entry == CarPartModelTable::NONE) continue;
            // Entries count 4-byte steps into the string table. Together with the final zero byte
            // checked above, this bound ensures that each string starts and ends inside the table.
            if (entry >= pack->StringTableSize / 4u)
                bDataErrorInChunk(file, c[4]->GetID(), "model table %u names string offset %u of %u", i, entry,
                                  pack->StringTableSize / 4u);
            // The offset is replaced by an address in the same 32-bit field, so entry 3 becomes
            // StringTable + 12. This must happen once per load, as a second pass would take the
            // address for an offset.
            entry = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(pack->StringTable + 4 * entry));
        }
    }
    unsigned int lastType = 0;
    for (unsigned int i = 0; i < pack->NumParts; ++i) {
        DBCarPart& part = pack->PartsTable[i];
        // The part's other two fields are single bytes and need no swap.
        bChunkSwap16(&part.AttributeTableOffset);
        // Parts must be grouped by ascending type index: 0, 0, 2 passes, while 0, 2, 1 is refused.
        // Gaps and repeats are fine.
        if (part.CarTypeNameHashIndex >= pack->NumTypeNames || part.CarTypeNameHashIndex < lastType)
            bDataErrorInChunk(file, c[6]->GetID(), "part %u has type index %u (of %u, sorted)", i,
                              part.CarTypeNameHashIndex, pack->NumTypeNames);
        lastType = part.CarTypeNameHashIndex;
        // An offset into the middle of a table would read an attribute index as a count, so only
        // marked starts pass. NO_ATTRIBUTES is exempt.
        if (part.AttributeTableOffset != DBCarPart::NO_ATTRIBUTES &&
            (part.AttributeTableOffset >= tableStarts.size() || !tableStarts[part.AttributeTableOffset]))
            bDataErrorInChunk(file, c[6]->GetID(), "part %u names no attribute table at offset %u", i,
                              part.AttributeTableOffset);
    }

    // Linking waits until every check has passed, so the list and the totals never include a
    // refused pack.
    CarPartDB.CarPartPackList.AddTail(pack);
    CarPartDB.NumPacks += 1;
    CarPartDB.NumParts += static_cast<int>(pack->NumParts);
    CarPartDB.NumBytes += chunk->GetSize();
    RenumberPacks();
    PublishPack(pack);
}

void UnloadCarPartPack(bChunk* chunk)
{
    bChunk* first = chunk->GetFirstChunk();
    // The header is the first child, as FindPackChildren demanded at load, so its data is the same
    // address that was linked into the list.
    CarPartPack* pack = reinterpret_cast<CarPartPack*>(first->GetData());
    bool linked = false;
    for (CarPartPack* p = CarPartDB.CarPartPackList.GetHead(); p != CarPartDB.CarPartPackList.EndOfList();
         p = p->GetNext())
        linked = linked || p == pack;
    if (!linked) return;  // a pack its loader refused was never linked
    CarPartDB.CarPartPackList.Remove(pack);
    CarPartDB.NumPacks -= 1;
    CarPartDB.NumParts -= static_cast<int>(pack->NumParts);
    // Subtracts the same container size that loading added, which keeps the total balanced.
    CarPartDB.NumBytes -= chunk->GetSize();
    // Nothing may keep pointing into the freed chunk: the globals follow the
    // last pack still loaded, and the indices close up.
    RenumberPacks();
    // With no pack left, null is published and every pack global is cleared.
    PublishPack(CarPartDB.CarPartPackList.IsEmpty() ? nullptr : CarPartDB.CarPartPackList.GetTail());
}

}  // namespace

// Answers 1 for a chunk it has taken and 0 for an id it does not know.
int LoaderCarInfo(bChunk* chunk)
{
    const char* file = bDataFileBeingLoaded();
    switch (chunk->GetID()) {
    case BCHUNK_CAR_TYPE_INFO: LoadCarTypeInfo(chunk, file); return 1;
    case BCHUNK_CAR_SLOT_TYPES: LoadSlotTypes(chunk, file); return 1;
    case BCHUNK_CAR_SLOT_ANIMS_A:
    case BCHUNK_CAR_SLOT_ANIMS_B: return 1;  // taken as stored; nothing reads them
    case BCHUNK_CAR_PART_PACK: LoadCarPartPack(chunk, file); return 1;
    default: return 0;
    }
}

int UnloaderCarInfo(bChunk* chunk)
{
    if (chunk->GetID() == BCHUNK_CAR_TYPE_INFO) {
        CarTypeInfoArray = nullptr;
        return 1;
    }
    if (chunk->GetID() == BCHUNK_CAR_PART_PACK) {
        UnloadCarPartPack(chunk);
        return 1;
    }
    return 0;
}

// The slot tables are not car info's to unload, yet a bundle that holds them
// must unload, and nothing may keep pointing into them once they are gone.
static int UnloaderCarSlotTables(bChunk* chunk)
{
    // The address is compared because a later chunk may have replaced the tables; unloading the
    // older one must then leave the newer pointers alone.
    if (chunk->GetID() == BCHUNK_CAR_SLOT_TYPES &&
        DefaultSlotTypeNameTable == reinterpret_cast<unsigned int*>(chunk->GetData())) {
        DefaultSlotTypeNameTable = nullptr;
        SlotTypeOverrideTable = nullptr;
        NumSlotTypeOverrides = 0;
    }
    return 1;
}
// These three ids share the loader above but need their own unloader, since UnloaderCarInfo
// answers 0 for them.
bChunkLoader bChunkLoaderCarSlotTypes(BCHUNK_CAR_SLOT_TYPES, LoaderCarInfo, UnloaderCarSlotTables);
bChunkLoader bChunkLoaderCarSlotAnimsA(BCHUNK_CAR_SLOT_ANIMS_A, LoaderCarInfo, UnloaderCarSlotTables);
bChunkLoader bChunkLoaderCarSlotAnimsB(BCHUNK_CAR_SLOT_ANIMS_B, LoaderCarInfo, UnloaderCarSlotTables);
