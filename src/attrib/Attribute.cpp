// Attribute handles: value addresses, lengths and mutability.
#include "attrib/Attribute.h"

#include "attrib/Array.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/HashMap.h"
#include "attrib/Instance.h"

namespace Attrib {

namespace {
// Resolves an attribute handle to the address, length and type of its value. A node may need a
// layout base to find its data; the instance's layout is used when there is an instance, otherwise
// that of the owning collection. Single values are resolved once in the constructor, while array
// elements are looked up on each access.
const void* LayoutFor(const Instance* instance, const Collection* owner)
{
    if (instance != nullptr) return instance->mLayoutPtr;
    return owner != nullptr ? owner->mLayout : nullptr;
}
}  // namespace

Attribute::Attribute(const Instance* instance, const Collection* owner, Node* node)
    : mInstance(instance), mCollection(owner), mInternal(node), mDataPointer(nullptr)
{
    // For arrays the pointer stays null, which sends GetElementPointer on to GetInternalPointer.
    if (node != nullptr && !node->IsArray()) mDataPointer = node->GetPointer(LayoutFor(instance, owner), owner);
}

bool Attribute::IsMutable() const
{
    return mCollection != nullptr && mInternal != nullptr && mCollection->mSource == nullptr;
}

unsigned int Attribute::GetKey() const { return mInternal != nullptr ? mInternal->GetKey() : 0; }

unsigned int Attribute::GetType() const { return mInternal != nullptr ? GetTypeDesc().mType : 0; }

const TypeDesc& Attribute::GetTypeDesc() const
{
    // Static because a reference to it is returned for handles without a node.
    static const TypeDesc sUntyped;
    return mInternal != nullptr ? TypeOf(mInternal->mTypeIndex) : sUntyped;
}

unsigned int Attribute::GetLength() const
{
    if (mInternal == nullptr) return 0;
    if (mInternal->IsArray()) return mInternal->GetArray(LayoutFor(mInstance, mCollection), mCollection)->mCount;
    // A value that is not an array counts as one element, so only index 0 exists.
    return 1;
}

void* Attribute::GetInternalPointer(unsigned int index) const
{
    if (mInternal == nullptr) return nullptr;
    const void* layout = LayoutFor(mInstance, mCollection);
    if (mInternal->IsArray()) return mInternal->GetArray(layout, mCollection)->GetData(index);
    return index == 0 ? mInternal->GetPointer(layout, mCollection) : nullptr;
}

void* Attribute::GetElementPointer(unsigned int index) const
{
    // The cached address belongs to a single value; other indices must give null, not memory
    // behind it.
    if (mDataPointer != nullptr) return index == 0 ? mDataPointer : nullptr;
    return GetInternalPointer(index);
}

}  // namespace Attrib
