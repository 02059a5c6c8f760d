// Checks of a vault's export records: the load replayed in export order
// (which database, classes and collections the policies will make), each
// record those use, their values, and the tables they ask for.
#include "attrib/VaultCheck.h"

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/ExportPolicies.h"
#include "attrib/TypeHandlers.h"
#include "attrib/Vault.h"
#include "attrib/gen/AttribGenTypes.h"
#include "core/containers/XVector.h"
#include "core/memory/MemCategory.h"
#include "core/memory/XAllocator.h"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace Attrib {

namespace {
char sProblem[224];

constexpr unsigned int kMaxTableSize = 0xFFFF;  // tables count their slots and entries in 16 bits
constexpr unsigned int kSlotBytes = 12;         // one slot of any attribute table
constexpr unsigned int kDefinitionFlags = Definition::kArray | Definition::kInLayout | Definition::kNotInTable |
                                          Definition::kStatic | Definition::kHandled;
// Entry flags a vault may give: an entry's value is never the node's to free.
constexpr unsigned int kEntryFlags = Node::kFlag_Array | Node::kFlag_Handled | Node::kFlag_Layout |
                                     Node::kFlag_Static | Node::kFlag_ByValue;

// True when a table made with `reserve` slots and given `entries` by the
// load keeps within 16-bit sizes; slots receives the size it ends with.
bool TableFits(unsigned int reserve, unsigned int entries, unsigned int& slots)
{
    slots = reserve;
    if (reserve > kMaxTableSize || entries > kMaxTableSize) return false;
    while (slots < entries) slots = static_cast<unsigned int>(NONDEBUG_USER_ATTRIB_GROWTABLE(static_cast<int>(slots)));
    return slots <= kMaxTableSize;
}

// Fields whose values a collection layout holds: the layout table's, those
// cleaned in place, and every array a run-time layout starts.
bool InLayout(const Definition& def)
{
    return (def.mFlags & Definition::kInLayout) ||
           ((def.mFlags & Definition::kNotInTable) && !(def.mFlags & Definition::kStatic));
}

bool IsLayoutNode(const Definition& def)
{
    return (def.mFlags & Definition::kInLayout) && !(def.mFlags & Definition::kNotInTable);
}

unsigned int HeaderBytes(bool padded) { return padded ? 16 : 8; }

// A pointer that values of a type hold into the data images: to a
// NUL-terminated text (a StringKey's name), or to a block of the size the
// value holds at mSize (a Blob's bytes). Null is always allowed.
struct StoredPointer {
    unsigned int mTypeKey;
    unsigned int mPointer;
    int mSize;  // -1: a text
};

const StoredPointer* FindStoredPointer(unsigned int typeKey)
{
    constexpr unsigned int kName = offsetof(StringKey, mString);
    static const StoredPointer sPointers[] = {
        {StringToKey("Attrib::StringKey"), kName, -1},
        {StringToKey("ControllerDataRecord"), offsetof(ControllerDataRecord, mDeviceID) + kName, -1},
        {StringToKey("FESoundMapping"), offsetof(FESoundMapping, mSoundName) + kName, -1},
        {StringToKey("PresetRideAndName"), offsetof(PresetRideAndName, mRacerName) + kName, -1},
        {StringToKey("Attrib::Blob"), offsetof(Blob, mData), offsetof(Blob, mSize)},
    };
    for (const StoredPointer& p : sPointers)
        if (p.mTypeKey == typeKey) return &p;
    return nullptr;
}

// Attribute floats are sizes, rates, masses, positions and times: none comes
// near this, and a value beyond it (or not a number) can only be damage,
// which would otherwise surface far away in the simulation.
constexpr float kLargestAttribFloat = 1.0e15f;

// How many floats values of a type are made of, 0 for any other type.
unsigned int FloatsOf(unsigned int typeKey)
{
    static const struct {
        unsigned int mTypeKey;
        unsigned int mFloats;
    } sTypes[] = {
        {StringToKey("float"), 1},          {StringToKey("UMath::Vector2"), 2}, {StringToKey("UMath::Vector3"), 3},
        {StringToKey("UMath::Vector4"), 4}, {StringToKey("UMath::Matrix4"), 16}, {StringToKey("AxlePair"), 2},
    };
    for (const auto& t : sTypes)
        if (t.mTypeKey == typeKey) return t.mFloats;
    return 0;
}

const char* CheckFloats(unsigned int typeKey, const unsigned char* value)
{
    for (unsigned int i = 0, n = FloatsOf(typeKey); i < n; ++i) {
        float f;
        std::memcpy(&f, value + 4 * i, sizeof(f));
        if (!(std::fabs(f) <= kLargestAttribFloat)) return "it holds a float that is not a number or beyond 1e15";
    }
    return nullptr;
}

// The alignment a value needs where it is used in place.
unsigned int Alignment(unsigned int size, bool isArray) { return isArray || size >= 4 ? 4 : size >= 2 ? 2 : 1; }

// The data images of a vault (the dependencies after its own transient
// image that it resolved), and which of their bytes a value already holds.
class DataImages {
public:
    explicit DataImages(const Vault& vault)
    {
        unsigned int bits = 0;
        for (unsigned int i = 1; i < vault.mNumDependencies; ++i) {
            const Vault::DataBlock& block = vault.mDepData[i];
            if (block.mData == nullptr || Find(block.mData, 0) != nullptr) continue;  // once each
            mImages.push_back({static_cast<const unsigned char*>(block.mData), block.GetSize(), bits});
            bits += block.GetSize();
        }
        mHeld.resize((bits + 7) / 8);
    }

