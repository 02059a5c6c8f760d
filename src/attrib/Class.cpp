// Attribute classes: definitions, layout table, collection table, fixed
// layouts of run-time collections, and destruction.
#include "attrib/Class.h"

#include "attrib/Array.h"
#include "attrib/AttribAlloc.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"

#include <cstring>

namespace Attrib {

namespace {
// Implements attribute classes: their sorted field definitions, their table of collections, and
// the fixed layout blocks that hold field values. The constructor turns the definitions into a
// layout table of key, type and offset, constructs static values and then registers the class with
// the database. CopyLayout later walks that table to copy values field by field. The layout table
// also carries the class's reference count, and the destructor undoes the registration and the
// hold on the source vault.
const char kClassTag[] = "Attrib::ClassPrivate";
const char kLayoutTag[] = "Attrib::Layout";
constexpr unsigned int kDefaultKey = 0xEEC2271A;  // "default"
}  // namespace

// Pairs with the sized delete below; both pass the object's size and the same tag to the attribute
// allocator.
void* ClassPrivate::operator new(size_t bytes) { return Alloc(static_cast<unsigned int>(bytes), kClassTag); }
void ClassPrivate::operator delete(void* block, size_t bytes) { Free(block, static_cast<unsigned int>(bytes), kClassTag); }

void Class::AddRef(unsigned int key)
{
    (void)key;
    ++mPrivates.mLayoutTable.mRefCount;
}

void Class::Release(unsigned int key)
{
    (void)key;
    // The database does the deleting, so without one a class whose last reference goes is left in
    // place.
    if (mPrivates.mLayoutTable.Release() && Database::sThis != nullptr) Database::sThis->Delete(this);
}

bool Class::IsReferenced() const { return mPrivates.mLayoutTable.mRefCount != 0; }
unsigned int Class::GetRefCount() const { return mPrivates.mLayoutTable.mRefCount; }

namespace {
// First definition whose key is not below fieldKey.
unsigned int LowerBound(const Definition* defs, unsigned int count, unsigned int fieldKey)
{
    // Binary search, which needs the definitions in ascending key order. With keys 10, 20, 30 and
    // fieldKey 20: mid 1 is not below, so hi is 1; mid 0 is below, so lo is 1, the result. A key
    // above all others gives count.
    unsigned int lo = 0, hi = count;
    while (lo < hi) {
        unsigned int mid = lo + (hi - lo) / 2;
        if (defs[mid].mKey < fieldKey)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
}  // namespace

const Definition* Class::GetDefinition(unsigned int fieldKey) const
{
    unsigned int i = LowerBound(mPrivates.mDefinitions, mPrivates.mNumDefinitions, fieldKey);
    // The index may equal the count, so the range is tested before the entry is read; the found
    // key may also be a larger one, hence the comparison.
    if (i < mPrivates.mNumDefinitions && mPrivates.mDefinitions[i].mKey == fieldKey) return &mPrivates.mDefinitions[i];
    return nullptr;
}

unsigned int Class::GetNumDefinitions() const { return mPrivates.mNumDefinitions; }

unsigned int Class::GetFirstDefinition() const
{
    return mPrivates.mNumDefinitions != 0 ? mPrivates.mDefinitions[0].mKey : 0;
}

unsigned int Class::GetNextDefinition(unsigned int fieldKey) const
{
    // Steps past the entry for fieldKey: with keys 10, 20, 30, key 20 leads to 30, and 30 leads to
    // index 3, which ends the walk with 0.
    unsigned int i = LowerBound(mPrivates.mDefinitions, mPrivates.mNumDefinitions, fieldKey) + 1;
    return i < mPrivates.mNumDefinitions ? mPrivates.mDefinitions[i].mKey : 0;
}

Collection* Class::GetCollection(unsigned int collectionKey) const { return mPrivates.mCollections.Find(collectionKey); }

Collection* Class::GetCollectionWithDefault(unsigned int collectionKey) const
{
    Collection* collection = GetCollection(collectionKey);
    // Still null when the class has no default collection either.
    return collection != nullptr ? collection : GetCollection(kDefaultKey);
}

unsigned int Class::GetNumCollections() const { return mPrivates.mCollections.Size(); }
unsigned int Class::GetFirstCollection() const { return ScanForValidKey(mPrivates.mCollections, -1); }

unsigned int Class::GetNextCollection(unsigned int collectionKey) const
{
    return ScanForNextKey(mPrivates.mCollections, collectionKey);
}

bool Class::AddCollection(Collection* collection) { return mPrivates.mCollections.Add(collection->mKey, collection); }

bool Class::RemoveCollection(Collection* collection)
{
    // Compares the object as well as the key, so a collection cannot remove another one registered
    // under the same key.
    if (mPrivates.mCollections.Find(collection->mKey) != collection) return false;
    mPrivates.mCollections.Remove(collection->mKey);
    return true;
}

void Class::SetTableBuffer(void* buffer, unsigned int bytes) { mPrivates.mCollections.SetTableBuffer(buffer, bytes); }

void* Class::StaticData() const { return mPrivates.mStaticData; }
unsigned int Class::GetLayoutSize() const { return mPrivates.mLayoutSize; }

void* Class::AllocLayout() const
{
    // A class without layout fields has no block; FreeLayout accepts the null.
    if (mPrivates.mLayoutSize == 0) return nullptr;
    void* layout = Alloc(mPrivates.mLayoutSize, kLayoutTag);
    std::memset(layout, 0, mPrivates.mLayoutSize);
    for (unsigned int i = 0; i < mPrivates.mNumDefinitions; ++i) {
        // In-layout arrays need a header even when empty: it starts with 0 elements and the
        // definition's maximum as capacity. Other fields begin as the zero bytes set above.
        const Definition& def = mPrivates.mDefinitions[i];
        if ((def.mFlags & Definition::kArray) && (def.mFlags & Definition::kInLayout))
            Array::CreateInPlace(static_cast<char*>(layout) + def.mOffset, def.mType, 0, def.mMaxCount);
    }
    return layout;
}

void* Class::CloneLayout(const void* source) const
{
    if (source == nullptr || mPrivates.mLayoutSize == 0) return AllocLayout();
    void* layout = Alloc(mPrivates.mLayoutSize, kLayoutTag);
    // CopyLayout writes only the fields in the layout table, so zeroing gives the remaining bytes
    // a known value.
    std::memset(layout, 0, mPrivates.mLayoutSize);
    CopyLayout(source, layout);
    return layout;
}

// The target must be raw memory of the layout size, not a layout in use: each value is constructed
// over whatever is there before it is assigned.
void Class::CopyLayout(const void* source, void* target) const
{
    const HashMap& table = mPrivates.mLayoutTable;
    // Starting from -1 finds the first used slot; an index at or past the table size ends the
    // walk.
    for (unsigned int i = table.GetNextValidIndex(-1); i < table.mTableSize; i = table.GetNextValidIndex(static_cast<int>(i))) {
        const Node& node = table.mTable[i];
        const TypeDesc& type = TypeOf(node.mTypeIndex);
        const char* from = static_cast<const char*>(source) + node.mOffset;
        char* to = static_cast<char*>(target) + node.mOffset;
        if (node.IsArray()) {
            // The target's array header is set up from the source first, because GetData on the
            // target is used for each element below.
            Array::InitInPlace(to, from);
            const Array* src = reinterpret_cast<const Array*>(from);
            Array* dst = reinterpret_cast<Array*>(to);
            const TypeDesc& elementType = src->GetTypeDesc();
            for (unsigned int e = 0; e < src->mCount; ++e) {
                elementType.Construct(dst->GetData(e), nullptr);
                elementType.Assign(dst->GetData(e), src->GetData(e));
            }
        } else {
            type.Construct(to, nullptr);
            // Handled types copy through their handler, since a plain byte copy would bypass it;
            // the others are copied as bytes.
            if (node.IsHandled())
                type.Assign(to, from);
            else
                std::memcpy(to, from, type.GetSize());
        }
    }
}

void Class::FreeLayout(void* layout) const
{
    // The size must be the one the block was allocated with. Only the memory is given back; values
    // in it are not destructed here.
    if (layout != nullptr) Free(layout, mPrivates.mLayoutSize, kLayoutTag);
}

// mPrivates is the ClassPrivate object that this Class is the base of, so the call destroys this
// object too, and nothing may use it afterwards.
void Class::Delete() { delete &mPrivates; }

// Layout size and definition count are narrowed to 16 bits, so each has to stay within 65535. The
// definitions are used in place, not copied, and must outlive the class.
ClassPrivate::ClassPrivate(const ClassLoadData& loadData, Vault* source, void* staticData)
    : Class(loadData.mClass, *this), mLayoutTable(loadData.mLayoutCount, loadData.mLayoutKeyShift, true),
      mCollections(loadData.mCollectionReserve), mLayoutSize(static_cast<u16>(loadData.mLayoutSize)),
      mNumDefinitions(static_cast<u16>(loadData.mNumDefinitions)), mDefinitions(loadData.mDefinitions),
      mSource(source), mStaticData(staticData)
{
    // One reference for the vault export that created the class.
    mLayoutTable.mRefCount = 1;
    // Holds the source vault for the life of the class; the destructor gives the reference back.
    if (mSource != nullptr) mSource->AddRef(mKey);
    for (unsigned int i = 0; i < mNumDefinitions; ++i) {
        const Definition& def = mDefinitions[i];
        if ((def.mFlags & Definition::kInLayout) && !(def.mFlags & Definition::kNotInTable)) {
            unsigned int flags = Node::kFlag_Layout;
            if (def.mFlags & Definition::kArray) flags |= Node::kFlag_Array;
            if (def.mFlags & Definition::kHandled) flags |= Node::kFlag_Handled;
            // The pointer argument carries a number here: the field's offset from the start of a
            // layout block, which CopyLayout adds to its source and target bases.
            mLayoutTable.Add(def.mKey, def.mType, reinterpret_cast<void*>(static_cast<unsigned int>(def.mOffset)), false,
                             flags, true, nullptr);
        }
        if ((def.mFlags & Definition::kStatic) && mStaticData != nullptr) {
            const TypeDesc& type = TypeByKey(def.mType);
            // Static values of types without a construct handler stay as they were loaded.
            if (!(type.GetHandlerBits() & ITypeHandler::kConstruct)) continue;
            void* value = static_cast<char*>(mStaticData) + def.mOffset;
            if (def.mFlags & Definition::kArray) {
                // Type indices are handed out by the running database, so the array receives its
                // index before its elements are visited.
                static_cast<Array*>(value)->SetTypeIndex(Database::sThis->GetTypeIndex(def.mType));
            }
            ForEachValue(value, (def.mFlags & Definition::kArray) != 0, [&type](void* v) { type.Construct(v, nullptr); });
        }
    }
    // Registered last, when the layout table and the static values are ready for use.
    if (Database::sThis != nullptr) Database::sThis->AddClass(this);
}

ClassPrivate::~ClassPrivate()
{
    if (mStaticData != nullptr) {
        for (unsigned int i = 0; i < mNumDefinitions; ++i) {
            const Definition& def = mDefinitions[i];
            // Static values without the handled flag need no teardown.
            if (!((def.mFlags & Definition::kStatic) && (def.mFlags & Definition::kHandled))) continue;
            const TypeDesc& type = TypeByKey(def.mType);
            if (!(type.GetHandlerBits() & ITypeHandler::kDestruct)) continue;
            void* value = static_cast<char*>(mStaticData) + def.mOffset;
            ForEachValue(value, (def.mFlags & Definition::kArray) != 0, [&type](void* v) { type.Destruct(v); });
        }
    }
    // Set directly, because Class::Release could pass this object to the database for deletion
    // again.
    mLayoutTable.mRefCount = 0;
    // Static values are destructed before this, while the class still holds its reference on the
    // vault.
    if (mSource != nullptr) mSource->Release(mKey);
    if (Database::sThis != nullptr) Database::sThis->RemoveClass(this);
    mCollections.Clear();
}

}  // namespace Attrib
