// Instances: counted handles on collections, copy-on-write derivation of
// run-time collections and unique collection keys.
#include "attrib/Instance.h"

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"

#include <cstdio>
#include <cstring>

namespace Attrib {

namespace {
// Shared by all instances and advanced for every name tried, including those whose key turns out
// to be taken.
unsigned int sUniqueKeyCounter = 1;
// Leaves room in a 64-byte name: 54 prefix characters, an underscore, 8 hex digits and the
// terminator.
constexpr unsigned int kMaxPrefix = 54;
}  // namespace

Instance::Instance(Collection* collection, unsigned int msgPort)
    : mCollection(collection), mLayoutPtr(nullptr), mMsgPort(msgPort), mFlags(0)
{
    if (mCollection != nullptr) {
        mLayoutPtr = mCollection->mLayout;
        // A collection without mSource counts as a run-time one, which is what permits edits
        // through this instance.
        if (mCollection->mSource == nullptr) mFlags |= kDynamic;
        mCollection->AddRef(0);
    }
}

Instance::Instance(const RefSpec& refSpec, unsigned int msgPort) : Instance(refSpec.GetCollection(), msgPort) {}

// The copy shares the collection and takes its own reference, so edits made through one dynamic
// instance show in the other. An unbound copy keeps the other's mLayoutPtr, which may be default
// data.
Instance::Instance(const Instance& other)
    : mCollection(other.mCollection), mLayoutPtr(other.mLayoutPtr), mMsgPort(other.mMsgPort), mFlags(other.mFlags)
{
    if (mCollection != nullptr) {
        mCollection->AddRef(0);
        mLayoutPtr = mCollection->mLayout;
        if (mCollection->mSource == nullptr) mFlags |= kDynamic;
    }
}

Instance& Instance::operator=(const Instance& other)
{
    if (this == &other) return *this;
    Change(other.mCollection);
    mMsgPort = other.mMsgPort;
    // Copied after Change, which itself rewrites kDynamic.
    mFlags = other.mFlags;
    return *this;
}

Instance::~Instance() { ReleaseCollection(mCollection, 0); }

unsigned int Instance::GetClass() const { return GetCollectionClassKey(mCollection); }
unsigned int Instance::GetCollection() const { return GetCollectionKey(mCollection); }
unsigned int Instance::GetParent() const { return GetCollectionKey(GetParentCollection()); }
Collection* Instance::GetParentCollection() const { return GetCollectionParent(mCollection); }

void* Instance::GetAttributePointer(unsigned int key, unsigned int index) const
{
    return mCollection != nullptr ? mCollection->GetData(key, index) : nullptr;
}

Attribute Instance::Get(unsigned int key) const
{
    return mCollection != nullptr ? mCollection->Get(this, key) : Attribute();
}

bool Instance::Lookup(unsigned int key, Attribute& attribute) const
{
    // The caller's attribute is overwritten even when the lookup fails.
    attribute = Get(key);
    return attribute.IsValid();
}

bool Instance::Contains(unsigned int key) const { return mCollection != nullptr && mCollection->Contains(key); }

AttributeIterator Instance::Iterator() const { return AttributeIterator(mCollection); }

bool Instance::SetParent(unsigned int parentKey)
{
    if (!IsDynamic() || mCollection == nullptr) return false;
    mCollection->SetParent(parentKey);
    // True reports only that a run-time collection received the request, not that parentKey was
    // found.
    return true;
}

bool Instance::Add(unsigned int key, unsigned int count)
{
    if (!IsDynamic() || mCollection == nullptr) return false;
    return mCollection->AddAttribute(key, count);
}

template <typename T>
bool Instance::AddAndSet(unsigned int key, const T* values, unsigned int count)
{
    // A failed Add is not final: if the key is already present, its values are overwritten.
    if (!Add(key, count) && !(mCollection != nullptr && mCollection->Contains(key))) return false;
    Attribute attribute = Get(key);
    for (unsigned int i = 0; i < count; ++i) attribute.Set<T>(i, values[i]);
    return true;
}

// The template body lives in this source file, so other files can link only the types instantiated
// here; a new value type needs its own line.
template bool Instance::AddAndSet<int>(unsigned int, const int*, unsigned int);
template bool Instance::AddAndSet<RefSpec>(unsigned int, const RefSpec*, unsigned int);

bool Instance::Modify(unsigned int newKey, unsigned int reserve)
{
    return ModifyInternal(GetClass(), newKey, reserve);
}

bool Instance::ModifyInternal(unsigned int classKey, unsigned int newKey, unsigned int reserve)
{
    // An instance that is already dynamic keeps its collection and key; classKey, newKey and
    // reserve are then ignored.
    if (IsDynamic()) return true;
    return DeriveInternal(classKey, newKey, reserve);
}

// Puts a new run-time collection on top of the current one, which becomes its parent. Fails,
// leaving the binding unchanged, if the class is unknown or newKey is already used in it.
bool Instance::DeriveInternal(unsigned int classKey, unsigned int newKey, unsigned int reserve)
{
    Class* attribClass = FindClass(classKey);
    if (attribClass == nullptr || attribClass->GetCollection(newKey) != nullptr) return false;
    unsigned int local = mCollection != nullptr ? mCollection->LocalCount() : 0;
    // Capacity covers the parent's own attributes plus the request: reserve 2 over 5 local
    // attributes asks for 7.
    Collection* derived = new Collection(attribClass, mCollection, newKey, reserve + local);
    Collection* old = mCollection;
    mCollection = derived;  // starts with the one reference this instance holds
    // Released only after construction, since the constructor is handed the old collection as
    // parent.
    ReleaseCollection(old, 0);
    mLayoutPtr = derived->mLayout;
    mFlags |= kDynamic;
    return true;
}

void Instance::Unmodify()
{
    if (!IsDynamic()) return;
    Collection* runtime = mCollection;
    Collection* parent = GetCollectionParent(runtime);
    // The parent is referenced before the run-time collection is released, in case that release
    // drops the last other reference to it.
    ReferenceCollection(parent, 0);
    mCollection = parent;
    mLayoutPtr = parent != nullptr ? parent->mLayout : nullptr;
    ReleaseCollection(runtime, 0);
    mFlags &= ~kDynamic;
}

void Instance::Change(Collection* collection)
{
    // Rebinding to the same collection does nothing, so a dynamic instance keeps its run-time
    // edits.
    if (collection == mCollection) return;
    // Steps a dynamic instance back to its parent first; the release that follows then gives up
    // the reference Unmodify took on that parent.
    Unmodify();
    ReleaseCollection(mCollection, 0);
    mCollection = collection;
    ReferenceCollection(collection, 0);
    // Unbound, the old collection's layout may be freed with its vault; a
    // class instance falls back to the default data (SetDefaultLayout).
    mLayoutPtr = collection != nullptr ? collection->mLayout : nullptr;
    if (collection != nullptr && collection->mSource == nullptr)
        mFlags |= kDynamic;
    else
        mFlags &= ~kDynamic;
}

void Instance::Change(const RefSpec& refSpec) { Change(refSpec.GetCollection()); }

void Instance::ChangeWithDefault(const RefSpec& refSpec) { Change(refSpec.GetCollectionWithDefault()); }

unsigned int Instance::GenerateUniqueKey(const char* prefix) const { return GUKeyInternal(GetClass(), prefix); }

// Tries counter values until the hashed name is free in the class. Prefix "car" with counter 0x1f
// gives "car_0000001f". For an unknown class the first key is returned unchecked.
unsigned int Instance::GUKeyInternal(unsigned int classKey, const char* prefix)
{
    bAssert(prefix != nullptr && std::strlen(prefix) <= kMaxPrefix);
    Class* attribClass = FindClass(classKey);
    char name[kMaxPrefix + 1 + 8 + 1];
    for (;;) {
        unsigned int n = sUniqueKeyCounter++;
        std::snprintf(name, sizeof(name), "%.*s_%08x", static_cast<int>(kMaxPrefix), prefix, n);
        unsigned int key = StringToKey(name);
        if (attribClass == nullptr || attribClass->GetCollection(key) == nullptr) return key;
    }
}

void Instance::SetDefaultLayout(unsigned int size)
{
    // Fills in only a missing layout, so a bound collection's data is never replaced. Change to no
    // collection clears the pointer, so this must be called again afterwards.
    if (mLayoutPtr == nullptr) mLayoutPtr = DefaultDataArea(size);
}

}  // namespace Attrib
