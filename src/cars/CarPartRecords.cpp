// Byte-order swaps of the car data records (identity on this host, see
// bChunkByteOrder.h) and the per-part attribute queries.
#include <cstdint>

#include "core/chunk/bChunkByteOrder.h"
#include "cars/CarChunkLoaders.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarTypeInfo.h"

// Converts loaded car data records field by field and answers questions about a part from the
// tables of the pack it lies in. Part queries go through GetAttribute, which walks the part's
// attribute table in that pack; the typed getters, the packed part ID fields and the name hashes
// are built on it. A name hash comes from a stored value or table entry, or is composed from pack
// strings hashed onto a seed. Offsets mean something only within the part's own pack, so the pack
// is looked up for each part before its tables are read.
void CarTypeInfo::EndianSwap()
{
    bChunkSwap32(&CarTypeNameHash);
    bChunkSwap32(&HeadlightFOV);
    bChunkSwapVector(&HeadlightPosition);
    bChunkSwapVector(&DriverRenderingOffset);
    bChunkSwapVector(&InCarSteeringWheelRenderingOffset);
    bChunkSwap32(&DefaultBasePaint);
    bChunkSwap32(&Type);
    bChunkSwap32(&UsageType);
    bChunkSwap32(&CarMemTypeHash);
    for (float& t : MinTimeBetweenUses) bChunkSwap32(&t);
}

void CarPartAttribute::EndianSwap()
{
    bChunkSwap32(&NameHash);
    // The parameter is one 32-bit word that the getters read as signed, unsigned or float, so a
    // single swap serves all three readings.
    bChunkSwap32(&Params);
}

void CarPartAttributeTable::EndianSwap()
{
    // The count has to be converted before the loop, because the loop uses it as its bound in host
    // order.
    bChunkSwap16(&NumAttributes);
    for (int i = 0; i < NumAttributes; ++i) bChunkSwap16(&AttributeOffsetTable[i]);
}

void CarPartModelTable::EndianSwap()
{
    bChunkSwap16(&MiddleStringOffset);
    for (unsigned int& entry : ModelNames) bChunkSwap32(&entry);
}

// Returns 0 for a model other than 0 or for a level or morph out of range, so the table is never
// indexed with them.
unsigned int CarPartModelTable::GetModelNameHash(int model, int lod, int morph) const
{
    if (model != 0 || lod < 0 || lod >= NUM_LODS || morph < 0 || morph >= NUM_MORPHS) return 0;
    // The entries are returned as finished hashes, so a table flagged as holding templated names
    // cannot be answered here.
    bAssertMsg(TemplatedNameHashes == 0, "ERROR: Problem with the car parts db, please inform Evk!\n");
    const unsigned int hash = ModelNames[Index(model, lod, morph)];
    // The table's own empty marker becomes 0, which leaves callers a single "no model" value to
    // test for.
    return hash == NONE ? 0 : hash;
}

// Only the header words are converted here; the tables that the pack points to are left as they
// are.
void CarPartPack::EndianSwap()
{
    bChunkSwap32(&Version);
    bChunkSwap32(&NumParts);
    bChunkSwap32(&NumAttributes);
    bChunkSwap32(&NumTypeNames);
    bChunkSwap32(&NumModelTables);
    bChunkSwap32(&NumAttributeTables);
}

void CarSlotTypeOverride::EndianSwap()
{
    bChunkSwap32(&CarType);
    bChunkSwap32(&SlotId);
    for (unsigned int& t : LookupType) bChunkSwap32(&t);
}

// ---- Part attributes ---------------------------------------------------------

namespace {
// The pack a part lies in; the last loaded one for a part of none (a test's
// loose record), so the answers match the single-pack case.
const CarPartPack* PackOf(const DBCarPart* part)
{
    const CarPartPack* pack = CarPartDB.FindPack(part);
    return pack != nullptr ? pack : MasterCarPartPack;
}
}  // namespace

// Finds the first attribute with the given key, or of any name when the key is 0. Passing the
// previous result as after continues the search behind it, so repeated calls list all matches
// until null comes back.
CarPartAttribute* DBCarPart::GetAttribute(unsigned int key, CarPartAttribute* after) const
{
    if (AttributeTableOffset == NO_ATTRIBUTES) return nullptr;
    const CarPartPack* pack = PackOf(this);
    if (pack == nullptr) return nullptr;
    // The part's offset counts 2-byte units, so an offset of 5 lies 10 bytes into the pack's
    // attribute tables. Each table is a count followed by indices into the pack's shared attribute
    // array.
    const CarPartAttributeTable* table = reinterpret_cast<const CarPartAttributeTable*>(
        reinterpret_cast<const char*>(pack->AttributeTableTable) + 2 * AttributeTableOffset);
    int i = 0;
    // The position of after is found again by address, so it must be a pointer from this same
    // part. With indices 4 and 9 and after at attribute 4, the search resumes at the second entry;
    // an attribute that is not in the table ends it with null.
    if (after != nullptr) {
        while (i < table->NumAttributes && &pack->AttributesTable[table->AttributeOffsetTable[i]] != after) ++i;
        if (i == table->NumAttributes) return nullptr;
        ++i;
    }
    for (; i < table->NumAttributes; ++i) {
        CarPartAttribute* attribute = &pack->AttributesTable[table->AttributeOffsetTable[i]];
        if (key == 0 || attribute->NameHash == key) return attribute;
    }
    return nullptr;
}

