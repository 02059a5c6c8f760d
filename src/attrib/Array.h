// Header of an array attribute value: capacity, count, element size and
// type index; the elements follow 8 (or, for 16-byte types, 16) bytes on.
#pragma once

#include "core/CoreTypes.h"

namespace Attrib {

class TypeDesc;

class Array {
public:
    enum : u16 { kPadded = 0x8000, kTypeMask = 0x7FFF };

    Array(unsigned int size, unsigned int count, unsigned int capacity, unsigned int typeIndex, bool padded);
    // Destructs the mCount elements through the type.
    ~Array();

    // Allocates an array of `count` elements of the type, rounded up to
    // whole 64-byte blocks; elements zeroed and constructed when the type's
    // handler constructs.
    static Array* Create(unsigned int typeKey, unsigned int count);
    // A header with the given capacity at address (nothing when null).
    static Array* CreateInPlace(void* address, unsigned int typeKey, unsigned int count, unsigned int capacity);
    // Copies the 8-byte header.
    static void InitInPlace(void* target, const void* source);
    // Capacity for `count` elements of `size` bytes filling whole 64-byte
    // blocks; bytes receives the block size.
    static unsigned int AllocSizeFromCount(unsigned int count, unsigned int size, bool padded, unsigned int& bytes);
    // Releases an array made by Create (its elements already destructed).
    static void Release(Array* array);

    void* GetData(unsigned int i) const;
    // Assigns element i from source, or destructs it when source is null.
    void SetData(unsigned int i, const void* source, const TypeDesc& type);
    void SetTypeIndex(unsigned int index) { mEncodedTypeAndPad = (mEncodedTypeAndPad & kPadded) | (index & kTypeMask); }
    unsigned int GetTypeIndex() const { return mEncodedTypeAndPad & kTypeMask; }
    bool IsPadded() const { return (mEncodedTypeAndPad & kPadded) != 0; }
    unsigned int GetLength() const { return mCount; }
    const TypeDesc& GetTypeDesc() const;
    // Bytes of the block Create allocated for this array.
    unsigned int AllocBytes() const;

    u16 mAlloc;
    u16 mCount;
    u16 mSize;
    u16 mEncodedTypeAndPad;
};
static_assert(sizeof(Array) == 8, "array headers are 8 bytes");

// Runs op on the value, or on each element when the value is an array.
template <typename Op>
void ForEachValue(void* value, bool isArray, Op op)
{
    if (!isArray) {
        op(value);
        return;
    }
    Array* array = static_cast<Array*>(value);
    for (unsigned int i = 0; i < array->mCount; ++i) op(array->GetData(i));
}

// The array header as seen inside a fixed layout.
class Private : public Array {
public:
    unsigned int GetLength() const { return mCount; }
};
static_assert(sizeof(Private) == 8);

// A variable-size byte value.
struct Blob {
    unsigned int mSize;
    void* mData;
};
static_assert(sizeof(Blob) == 8);

}  // namespace Attrib