    // The end of the image that holds [p, p + bytes) whole, or null.
    const unsigned char* End(const void* p, u64 bytes) const
    {
        const Image* image = Find(p, bytes);
        return image != nullptr ? image->mBase + image->mSize : nullptr;
    }

    // Marks [p, p + bytes) as one value's; false when a byte of it lies
    // outside the images or belongs to another value already.
    bool Hold(const void* p, u64 bytes)
    {
        const Image* image = Find(p, bytes);
        if (image == nullptr) return false;
        const u64 first = image->mFirstBit + static_cast<u64>(static_cast<const unsigned char*>(p) - image->mBase);
        for (u64 b = first; b < first + bytes; ++b) {
            unsigned char& held = mHeld[b / 8];
            const unsigned char bit = static_cast<unsigned char>(1u << (b % 8));
            if (held & bit) return false;
            held |= bit;
        }
        return true;
    }

private:
    struct Image {
        const unsigned char* mBase;
        unsigned int mSize;
        unsigned int mFirstBit;
    };

    const Image* Find(const void* p, u64 bytes) const
    {
        const uintptr_t at = reinterpret_cast<uintptr_t>(p);
        for (const Image& image : mImages) {
            const uintptr_t base = reinterpret_cast<uintptr_t>(image.mBase);
            if (at >= base && at - base <= image.mSize && bytes <= image.mSize - (at - base)) return &image;
        }
        return nullptr;
    }