// The parameter counts 4-byte units in the string table. A table of 64 bytes accepts offsets 0 to
// 15, and offset 3 gives the string at byte 12.
const char* DBCarPart::GetAppliedAttributeString(unsigned int key, const char* defaultString) const
{
    const CarPartAttribute* attribute = GetAttribute(key, nullptr);
    const CarPartPack* pack = PackOf(this);
    // A string offset from data outside the table names no string.
    if (attribute == nullptr || pack == nullptr || attribute->Params.uParam >= pack->StringTableSize / 4u)
        return defaultString;
    return pack->StringTable + 4 * attribute->Params.uParam;
}

int DBCarPart::GetAppliedAttributeIParam(unsigned int key, int defaultValue) const
{
    const CarPartAttribute* attribute = GetAttribute(key, nullptr);
    return attribute ? attribute->Params.iParam : defaultValue;
}

unsigned int DBCarPart::GetAppliedAttributeUParam(unsigned int key, unsigned int defaultValue) const
{
    const CarPartAttribute* attribute = GetAttribute(key, nullptr);
    return attribute ? attribute->Params.uParam : defaultValue;
}

float DBCarPart::GetAppliedAttributeFParam(unsigned int key, float defaultValue) const
{
    const CarPartAttribute* attribute = GetAttribute(key, nullptr);
    return attribute ? attribute->Params.fParam : defaultValue;
}

const char* DBCarPart::GetName() const { return GetAppliedAttributeString(CARPART_KEY("NAME_OFFSET"), nullptr); }

namespace {
// One attribute packs three numbers: group in bits 0 to 4, upgrade level in bits 5 to 7, part ID
// in bits 8 to 15. A value of 0x0A45 gives part ID 10, level 2 and group 5; a part without the
// attribute gives 0 for all three.
unsigned int PartIdUpgradeGroup(const DBCarPart* part)
{
    return part->GetAppliedAttributeUParam(CARPART_KEY("PARTID_UPGRADE_GROUP"), 0);
}
}  // namespace

// The cast to signed char makes the ID signed, so a stored byte of 0xFF reads as -1 and not 255.
int DBCarPart::GetPartID() const { return static_cast<signed char>((PartIdUpgradeGroup(this) >> 8) & 0xFF); }
int DBCarPart::GetUpgradeLevel() const { return (PartIdUpgradeGroup(this) >> 5) & 7; }
int DBCarPart::GetGroupNumber() const { return PartIdUpgradeGroup(this) & 0x1F; }

unsigned int DBCarPart::GetCarTypeNameHash() const
{
    const CarPartPack* pack = PackOf(this);
    if (pack == nullptr || CarTypeNameHashIndex >= pack->NumTypeNames) return 0;
    return pack->TypeNameTable[CarTypeNameHashIndex];
}

namespace {
// The string at a 4-byte-unit offset of the part's own pack, or null.
const char* PackString(const DBCarPart* part, unsigned int offset)
{
    const CarPartPack* pack = PackOf(part);
    if (pack == nullptr || offset >= pack->StringTableSize / 4u) return nullptr;
    return pack->StringTable + 4 * offset;
}

// The seed of a name hash by selector: the car type, the brand or a base hash.
unsigned int NameSeed(const DBCarPart* part, int selector, unsigned int baseHash, unsigned int other)
{
    switch (selector) {
    case 0: return part->GetCarTypeNameHash();
    case 1: return part->GetAppliedAttributeUParam(0xEBB03E66u, 0);
    case 2: return baseHash;
    // A selector outside 0 to 2 takes the caller's fallback, which differs between the part name
    // and the model name.
    default: return other;
    }
}
}  // namespace

