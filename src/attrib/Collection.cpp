// Attribute collections: value lookup through the parent chain and the
// class layout, run-time and loaded construction, added fields, cleaning
// and destruction.
#include "attrib/Collection.h"

#include "attrib/Array.h"
#include "attrib/AttribAlloc.h"
#include "attrib/AttribLiveLink.h"
#include "attrib/Attribute.h"
#include "attrib/Class.h"
#include "attrib/Database.h"
#include "attrib/Instance.h"
#include "attrib/Vault.h"

#include <algorithm>
#include <cstring>

namespace Attrib {

namespace {
// Stores and finds the attribute values of a collection, which has a hash table of its own and may
// have a block of fixed-layout data described by its class. A lookup goes through GetNode, and the
// node it returns is turned into an address using the layout of the collection that owns it. Both
// constructors register with the class and take references on the class and the parent, which the
// destructor gives back. A count that reaches zero only queues the collection, and
// Database::CollectGarbage deletes it later. FirstKey and NextKey drive the walks used for
// loading, cleaning and AttributeIterator.
const char kCollectionTag[] = "Attrib::Collection";
const char kDataTag[] = "Attrib::attribute_data";
constexpr unsigned int kCacheLineShift = 5;  // the console's 32-byte memory lines
}  // namespace

void* Collection::operator new(size_t bytes) { return Alloc(static_cast<unsigned int>(bytes), kCollectionTag); }
void Collection::operator delete(void* block, size_t bytes)
{
    Free(block, static_cast<unsigned int>(bytes), kCollectionTag);
}

// attribClass may be null only when a parent is given, because the class is then taken from the
// parent. The count starts at 1, which stands for the creator's own reference.
Collection::Collection(Class* attribClass, Collection* parent, unsigned int key, unsigned int reserve)
    : mTable(reserve, 0, false), mParent(parent), mKey(key), mClass(attribClass), mLayout(nullptr), mSource(nullptr)
{
    mTable.mRefCount = 1;
    if (mClass == nullptr && parent != nullptr) mClass = parent->mClass;
    mClass->AddCollection(this);
    mClass->AddRef(mKey);
    if (parent != nullptr) {
        parent->AddRef(mKey);
        // The parent is cleaned before its layout is cloned, so the copy is made after the kClean
        // handlers have run on the parent's values.
        parent->Clean();
        mLayout = mClass->CloneLayout(parent->mLayout);
    } else {
        mLayout = mClass->AllocLayout();
    }
    AddDynamicCollection(mClass->mKey, mKey);
}

Collection::Collection(const CollectionLoadData& loadData, Vault* vault)
    : mTable(loadData.mTableReserve, loadData.mTableKeyShift, true), mParent(nullptr), mKey(loadData.mKey),
      mClass(Database::sThis->GetClass(loadData.mClass)), mLayout(loadData.mLayout), mSource(vault)
{
    mTable.mRefCount = 1;
    if (mSource != nullptr) mSource->AddRef(mKey);
    mClass->AddCollection(this);
    mClass->AddRef(mKey);
    if (loadData.mParent != 0) {
        // The parent is looked up among the collections the class already has, so it must be
        // loaded before its children. If the key is not found, mParent stays null and nothing is
        // inherited.
        mParent = mClass->GetCollection(loadData.mParent);
        if (mParent != nullptr) mParent->AddRef(mKey);
    }
    const unsigned int* types = loadData.GetTypes();
    const CollectionLoadData::Entry* entries = loadData.GetEntries();
    for (unsigned int i = 0; i < loadData.mNumEntries; ++i) {
        const CollectionLoadData::Entry& e = entries[i];
        // An index outside the type list gives type key 0: with mTypesLen 4, indices 0 to 3 are
        // read from the list and 4 is not.
        unsigned int typeKey = e.mType < loadData.mTypesLen ? types[e.mType] : 0;
        if (!mTable.Add(e.mKey, typeKey, reinterpret_cast<void*>(e.mData), false, e.mFlags & ~Node::kFlag_Valid,
                        true, mLayout))
            continue;
        if (e.mFlags & Node::kFlag_ByValue) gByValueBytes += TypeByKey(typeKey).GetSize();
        gSearchCacheLines += mTable.CountSearchCacheLines(e.mKey, kCacheLineShift);
        ++gTotalAttribNodes;
    }
    bool inLayout = false;
    // Handlers run in a second pass because GetNode needs the filled table and the parent link. A
    // layout key can resolve to an ancestor's table entry, so the array type index is set only
    // when this collection is the owner.
    for (unsigned int key = FirstKey(inLayout); key != 0; key = NextKey(key, inLayout)) {
        const Collection* owner = nullptr;
        Node* node = GetNode(key, owner);
        if (node == nullptr) continue;
        if (owner == this && node->IsArray()) node->GetArray(mLayout, this)->SetTypeIndex(node->mTypeIndex);
        if (!node->IsHandled()) continue;
        const TypeDesc& type = TypeOf(node->mTypeIndex);
        if (!(type.GetHandlerBits() & ITypeHandler::kConstruct)) continue;
        ForEachValue(node->GetPointer(owner->mLayout, owner), node->IsArray(),
                     [&type](void* v) { type.Construct(v, nullptr); });
    }
}

Collection::~Collection()
{
    // A collection destroyed outside the garbage collection (with its
    // class) must not stay queued.
    if (Database::sThis != nullptr) Database::sThis->mPrivates.mGarbageCollections.remove(this);
    mClass->RemoveCollection(this);
    // Release queues the class instead of destroying it at once, so mClass can still be used by
    // Clear and FreeLayout below.
    mClass->Release(mKey);
    if (mParent != nullptr) {
        mParent->Release(mKey);
        mParent = nullptr;
    }
    Clear();
    // A vault collection got its layout pointer from the load data, so it only drops its vault
    // reference. Without a vault the layout came from AllocLayout or CloneLayout and goes back to
    // the class.
    if (mSource != nullptr) {
        mSource->Release(mKey);
    } else {
        mClass->FreeLayout(mLayout);
        RemoveDynamicCollection(mClass->mKey, mKey);
    }
    mLayout = nullptr;
}

void Collection::Delete() { delete this; }

void Collection::AddRef(unsigned int key)
{
    (void)key;
    ++mTable.mRefCount;
}

void Collection::Release(unsigned int key)
{
    (void)key;
    // Without a current database the count still drops, but nothing is queued.
    if (mTable.Release() && Database::sThis != nullptr) Database::sThis->Delete(this);
}

Node* Collection::GetNode(unsigned int key, const Collection*& owner) const
{
    // Tables are searched up the whole chain before the layout, so an entry in an ancestor's table
    // hides a layout field with the same key. When nothing is found, owner is left unchanged.
    for (const Collection* c = this; c != nullptr; c = c->mParent) {
        Node* node = c->mTable.Find(key);
        if (node != nullptr) {
            owner = c;
            return node;
        }
    }
    if (mLayout != nullptr) {
        Node* node = mClass->mPrivates.mLayoutTable.Find(key);
        if (node != nullptr) {
            // The node is shared by the collections of the class, and owner is this collection so
            // that the value is read from its own layout, not an ancestor's.
            owner = this;
            return node;
        }
    }
    return nullptr;
}

Attribute Collection::Get(const Instance* instance, unsigned int key) const
{
    const Collection* owner = nullptr;
    Node* node = GetNode(key, owner);
    if (node == nullptr) return Attribute();
    return Attribute(instance, owner, node);
}

void* Collection::GetData(unsigned int key, unsigned int index) const
{
    const Collection* owner = nullptr;
    Node* node = GetNode(key, owner);
    if (node == nullptr) return nullptr;
    // A node can refer to data inside a layout, so it must be resolved with the owner's layout,
    // which differs from this one's when the value is inherited.
    if (node->IsArray()) return node->GetArray(owner->mLayout, owner)->GetData(index);
    return node->GetPointer(owner->mLayout, owner);
}

unsigned int Collection::Count() const { return mTable.mNumEntries + mClass->mPrivates.mLayoutTable.mNumEntries; }

bool Collection::Contains(unsigned int key, bool& inLayout) const
{
    // Parents are not searched, which lets AddAttribute create a local value for a key that is so
    // far only inherited.
    inLayout = mClass->mPrivates.mLayoutTable.Find(key) != nullptr;
    return inLayout || mTable.Find(key) != nullptr;
}

bool Collection::Contains(unsigned int key) const
{
    bool inLayout = false;
    return Contains(key, inLayout);
}

unsigned int Collection::FirstKey(bool& inLayout) const
{
    inLayout = false;
    unsigned int key = ScanForValidKey(mTable, -1);
    if (key != 0) return key;
    inLayout = true;
    return ScanForValidKey(mClass->mPrivates.mLayoutTable, -1);
}

// inLayout must be carried over unchanged from the previous call, as it selects the table in which
// key is looked up. With A and B in the own table and C in the layout, the walk gives A, B, C and
// then 0, and inLayout turns true at C. Key 0 marks the end.
unsigned int Collection::NextKey(unsigned int key, bool& inLayout) const
{
    const HashMap& layout = mClass->mPrivates.mLayoutTable;
    if (!inLayout) {
        unsigned int next = ScanForNextKey(mTable, key);
        if (next != 0) return next;
        inLayout = true;
        return ScanForValidKey(layout, -1);
    }
    return ScanForNextKey(layout, key);
}

// If the new parent is the old one and this was its last reference, it is queued at count 0 and
// then raised to 1 again; CollectGarbage rechecks the count and leaves it alive. The layout is not
// cloned again from the new parent.
void Collection::SetParent(unsigned int parentKey)
{
    if (mParent != nullptr) mParent->Release(mKey);
    mParent = mClass->GetCollection(parentKey);
    if (mParent != nullptr) mParent->AddRef(mKey);
}

bool Collection::AddAttribute(unsigned int key, unsigned int count)
{
    bool inLayout = false;
    if (Contains(key, inLayout)) {
        // A layout field already has storage, so nothing is added and the result is false, but the
        // live link is still told about the key.
        if (inLayout) AddDynamicAttribute(mClass->mKey, mKey, key);
        return false;
    }
    const Definition* def = mClass->GetDefinition(key);
    if (def == nullptr) return false;
    unsigned int flags = 0;
    if (def->mFlags & Definition::kHandled) flags |= Node::kFlag_Handled;
    bool added = false;
    if (def->mFlags & Definition::kArray) {
        flags |= Node::kFlag_Owned | Node::kFlag_Array;
        Array* array = Array::Create(def->mType, count);
        added = mTable.Add(key, def->mType, array, true, flags, false, mLayout);
        if (!added) {
            // The table did not take the array, so it is destroyed here in the same two steps
            // FreeNodeData uses: destructor first, then its memory.
            array->~Array();
            Array::Release(array);
        }
        return added;
    }
    void* data = nullptr;
    // Values of up to 4 bytes live in the node itself and need no block. A 12-byte value gets an
    // owned block, which FreeNodeData later returns.
    if (def->mSize <= 4) {
        flags |= Node::kFlag_ByValue;
    } else {
        data = Alloc(def->mSize, kDataTag);
        flags |= Node::kFlag_Owned;
    }
    added = mTable.Add(key, def->mType, data, true, flags, false, mLayout);
    if (!added) {
        if (data != nullptr) Free(data, def->mSize, kDataTag);
        return false;
    }
    if (data != nullptr) std::memset(data, 0, def->mSize);
    if (def->mFlags & Definition::kHandled) {
        // A by-value field has no address until its node is in the table, so the node is looked up
        // after Add and the handler constructs the value there.
        const Collection* owner = nullptr;
        Node* node = GetNode(key, owner);
        TypeByKey(def->mType).Construct(node->GetPointer(mLayout, this), nullptr);
    }
    return true;
}

// The destructor or type handler runs whether or not the data is owned; owned decides only whether
// the memory is freed as well. Values inside a node or a layout are thus destructed in place.
void Collection::FreeNodeData(bool isArray, void* data, bool owned, const TypeDesc& type)
{
    if (data == nullptr) return;
    if (isArray) {
        Array* array = static_cast<Array*>(data);
        array->~Array();
        if (owned) Array::Release(array);
        return;
    }
    type.Destruct(data);
    if (owned) Free(data, type.GetSize(), kDataTag);
}

void Collection::Clear()
{
    for (unsigned int i = mTable.GetNextValidIndex(-1); i < mTable.mTableSize;
         i = mTable.GetNextValidIndex(static_cast<int>(i))) {
        Node* node = &mTable.mTable[i];
        FreeNodeData(node->IsArray(), node->GetPointer(mLayout, this), node->IsOwned(), TypeOf(node->mTypeIndex));
        mTable.Remove(node, mLayout, this, false);
    }
    if (mLayout == nullptr) return;
    const HashMap& layout = mClass->mPrivates.mLayoutTable;
    // These nodes belong to the class and stay in its table. Only the values in this layout are
    // destructed, with owned false because they are part of the layout block.
    for (unsigned int i = layout.GetNextValidIndex(-1); i < layout.mTableSize;
         i = layout.GetNextValidIndex(static_cast<int>(i))) {
        const Node* node = &layout.mTable[i];
        FreeNodeData(node->IsArray(), node->GetPointer(mLayout, this), false, TypeOf(node->mTypeIndex));
    }
}

void Collection::Clean() const
{
    bool inLayout = false;
    for (unsigned int key = FirstKey(inLayout); key != 0; key = NextKey(key, inLayout)) {
        const Collection* owner = nullptr;
        Node* node = GetNode(key, owner);
        if (node == nullptr || owner != this) continue;
        const TypeDesc& type = TypeOf(node->mTypeIndex);
        if (!(type.GetHandlerBits() & ITypeHandler::kClean)) continue;
        ForEachValue(node->GetPointer(mLayout, this), node->IsArray(), [&type](void* v) { type.Clean(v); });
    }
    if (mLayout == nullptr) return;
    const ClassPrivate& cls = mClass->mPrivates;
    for (unsigned int i = 0; i < cls.mNumDefinitions; ++i) {
        const Definition& def = cls.mDefinitions[i];
        // These are layout fields without a node in the layout table, so the key walk above misses
        // them and they are reached by offset. Flags 0x08 are handled as a scalar and 0x09 as an
        // array, while 0x18 is skipped as static.
        if (!(def.mFlags & Definition::kNotInTable) || (def.mFlags & Definition::kStatic)) continue;
        const TypeDesc& type = TypeByKey(def.mType);
        if (!(type.GetHandlerBits() & ITypeHandler::kClean)) continue;
        ForEachValue(static_cast<char*>(mLayout) + def.mOffset, (def.mFlags & Definition::kArray) != 0,
                     [&type](void* v) { type.Clean(v); });
    }
}

AttributeIterator::AttributeIterator(const Collection* collection)
    : mCurrentKey(0), mCollection(collection), mInLayout(false)
{
    // A null collection leaves the key at 0, so the iterator is invalid from the start and Advance
    // returns false.
    if (mCollection != nullptr) mCurrentKey = mCollection->FirstKey(mInLayout);
}

bool AttributeIterator::Advance()
{
    if (mCollection == nullptr || mCurrentKey == 0) return false;
    mCurrentKey = mCollection->NextKey(mCurrentKey, mInLayout);
    return mCurrentKey != 0;
}

}  // namespace Attrib