    xcore::xvector<Image, _kCategoryIndex_Attrib, 0> mImages;
    xcore::xvector<unsigned char, _kCategoryIndex_Attrib, 0> mHeld;
};

// A class as this vault's collections will find it.
struct ClassShape {
    unsigned int mKey;
    const Class* mLoaded;  // already in the database, or null when this vault makes it
    unsigned int mLayoutSize;
    const Definition* mDefinitions;
    unsigned int mNumDefinitions;
    unsigned int mTableSize;    // slots of its collection table
    unsigned int mCollections;  // collections it holds once the vault is loaded
};

// The export policies' load, replayed over the records without making anything.
class ExportCheck {
public:
    explicit ExportCheck(const Vault& vault) : mVault(vault), mImages(vault), mDatabase(Database::sThis)
    {
        if (mDatabase == nullptr) return;
        mClassTableSize = mDatabase->mPrivates.mClasses.mTableSize;
        mNumClasses = mDatabase->GetNumClasses();
    }
    const char* Run();

private:
    const char* Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    const char* CheckDatabase(const DatabaseLoadData& load, unsigned int bytes);
    const char* CheckClass(const ClassLoadData& load, unsigned int bytes);
    const char* CheckCollection(const CollectionLoadData& load, unsigned int bytes);
    const char* CheckLayout(const unsigned char* layout, const ClassShape& shape);
    // Null when the value (an array's header and elements) lies before end
    // and holds no resolved collection; its bytes then go to extent.
    const char* CheckValue(const unsigned char* value, const unsigned char* end, unsigned int typeIndex, bool isArray,
                           unsigned int& extent);
    // Null when one value (not an array) holds no resolved collection and
    // its texts and blocks lie in the data images, held by it alone.
    const char* CheckStored(const TypeDesc& type, const unsigned char* value);
    bool HasDatabase() const { return mDatabase != nullptr || mOwnTypes; }
    unsigned int TypeIndex(unsigned int typeKey) const;
    const TypeDesc& Type(unsigned int index) const;
    ClassShape* FindClass(unsigned int classKey);
    bool MadeCollection(unsigned int classKey, unsigned int key) const;

