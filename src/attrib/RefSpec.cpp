// Collection references: lazy resolution through the class, one reference
// held while resolved.
#include "attrib/RefSpec.h"

#include "attrib/AttribSupport.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"

namespace Attrib {

RefSpec::RefSpec(const RefSpec& other)
    : mClassKey(other.mClassKey), mCollectionKey(other.mCollectionKey), mCollectionPtr(other.mCollectionPtr)
{
    ReferenceCollection(mCollectionPtr, 0);
}

RefSpec& RefSpec::operator=(const RefSpec& other)
{
    if (this == &other) return *this;
    // Take the new reference before dropping the old one, in case both are
    // the same collection.
    ReferenceCollection(other.mCollectionPtr, 0);
    Clean();
    mClassKey = other.mClassKey;
    mCollectionKey = other.mCollectionKey;
    mCollectionPtr = other.mCollectionPtr;
    return *this;
}

void RefSpec::SetCollection(Collection* collection)
{
    Clean();
    if (collection != nullptr) {
        mClassKey = collection->mClass != nullptr ? collection->mClass->mKey : 0;
        mCollectionKey = collection->mKey;
        mCollectionPtr = collection;
        ReferenceCollection(collection, 0);
    } else {
        mCollectionKey = 0;
    }
}

Class* RefSpec::GetClass() const
{
    if (mCollectionPtr != nullptr) return mCollectionPtr->mClass;
    if (mClassKey == 0 || Database::sThis == nullptr) return nullptr;
    return Database::sThis->GetClass(mClassKey);
}

namespace {
// The resolved collection, else the one the class's lookup finds for the
// collection key, kept and referenced.
Collection* Resolve(const RefSpec& ref, Collection* (Class::*lookup)(unsigned int) const)
{
    if (ref.mCollectionPtr == nullptr) {
        Class* attribClass = ref.GetClass();
        if (attribClass == nullptr) return nullptr;
        ref.mCollectionPtr = (attribClass->*lookup)(ref.mCollectionKey);
        ReferenceCollection(ref.mCollectionPtr, 0);
    }
    return ref.mCollectionPtr;
}
}  // namespace

Collection* RefSpec::GetCollection() const
{
    return mCollectionKey != 0 ? Resolve(*this, &Class::GetCollection) : nullptr;
}

Collection* RefSpec::GetCollectionWithDefault() const { return Resolve(*this, &Class::GetCollectionWithDefault); }

void RefSpec::Clean() const
{
    Collection* collection = mCollectionPtr;
    mCollectionPtr = nullptr;
    ReleaseCollection(collection, 0);
}

}  // namespace Attrib
