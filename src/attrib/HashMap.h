// The attribute table: open addressing from attribute keys to value nodes,
// with per-slot search lengths and back-filling removal.
#pragma once

#include "core/CoreTypes.h"

namespace Attrib {

class Array;
class Collection;

// Table growth: 1 for 0, else (n * 20 / 16 + 3) rounded down to a multiple
// of 4. `reason` (0 full, 1 probe too long) does not change the result.
inline int NONDEBUG_USER_ATTRIB_GROWTABLE(int n, int reason = 0)
{
    (void)reason;
    if (n == 0) return 1;
    return (n * 20 / 16 + 3) & ~3;
}
inline unsigned int AdjustHashTableSize(unsigned int n) { return n; }

// One slot of a HashMap.
class Node {
public:
    enum Flags : u8 {
        kFlag_Owned = 0x01,      // value allocated for this node, freed with it
        kFlag_Array = 0x02,      // value is an Attrib::Array
        kFlag_Handled = 0x08,    // type handler constructs, destructs and cleans
        kFlag_Layout = 0x10,     // word is an offset into the collection layout
        kFlag_Static = 0x20,     // word is an offset into the class static data
        kFlag_ByValue = 0x40,    // value lives in the word itself
        kFlag_Valid = 0x80,      // slot in use
    };

    Node() : mKey(0), mPtr(this), mTypeIndex(0), mMax(0), mFlags(0) {}
    Node(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags,
         const void* base);

    bool IsValid() const { return (mFlags & kFlag_Valid) != 0; }
    bool IsArray() const { return (mFlags & kFlag_Array) != 0; }
    bool IsByValue() const { return (mFlags & kFlag_ByValue) != 0; }
    bool IsLayout() const { return (mFlags & kFlag_Layout) != 0; }
    bool IsOwned() const { return (mFlags & kFlag_Owned) != 0; }
    bool IsHandled() const { return (mFlags & kFlag_Handled) != 0; }
    unsigned int GetKey() const { return IsValid() ? mKey : 0; }

    // Fills the node's value fields (not mMax).
    void Set(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags,
             const void* base);
    // Copies key, word, type index and flags (not mMax); empties the source.
    void Move(Node& source);
    // Empties the node; mMax stays.
    void Invalidate();
    void SetSearchLength(unsigned int n)
    {
        if (n > mMax) mMax = static_cast<u8>(n);
    }

    // Address of the value: the word itself, layout + offset, the owner
    // class's static data + offset, or the stored pointer.
    void* GetPointer(const void* layout, const Collection* owner) const;
    Array* GetArray(const void* layout, const Collection* owner) const;

    unsigned int mKey;
    union {
        void* mPtr;
        Array* mArray;
        unsigned int mValue;
        unsigned int mOffset;
    };
    u16 mTypeIndex;
    u8 mMax;
    u8 mFlags;
};
static_assert(sizeof(Node) == 12, "attribute nodes are 12 bytes");

class HashMap {
public:
    HashMap(unsigned int size, unsigned int keyShift, bool exact);
    ~HashMap();
    HashMap(const HashMap&) = delete;
    HashMap& operator=(const HashMap&) = delete;

    unsigned int FindIndex(unsigned int key) const;
    Node* Find(unsigned int key) const;
    bool ValidIndex(unsigned int i) const { return i < mTableSize && mTable[i].IsValid(); }
    // First valid slot after i (i = -1 starts at slot 0), or mTableSize.
    unsigned int GetNextValidIndex(int i) const;
    unsigned int Size() const { return mNumEntries; }

    bool Add(unsigned int key, unsigned int typeKey, void* data, bool makeRelative, unsigned int flags, bool noGrow,
             const void* base);
    // Empties the node and returns the address its value had.
    void* Remove(Node* node, const void* layout, const Collection* owner, bool rehash);

    void RebuildTable(unsigned int size);
    void Transfer(Node& node);
    // Target slot for key from home (its probe distance in distance), or a
    // slot not below mTableSize when the key is present.
    unsigned int PreFlightAdd(unsigned int key, unsigned int home, unsigned int& distance) const;
    void PostFlightAdd(unsigned int home, unsigned int distance);
    // One back-fill step; returns the next hole, or a value not below mTableSize.
    unsigned int UpdateSearchLength(unsigned int start, unsigned int hole);

    // The embedding object's count: true exactly when it goes from 1 to 0.
    bool Release();
    unsigned int CountSearchCacheLines(unsigned int key, unsigned int lineShift) const;
    unsigned int Home(unsigned int key) const;

    Node* mTable;
    u16 mTableSize;
    u16 mNumEntries;
    u16 mRefCount;
    u8 mWorstCollision;
    u8 mKeyShift;
};
static_assert(sizeof(HashMap) == 12);

// Key of the first valid slot after index i (-1: from the start), or 0.
template <typename Table>
unsigned int ScanForValidKey(const Table& table, int i)
{
    unsigned int n = table.GetNextValidIndex(i);
    return n < table.mTableSize ? table.mTable[n].mKey : 0;
}

// Key of the first valid slot after key's slot, or 0 (also when key is absent).
template <typename Table>
unsigned int ScanForNextKey(const Table& table, unsigned int key)
{
    unsigned int i = table.FindIndex(key);
    return i < table.mTableSize ? ScanForValidKey(table, static_cast<int>(i)) : 0;
}

}  // namespace Attrib