    const Vault& mVault;
    DataImages mImages;
    const Database* mDatabase;  // the database loaded before this vault, or null
    bool mOwnTypes = false;     // this vault's database record has been reached
    CompiledTypeTable mCompiled;
    TypeDescPtrTable mSorted;
    xcore::xvector<ClassShape, _kCategoryIndex_Attrib, 0> mClasses;
    xcore::xvector<u64, _kCategoryIndex_Attrib, 0> mCollections;  // class key << 32 | collection key
    xcore::xvector<u64, _kCategoryIndex_Attrib, 0> mLayouts;  // layout address << 32 | class key, checked
    unsigned int mClassTableSize = 0;  // slots of the database's class table
    unsigned int mNumClasses = 0;      // classes in it once the vault is loaded
    u64 mTableBytes = 0;
    unsigned int mExport = 0;
};

const char* ExportCheck::Fail(const char* format, ...)
{
    char text[sizeof(sProblem) - 16];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return VaultProblem("export %u: %s", mExport, text);
}

unsigned int ExportCheck::TypeIndex(unsigned int typeKey) const
{
    return mOwnTypes ? FindTypeIndex(mCompiled, mSorted, typeKey) : mDatabase->GetTypeIndex(typeKey);
}

const TypeDesc& ExportCheck::Type(unsigned int index) const
{
    return mOwnTypes ? mCompiled[index] : mDatabase->GetIndexedTypeDesc(index);
}

ClassShape* ExportCheck::FindClass(unsigned int classKey)
{
    for (ClassShape& shape : mClasses)
        if (shape.mKey == classKey) return &shape;
    const Class* loaded = mDatabase != nullptr ? mDatabase->GetClass(classKey) : nullptr;
    if (loaded == nullptr) return nullptr;
    const ClassPrivate& p = loaded->mPrivates;
    mClasses.push_back({classKey, loaded, p.mLayoutSize, p.mDefinitions, p.mNumDefinitions, p.mCollections.mTableSize,
                        loaded->GetNumCollections()});
    return &mClasses.back();
}

bool ExportCheck::MadeCollection(unsigned int classKey, unsigned int key) const
{
    const u64 id = (static_cast<u64>(classKey) << 32) | key;
    for (u64 made : mCollections)
        if (made == id) return true;
    return false;
}

const char* ExportCheck::Run()
{
    if (mVault.mNumDependencies == 0) return "no dependency list (DepN)";
    const unsigned char* transient = static_cast<const unsigned char*>(mVault.mTransientData);
    const unsigned int bytes = mVault.mDepData[0].GetSize();
    for (mExport = 0; mExport < mVault.mNumLoadedExports; ++mExport) {
        const ExportEntry e = mVault.mExports[mExport];
        if (e.mDataOffset > bytes || e.mDataBytes > bytes - e.mDataOffset || e.mDataOffset % 4 != 0)
            return Fail("its record (0x%X bytes at 0x%X) lies outside the image", e.mDataBytes, e.mDataOffset);
        const void* data = transient + e.mDataOffset;
        const char* problem = nullptr;
        if (e.mType == kDatabaseLoadDataType)
            problem = CheckDatabase(*static_cast<const DatabaseLoadData*>(data), e.mDataBytes);
        else if (e.mType == kClassLoadDataType)
            problem = CheckClass(*static_cast<const ClassLoadData*>(data), e.mDataBytes);
        else if (e.mType == kCollectionLoadDataType)
            problem = CheckCollection(*static_cast<const CollectionLoadData*>(data), e.mDataBytes);
        if (problem != nullptr) return problem;
    }
    unsigned int slots = 0;
    for (const ClassShape& shape : mClasses) {
        if (!TableFits(shape.mTableSize, shape.mCollections, slots))
            return VaultProblem("class 0x%08X: %u collections overflow its table", shape.mKey, shape.mCollections);
        mTableBytes += static_cast<u64>(slots - shape.mTableSize) * kSlotBytes;
    }
    if (!TableFits(mClassTableSize, mNumClasses, slots))
        return VaultProblem("%u classes overflow the class table of %u slots", mNumClasses, mClassTableSize);
    if (mTableBytes > VaultMemoryLimit())
        return VaultProblem("its tables need %llu bytes, more than the attribute memory's %u",
                            static_cast<unsigned long long>(mTableBytes), VaultMemoryLimit());
    return nullptr;
}

const char* ExportCheck::CheckDatabase(const DatabaseLoadData& load, unsigned int bytes)
{
    if (HasDatabase()) return Fail("a second database");
    if (bytes < sizeof(DatabaseLoadData) || bytes - sizeof(DatabaseLoadData) < 4ull * load.mNumTypes)
        return Fail("a database record of 0x%X bytes for %u types", bytes, load.mNumTypes);
    if (load.mNumTypes >= Array::kTypeMask) return Fail("%u types, more than an array header can name", load.mNumTypes);
    if (load.mDefaultDataSize > kDefaultDataAreaSize)
        return Fail("default data of %u bytes, more than the %u the game holds", load.mDefaultDataSize,
                    kDefaultDataAreaSize);
    unsigned int slots = 0;
    if (!TableFits(load.mNumClasses, 0, slots)) return Fail("a class table of %u slots", load.mNumClasses);
    const char* names = load.mTypenames;
    const unsigned char* end = mImages.End(names, 0);
    const char* name = names;
    for (unsigned int i = 0; i < load.mNumTypes; ++i) {
        const void* nul = end != nullptr && name < reinterpret_cast<const char*>(end)
                              ? std::memchr(name, '\0', reinterpret_cast<const char*>(end) - name)
                              : nullptr;
        if (nul == nullptr) return Fail("type name %u does not end inside a data image", i);
        name = static_cast<const char*>(nul) + 1;
        if (load.GetSizes()[i] > kDefaultDataAreaSize)
            return Fail("type %u of %u bytes, more than the default data", i, load.GetSizes()[i]);
    }
    if (load.mNumTypes != 0 && !mImages.Hold(names, static_cast<u64>(name - names)))
        return Fail("type names share bytes with other data");
    mTableBytes += static_cast<u64>(load.mNumClasses) * kSlotBytes;
    mClassTableSize = load.mNumClasses;
    BuildTypeTables(load, mCompiled, mSorted);
    mOwnTypes = true;
    return nullptr;
}

const char* ExportCheck::CheckClass(const ClassLoadData& load, unsigned int bytes)
{
    if (!HasDatabase()) return nullptr;  // the policy makes no class without a database
    if (bytes < sizeof(ClassLoadData)) return Fail("a class record of 0x%X bytes", bytes);
    if (load.mClass == 0) return Fail("a class of key 0");
    if (FindClass(load.mClass) != nullptr) return nullptr;  // the first definition of a class wins
    const unsigned int n = load.mNumDefinitions;
    unsigned int slots = 0;
    if (n > kMaxTableSize || load.mLayoutSize > kMaxTableSize || load.mLayoutKeyShift > 31 ||
        !TableFits(load.mCollectionReserve, 0, slots))
        return Fail("class 0x%08X: %u definitions, a %u-byte layout, key rotation %u, %u collection slots", load.mClass, n,
                    load.mLayoutSize, load.mLayoutKeyShift, load.mCollectionReserve);
    const Definition* defs = load.mDefinitions;
    if (n != 0 && (reinterpret_cast<uintptr_t>(defs) % 4 != 0 || !mImages.Hold(defs, static_cast<u64>(n) * sizeof(Definition))))
        return Fail("class 0x%08X: its definitions lie outside the data images or share bytes", load.mClass);
    unsigned int layoutNodes = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const Definition& def = defs[i];
        if (def.mKey == 0 || (i > 0 && def.mKey <= defs[i - 1].mKey))
            return Fail("class 0x%08X: definition %u is out of key order", load.mClass, i);
        if (def.mFlags & ~kDefinitionFlags) return Fail("class 0x%08X: definition flags 0x%02X", load.mClass, def.mFlags);
        const TypeDesc& type = Type(TypeIndex(def.mType));
        const bool isArray = (def.mFlags & Definition::kArray) != 0;
        if (def.mSize != type.GetSize())
            return Fail("class 0x%08X: field 0x%08X of %u bytes has a type of %u", load.mClass, def.mKey, def.mSize,
                        type.GetSize());
        if (!InLayout(def)) continue;
        const u64 extent = isArray ? HeaderBytes(type.GetSize() >= 16) + static_cast<u64>(def.mMaxCount) * type.GetSize()
                                   : type.GetSize();
        if (def.mOffset % Alignment(type.GetSize(), isArray) != 0 || def.mOffset + extent > load.mLayoutSize)
            return Fail("class 0x%08X: field 0x%08X at layout offset %u does not fit its %u-byte layout", load.mClass,
                        def.mKey, def.mOffset, load.mLayoutSize);
        if (IsLayoutNode(def)) ++layoutNodes;
    }
    if (!TableFits(load.mLayoutCount, layoutNodes, slots))
        return Fail("class 0x%08X: %u layout fields overflow a table of %u", load.mClass, layoutNodes, load.mLayoutCount);
    mTableBytes += static_cast<u64>(slots + load.mCollectionReserve) * kSlotBytes;
    if (load.mStaticData != nullptr && load.mStaticSize != 0 && mImages.End(load.mStaticData, load.mStaticSize) == nullptr)
        return Fail("class 0x%08X: its static data lies outside the data images", load.mClass);
    mClasses.push_back({load.mClass, nullptr, load.mLayoutSize, defs, n, load.mCollectionReserve, 0});
    ++mNumClasses;
    return nullptr;
}