// Without a selector the stored base hash is the whole answer, or 0xFFFFFFFF if that is absent
// too. Otherwise the hash starts from the selected seed and takes in an underscore and a string
// for each piece present.
unsigned int DBCarPart::GetPartNameHash() const
{
    const int selector = GetAppliedAttributeIParam(CARPART_KEY("PART_NAME_SELECTOR"), -1);
    const unsigned int base = GetAppliedAttributeUParam(CARPART_KEY("PART_NAME_BASE_HASH"), 0xFFFFFFFFu);
    if (selector == -1) return base;
    const CarPartAttribute* offsets = GetAttribute(CARPART_KEY("PART_NAME_OFFSETS"), nullptr);
    bAssert(offsets != nullptr);
    bAssert(selector >= 0 && selector <= 2);
    unsigned int h = NameSeed(this, selector, base, 0);
    const unsigned int o = offsets->Params.uParam;
    // Two string offsets share one word, the first in the low half, and 0xFFFF in the high half
    // means no second piece. A value of 0x00200010 names the strings at bytes 64 and 128.
    const char* pieces[2] = {PackString(this, o & 0xFFFF), (o >> 16) == 0xFFFF ? nullptr : PackString(this, o >> 16)};
    for (const char* piece : pieces) {
        if (piece == nullptr) continue;
        // Each result seeds the next call, so the order of underscore and pieces is part of the
        // hash and must match the order used for the stored names.
        h = bStringHash("_", h);
        h = bStringHash(piece, h);
    }
    return h;
}

unsigned int DBCarPart::GetModelNameHash(int model, int lod, int morph) const
{
    return EvkGetModelNameHash2(this, model, lod, morph);
}

unsigned int EvkGetModelNameHash2(const DBCarPart* part, int model, int lod, int morph)
{
    if (lod < 0) return 0;
    // A part with a model table is answered from it alone; the name is composed only when this
    // index is absent or negative. The model number matters only to the table route.
    const int tableIndex = part->GetAppliedAttributeIParam(CARPART_KEY("MODEL_TABLE_OFFSET"), -1);
    if (tableIndex >= 0) {
        const CarPartPack* pack = PackOf(part);
        if (pack == nullptr || static_cast<unsigned int>(tableIndex) >= pack->NumModelTables) return 0;
        return pack->ModelTable[tableIndex].GetModelNameHash(model, lod, morph);
    }
    const int prefixSelector = part->GetAppliedAttributeIParam(CARPART_KEY("LOD_NAME_PREFIX_SELECTOR"), -1);
    const unsigned int seed =
        NameSeed(part, prefixSelector, part->GetAppliedAttributeUParam(CARPART_KEY("LOD_NAME_PREFIX_NAMEHASH"), 0),
                 0xFFFFFFFFu);
    // A part without this attribute has level 0 only, since any higher level is turned away below.
    int maxLod = part->GetAppliedAttributeIParam(CARPART_KEY("MAX_LOD"), 0);
    if (maxLod < 0) maxLod = 0;
    bAssertMsg(maxLod < CARPART_LOD_NUM, "ERROR: MaxLod is out of range for this car part!  Check tormel\n");
    if (lod > maxLod) return 0;
    // A part with no morph targets still has its plain model, so only morphs above 0 are refused.
    if (part->GetAppliedAttributeIParam(CARPART_KEY("MORPHTARGET_NUM"), 0) == 0 && morph > 0) return 0;
    const CarPartAttribute* lodChars = part->GetAttribute(CARPART_KEY("LOD_CHARACTERS_OFFSET"), nullptr);
    bAssertMsg(lodChars != nullptr,
               "ERROR: 'lod_characters_offset' must be applied to part if it has models.  Check Tormel");
    const unsigned int names = part->GetAppliedAttributeUParam(CARPART_KEY("LOD_BASE_NAME"), 0xFFFFFFFFu);
    bAssertMsg((names & 0xFFFF) != 0xFFFF,
               "ERROR: 'lod_base_name_offset0' must have 1st offset of non-zero if this part has models.  Check Tormel");
    const char* first = PackString(part, names & 0xFFFF);
    const char* second = (names >> 16) == 0xFFFF ? nullptr : PackString(part, names >> 16);
    // This string holds one character per detail level, indexed by lod.
    const char* chars = PackString(part, lodChars->Params.uParam);
    if (first == nullptr || chars == nullptr) return 0;
    // The level's letter, read only within its string.
    for (int i = 0; i <= lod; ++i)
        if (chars[i] == 0) return 0;
    const char letter = chars[lod];
    char buffer[128];
    // Morph 0 is the plain model and gets no T part; higher morphs are numbered from zero in the
    // name. Pieces AB and CD with letter E give _AB_CD_E for morph 0 and _AB_CD_T1_E for morph 2.
    if (morph == 0) {
        if (second) bSNPrintf(buffer, sizeof(buffer), "_%s_%s_%c", first, second, letter);
        else bSNPrintf(buffer, sizeof(buffer), "_%s_%c", first, letter);
    } else {
        if (second) bSNPrintf(buffer, sizeof(buffer), "_%s_%s_T%d_%c", first, second, morph - 1, letter);
        else bSNPrintf(buffer, sizeof(buffer), "_%s_T%d_%c", first, morph - 1, letter);
    }
    return bStringHash(buffer, seed);
}
