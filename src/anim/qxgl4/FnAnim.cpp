// Attributes of records and the base function object's attribute read.
#include "anim/qxgl4/FnAnim.h"

#include <cstring>

namespace QxGL4Anim {

bool FnAnim::gReverseDeltaSumEnabled = true;

const AttributeMetaData AttributeDictionary::mReservedAttributeMetaData = {"FPS", 0, 6, 1, FPS};

const Attribute* AttributeBlock::FindAttribute(AttributeId id) const
{
    const Attribute* attributes = Attributes();
    int low = 0;
    int high = mNumAttributes - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (attributes[mid].mId == id) return &attributes[mid];
        if (attributes[mid].mId < id) low = mid + 1;
        else high = mid - 1;
    }
    return nullptr;
}

bool AttributeBlock::GetAttribute(AttributeId id, void*& data) const
{
    const Attribute* attribute = FindAttribute(id);
    if (!attribute) return false;
    data = reinterpret_cast<void*>(static_cast<uintptr_t>(attribute->mData));
    return true;
}

bool FnAnim::GetAttribute(AttributeId id, unsigned char& value)
{
    const AttributeBlock* block = GetAttributes();
    const Attribute* attribute = block ? block->FindAttribute(id) : nullptr;
    if (!attribute) return false;
    // A one-byte attribute keeps its value in the first byte of the data word.
    std::memcpy(&value, &attribute->mData, 1);
    return true;
}

}  // namespace QxGL4Anim