const char* ExportCheck::CheckCollection(const CollectionLoadData& load, unsigned int bytes)
{
    if (!HasDatabase()) return nullptr;  // the policy makes no collection without a database
    if (bytes < sizeof(CollectionLoadData) ||
        bytes - sizeof(CollectionLoadData) < 4ull * load.mTypesLen + 12ull * load.mNumEntries)
        return Fail("a collection record of 0x%X bytes for %u types and %u entries", bytes, load.mTypesLen,
                    load.mNumEntries);
    const unsigned int key = load.mKey;
    unsigned int slots = 0;
    if (key == 0 || load.mTableKeyShift > 31 || !TableFits(load.mTableReserve, load.mNumEntries, slots))
        return Fail("collection 0x%08X: key rotation %u, %u entries in %u slots", key, load.mTableKeyShift,
                    load.mNumEntries, load.mTableReserve);
    ClassShape* shape = FindClass(load.mClass);
    if (shape == nullptr) return nullptr;  // no such class: the policy makes nothing
    if ((shape->mLoaded != nullptr && shape->mLoaded->GetCollection(key) != nullptr) || MadeCollection(shape->mKey, key))
        return nullptr;  // a collection of that key is there already
    if (load.mParent == key) return Fail("collection 0x%08X is its own parent", key);
    const unsigned char* layout = static_cast<const unsigned char*>(load.mLayout);
    if (layout != nullptr) {
        if (reinterpret_cast<uintptr_t>(layout) % 4 != 0 || mImages.End(layout, shape->mLayoutSize) == nullptr)
            return Fail("collection 0x%08X: its layout lies outside the data images", key);
        if (const char* problem = CheckLayout(layout, *shape)) return problem;
    }
    const unsigned int* types = load.GetTypes();
    const CollectionLoadData::Entry* entries = load.GetEntries();
    for (unsigned int i = 0; i < load.mNumEntries; ++i) {
        const CollectionLoadData::Entry& e = entries[i];
        const unsigned int flags = e.mFlags & ~Node::kFlag_Valid;
        const unsigned int where = flags & (Node::kFlag_ByValue | Node::kFlag_Layout | Node::kFlag_Static);
        if (e.mKey == 0 || e.mType >= load.mTypesLen || (flags & ~kEntryFlags) || (where & (where - 1)))
            return Fail("collection 0x%08X: entry %u has key 0x%08X, type index %u of %u, flags 0x%02X", key, i, e.mKey,
                        e.mType, load.mTypesLen, e.mFlags);
        const unsigned int typeIndex = TypeIndex(types[e.mType]);
        const unsigned int size = Type(typeIndex).GetSize();
        const bool isArray = (flags & Node::kFlag_Array) != 0;
        if (where == Node::kFlag_ByValue) {
            if (isArray || size > 4)
                return Fail("collection 0x%08X: value 0x%08X of %u bytes cannot live in its node", key, e.mKey, size);
            if (const char* problem = CheckFloats(types[e.mType], reinterpret_cast<const unsigned char*>(&e.mData)))
                return Fail("collection 0x%08X: value 0x%08X: %s", key, e.mKey, problem);
            continue;
        }
        if (where == Node::kFlag_Static)
            return Fail("collection 0x%08X: value 0x%08X is static, but its class has no static data", key, e.mKey);
        if (where == Node::kFlag_Layout) {
            // Only where the class itself has this field, already checked with the layout.
            const Definition* def = nullptr;
            for (unsigned int d = 0; d < shape->mNumDefinitions && def == nullptr; ++d)
                if (shape->mDefinitions[d].mOffset == e.mData && IsLayoutNode(shape->mDefinitions[d]))
                    def = &shape->mDefinitions[d];
            if (layout == nullptr || def == nullptr || TypeIndex(def->mType) != typeIndex ||
                ((def->mFlags & Definition::kArray) != 0) != isArray)
                return Fail("collection 0x%08X: value 0x%08X names no field of its layout", key, e.mKey);
            continue;
        }
        const unsigned char* value = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(e.mData));
        const unsigned char* end = mImages.End(value, 0);
        unsigned int extent = 0;
        const char* problem = end != nullptr ? CheckValue(value, end, typeIndex, isArray, extent)
                                             : "it lies outside the data images";
        if (problem == nullptr && !mImages.Hold(value, extent)) problem = "it shares bytes with other data";
        if (problem != nullptr) return Fail("collection 0x%08X: value 0x%08X: %s", key, e.mKey, problem);
    }
    mTableBytes += static_cast<u64>(slots) * kSlotBytes;
    ++shape->mCollections;
    mCollections.push_back((static_cast<u64>(shape->mKey) << 32) | key);
    return nullptr;
}

