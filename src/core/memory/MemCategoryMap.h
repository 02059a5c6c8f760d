// The fixed heap and category tables of the memory manager and the map from
// category names to their indices.
#pragma once

#include "core/memory/MemCategory.h"

namespace xcore {

// One row of the heap table. A size of kHeapSizeRest takes all that is left
// of the heap's arena.
struct tHeapSetup {
    const char* mName;
    u32 mID;  // equal to the row index
    eHeapType mType;
    u32 mHeapSize;
};

// One row of the category table.
struct tCategorySetup {
    const char* mName;
    u32 mLimit;  // bytes; recorded and reported, not enforced
    u32 mHeapID[1];
    u32 mMemFlagsMask;
    u32 mMemFlagsOR;  // flag bits added to every request of the category
};

constexpr u32 kHeapSizeRest = 0xFFFFFFFFu;
constexpr u32 kNumHeapSetups = 4;

// The tables and the name map, created on first use.
class MemCategoryMap {
public:
    static constexpr u32 kMapCapacity = 64;
    static const tHeapSetup memHeapSetups[kNumHeapSetups];
    static const tCategorySetup memCategorySetups[_kCategoryIndex_Num];

    static MemCategoryMap& Get();

    const tHeapSetup* NextHeapSetup();
    const tCategorySetup* NextCategorySetup();
    // The index of the named category, or 0 for a name not in the table.
    u32 CategoryIndex(const char* name) const;

    // Host (tests): walks both tables again from the first row, for a test
    // that builds a memory manager afresh in its own process.
    void HostRewind()
    {
        mNextCatID = 0;
        mNextHeapID = 0;
    }

private:
    MemCategoryMap();
    void Insert(u32 key, u32 index);

    struct MapEntry {
        u32 mKey;
        u32 mIndex;
        bool mUsed;
    };
    MapEntry mCategoryIDMap[kMapCapacity];
    u32 mNextCatID;
    u32 mNextHeapID;

    static MemCategoryMap* mThis;
};

// The key of a category name.
u32 MemCategoryNameKey(const char* name);

const tHeapSetup* GetNextHeapSetup();
const tCategorySetup* GetNextCategorySetup();
u32 GetMemCategoryIndex(const char* name);
inline u32 GetMem1HeapID() { return 2; }
inline u32 GetMem2HeapID() { return 1; }

}  // namespace xcore
