// Array attribute values: creation in whole 64-byte blocks, in-place
// headers inside layouts, element access and release.
#include "attrib/Array.h"

#include "attrib/AttribAlloc.h"
#include "attrib/Database.h"
#include "core/Korb.hpp"

#include <cstring>

namespace Attrib {

namespace {
const char kArrayTag[] = "Attrib::Array";
}  // namespace

// All four values are cut to 16 bits, and the type index shares its word with the padding flag:
// index 5 with padding is stored as 0x8005. No element is touched.
Array::Array(unsigned int size, unsigned int count, unsigned int capacity, unsigned int typeIndex, bool padded)
    : mAlloc(static_cast<u16>(capacity)), mCount(static_cast<u16>(count)), mSize(static_cast<u16>(size)),
      mEncodedTypeAndPad(static_cast<u16>((typeIndex & kTypeMask) | (padded ? kPadded : 0)))
{
}

// The block itself is not freed; that is left to Release.
Array::~Array()
{
    const TypeDesc& type = GetTypeDesc();
    for (unsigned int i = 0; i < mCount; ++i) type.Destruct(GetData(i));
}

const TypeDesc& Array::GetTypeDesc() const { return TypeOf(GetTypeIndex()); }

unsigned int Array::AllocSizeFromCount(unsigned int count, unsigned int size, bool padded, unsigned int& bytes)
{
    unsigned int h = padded ? 16 : 8;
    // The size must not be 0, as it divides. Three unpadded 12-byte elements need 8 + 36 = 44
    // bytes, rounded to 64; the 56 after the header hold 4, so bytes is 8 + 48 = 56.
    unsigned int capacity = (((h + count * size + 63) & ~63u) - h) / size;
    bytes = h + capacity * size;
    return capacity;
}

// Must give the same figure as AllocSizeFromCount did in Create, since Free takes the size from
// here.
unsigned int Array::AllocBytes() const
{
    // Create sized the block with 4-byte elements for a type of size 0.
    unsigned int size = mSize != 0 ? mSize : 4;
    return (IsPadded() ? 16 : 8) + mAlloc * size;
}

Array* Array::Create(unsigned int typeKey, unsigned int count)
{
    const unsigned int index = TypeIndexOf(typeKey);
    const TypeDesc& type = TypeOf(index);
    unsigned int typeSize = type.GetSize();
    unsigned int s = typeSize != 0 ? typeSize : 4;
    // Types of 16 bytes or more get a 16-byte header area, so elements start at a multiple of 16
    // from the block.
    bool padded = typeSize >= 16;
    unsigned int bytes = 0;
    unsigned int capacity = AllocSizeFromCount(count, s, padded, bytes);
    // mAlloc has 16 bits, and a larger capacity would be cut.
    bAssert(capacity <= 0xFFFF);
    void* block = Alloc(bytes, kArrayTag);
    Array* array = new (block) Array(typeSize, count, capacity, index, padded);
    // The whole capacity is cleared, not just count elements, and before the constructors run so
    // their work is kept.
    std::memset(static_cast<char*>(block) + (padded ? 16 : 8), 0, capacity * typeSize);
    if (type.GetHandlerBits() & ITypeHandler::kConstruct)
        for (unsigned int i = 0; i < count; ++i) type.Construct(array->GetData(i), nullptr);
    return array;
}

Array* Array::CreateInPlace(void* address, unsigned int typeKey, unsigned int count, unsigned int capacity)
{
    if (address == nullptr) return nullptr;
    const unsigned int index = TypeIndexOf(typeKey);
    const TypeDesc& type = TypeOf(index);
    // Spare capacity and elements are left as they are in memory: nothing is zeroed or
    // constructed.
    return new (address) Array(type.GetSize(), count, capacity, index, type.GetSize() >= 16);
}

void Array::InitInPlace(void* target, const void* source) { std::memcpy(target, source, sizeof(Array)); }

void Array::Release(Array* array)
{
    if (array != nullptr) Free(array, array->AllocBytes(), kArrayTag);
}

void* Array::GetData(unsigned int i) const
{
    // The bound is the count, not the capacity: with 3 elements in room for 4, index 3 gives null.
    if (i >= mCount) return nullptr;
    char* base = reinterpret_cast<char*>(const_cast<Array*>(this)) + (IsPadded() ? 16 : 8);
    return base + i * mSize;
}

void Array::SetData(unsigned int i, const void* source, const TypeDesc& type)
{
    void* target = GetData(i);
    // An index out of range is ignored without notice.
    if (target == nullptr) return;
    if (source != nullptr)
        type.Assign(target, source);
    else
        type.Destruct(target);
}

}  // namespace Attrib