const char* ExportCheck::CheckLayout(const unsigned char* layout, const ClassShape& shape)
{
    // Collections of one class may share a layout; it is checked once.
    const u64 id = (static_cast<u64>(reinterpret_cast<uintptr_t>(layout)) << 32) | shape.mKey;
    for (u64 checked : mLayouts)
        if (checked == id) return nullptr;
    mLayouts.push_back(id);
    for (unsigned int i = 0; i < shape.mNumDefinitions; ++i) {
        const Definition& def = shape.mDefinitions[i];
        if (!InLayout(def)) continue;
        const unsigned char* value = layout + def.mOffset;
        unsigned int extent = 0;
        const char* problem =
            CheckValue(value, layout + shape.mLayoutSize, TypeIndex(def.mType), (def.mFlags & Definition::kArray) != 0, extent);
        if (problem == nullptr && !mImages.Hold(value, extent)) problem = "it shares bytes with other data";
        if (problem != nullptr) return Fail("layout of class 0x%08X, field 0x%08X: %s", shape.mKey, def.mKey, problem);
    }
    return nullptr;
}

const char* ExportCheck::CheckStored(const TypeDesc& type, const unsigned char* value)
{
    if (!HoldsNoResolvedCollection(type.GetKey(), value)) return "it holds a resolved collection";
    if (const char* problem = CheckFloats(type.GetKey(), value)) return problem;
    const StoredPointer* stored = FindStoredPointer(type.GetKey());
    if (stored == nullptr) return nullptr;
    const char* target = nullptr;
    std::memcpy(&target, value + stored->mPointer, sizeof(target));
    if (target == nullptr) return nullptr;
    u64 bytes = 0;
    if (stored->mSize >= 0) {
        unsigned int size = 0;
        std::memcpy(&size, value + stored->mSize, sizeof(size));
        bytes = size;
    } else {
        const unsigned char* end = mImages.End(target, 0);
        const void* nul = end != nullptr ? std::memchr(target, '\0', static_cast<size_t>(end - reinterpret_cast<const unsigned char*>(target))) : nullptr;
        if (nul == nullptr) return "its text does not end inside a data image";
        bytes = static_cast<u64>(static_cast<const char*>(nul) - target) + 1;
    }
    if (!mImages.Hold(target, bytes)) return "its text or block lies outside the data images or shares bytes";
    return nullptr;
}

const char* ExportCheck::CheckValue(const unsigned char* value, const unsigned char* end, unsigned int typeIndex,
                                    bool isArray, unsigned int& extent)
{
    const TypeDesc& type = Type(typeIndex);
    const unsigned int size = type.GetSize();
    if (reinterpret_cast<uintptr_t>(value) % Alignment(size, isArray) != 0) return "it is misaligned";
    const u64 room = value <= end ? static_cast<u64>(end - value) : 0;
    if (!isArray) {
        if (size > room) return "it runs past its image";
        extent = size;
        return CheckStored(type, value);
    }
    if (room < sizeof(Array)) return "its array header runs past its image";
    const Array* array = reinterpret_cast<const Array*>(value);
    const u64 bytes = HeaderBytes(array->IsPadded()) + static_cast<u64>(array->mCount) * array->mSize;
    if (size != 0 && array->mSize != size) return "its array elements are not of its type's size";
    if (array->mCount > array->mAlloc || bytes > room) return "its array elements run past its header's room";
    // The load sets an array's type index; any other the image holds would
    // be used for the elements where the load does not.
    if (array->GetTypeIndex() != 0 && array->GetTypeIndex() != typeIndex) return "its array header names another type";
    extent = static_cast<unsigned int>(bytes);
    for (unsigned int i = 0; i < array->mCount; ++i)
        if (const char* problem = CheckStored(type, static_cast<const unsigned char*>(array->GetData(i)))) return problem;
    return nullptr;
}
}  // namespace

const char* VaultProblem(const char* format, ...)
{
    char text[sizeof(sProblem)];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::memcpy(sProblem, text, sizeof(sProblem));
    return sProblem;
}

unsigned int VaultMemoryLimit() { return xcore::XAllocator::Get().GetCategoryInfo(kMemCategory_Attrib).mLimit; }

const char* CheckVaultExports(const Vault& vault) { return ExportCheck(vault).Run(); }

}  // namespace Attrib
