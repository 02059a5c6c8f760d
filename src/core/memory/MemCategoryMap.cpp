// The heap and category tables, the category constants and the name map.
#include "core/memory/MemCategoryMap.h"

#include <new>

#include "core/hash/QvHash.h"
#include "core/Korb.hpp"

namespace xcore {

// Serves two fixed tables, heaps and categories, row by row, and turns category names into row
// indices. The first call to any of the free functions at the end of the namespace goes through
// Get, which builds the single map; its constructor hashes each category name and inserts it with
// its row number. Lookups then probe that map, while two independent cursors walk the tables once
// for whoever sets up the heaps. Row position is the shared key: the map, the heap numbers in the
// category rows and the global constants at the bottom all depend on it.
MemCategoryID kMemCategoryID_Default = {0};
// Lies outside the table, so it matches no row. A failed name lookup does not return it; it
// returns the default index.
MemCategoryID kMemCategoryID_Undefined = {0xFFFFFFFFu};

// Rows are handed out in this order, and a category row names its heap by number, so {1} means
// MainHeap2. The second MEM2 row of size kHeapSizeRest has to follow the fixed MEM2 rows, which
// together ask for 0x47d000 + 0x3162800 = 0x35df800 bytes.
const tHeapSetup MemCategoryMap::memHeapSetups[kNumHeapSetups] = {
    {"FytOrParticlesHeap", 0, kHeapType_MEM2, 0x47d000},
    {"MainHeap2", 1, kHeapType_MEM2, 0x3162800},
    {"MainHeap", 2, kHeapType_MEM1, kHeapSizeRest},
    {"MainHeap2Debug", 3, kHeapType_MEM2, kHeapSizeRest},
};

// The row number is the category index, so the order must match the _kCategoryIndex_ enumerators.
// A row too few would still compile, leaving a last row with a null name for the constructor to
// hash.
const tCategorySetup MemCategoryMap::memCategorySetups[_kCategoryIndex_Num] = {
    {"Default", 0, {1}, 0xFFFFFFFF, 0x4},
    {"AI", 0, {1}, 0xFFFFFFFF, 0x4},
    {"Anim", 0x87d000, {1}, 0xFFFFFFFF, 0x4},
    {"Asset", 0xa00000, {1}, 0xFFFFFFFF, 0x4},
    {"Attrib", 0x300000, {2}, 0xFFFFFFFF, 0x4},
    {"Audio", 0x77d000, {1}, 0xFFFFFFFF, 0x4},
    {"AudioTemp", 0x200000, {0}, 0xFFFFFFFF, 0x4},
    {"BE", 0x6400, {1}, 0xFFFFFFFF, 0x4},
    {"Camera", 0x25800, {1}, 0xFFFFFFFF, 0x4},
    {"Car", 0x802800, {1}, 0xFFFFFFFF, 0x4},
    {"Debug", 0, {3}, 0xFFFFFFFF, 0x400},
    {"QxSTL", 0x17d000, {1}, 0xFFFFFFFF, 0x4},
    {"Eventsys", 0x17d000, {1}, 0xFFFFFFFF, 0x4},
    {"FE_MEM1", 0x400000, {2}, 0xFFFFFFFF, 0x4},
    {"FE", 0x1400000, {1}, 0xFFFFFFFF, 0x4},
    {"FE_Fyt", 0x600000, {0}, 0xFFFFFFFF, 0x404},
    {"FE_Asset", 0xf00000, {1}, 0xFFFFFFFF, 0x4},
    {"FEINGAME", 0x300000, {1}, 0xFFFFFFFF, 0x4},
    {"Gameplay", 0xe1000, {2}, 0xFFFFFFFF, 0x4},
    {"Parlox", 0, {3}, 0xFFFFFFFF, 0x400},
    {"KIV", 0xf000, {1}, 0xFFFFFFFF, 0x4},
    {"Input", 0xf000, {1}, 0xFFFFFFFF, 0x1004},
    {"Mosk", 0, {3}, 0xFFFFFFFF, 0x400},
    {"Lua", 0x20000, {1}, 0xFFFFFFFF, 0x4},
    {"MoviePlayer", 0x44b000, {2}, 0xFFFFFFFF, 0x4},
    {"Memcard", 0x25800, {1}, 0xFFFFFFFF, 0x1004},
    {"Online", 0, {1}, 0xFFFFFFFF, 0x4},
    {"ParticleSystem", 0x1af000, {0}, 0xFFFFFFFF, 0x4},
    {"Path", 0x6400, {1}, 0xFFFFFFFF, 0x4},
    {"Physics", 0x64000, {1}, 0xFFFFFFFF, 0x4},
    {"Render", 0x400000, {2}, 0xFFFFFFFF, 0x4},
    {"RenderMEM1Temp", 0x500000, {1}, 0xFFFFFFFF, 0x4},
    {"RenderMEM2", 0x2e1000, {1}, 0xFFFFFFFF, 0x4},
    {"Resource", 0xa000, {1}, 0xFFFFFFFF, 0x4},
    {"Singleton", 0, {1}, 0xFFFFFFFF, 0x4},
    {"SmallBlock", 0, {2}, 0xFFFFFFFF, 0x4},
    {"Streamer", 0x17d000, {1}, 0xFFFFFFFF, 0x4},
    {"System", 0x70800, {2}, 0xFFFFFFFF, 0x4},
    {"SystemMEM2", 0x191000, {1}, 0xFFFFFFFF, 0x1004},
    {"Vinyl", 0x19000, {1}, 0xFFFFFFFF, 0x4},
    {"WorldStream", 0x1400000, {1}, 0xFFFFFFFF, 0x4},
};

// Null until the constructor runs. It is constant-initialised, so Get can be called even from
// another file's static initialisers.
MemCategoryMap* MemCategoryMap::mThis = nullptr;

// Insertion and lookup must both hash through here, or the keys would differ. The cast keeps the
// low 32 bits of the seed.
u32 MemCategoryNameKey(const char* name)
{
    return qv::QvHash32String(name, static_cast<u32>(qv::QVHASH64_INIT));
}

MemCategoryMap& MemCategoryMap::Get()
{
    // Built in static storage on first use: the memory manager asks for the
    // tables before anything can be allocated.
    alignas(MemCategoryMap) static unsigned char sStorage[sizeof(MemCategoryMap)];
    // The result of the placement new is dropped because the constructor itself sets mThis. The
    // object is never destroyed.
    if (mThis == nullptr) new (sStorage) MemCategoryMap();
    return *mThis;
}

MemCategoryMap::MemCategoryMap() : mCategoryIDMap{}, mNextCatID(0), mNextHeapID(0)
{
    // Must be tested before the assignment below; a second instance would replace the first and
    // restart the cursors.
    xcoreAssertMsg(mThis == nullptr, "mThis==0");
    mThis = this;
    for (u32 i = 0; i < static_cast<u32>(_kCategoryIndex_Num); ++i)
        Insert(MemCategoryNameKey(memCategorySetups[i].mName), i);
}

// Linear probing: key 130 starts at 130 % 64 = slot 2, tries 3 next if that is taken, and wraps
// from 63 to 0. The loop ends only at an unused slot, so there must be no more categories than
// kMapCapacity; the 41 rows fit in 64.
void MemCategoryMap::Insert(u32 key, u32 index)
{
    u32 slot = key % kMapCapacity;
    while (mCategoryIDMap[slot].mUsed) slot = (slot + 1) % kMapCapacity;
    mCategoryIDMap[slot] = {key, index, true};
}

// Only hashes are compared, never the names. Probing may stop at the first unused slot because
// entries are never removed, and the probe count bounds the search even in a full map.
u32 MemCategoryMap::CategoryIndex(const char* name) const
{
    const u32 key = MemCategoryNameKey(name);
    u32 slot = key % kMapCapacity;
    for (u32 probes = 0; probes < kMapCapacity && mCategoryIDMap[slot].mUsed; ++probes) {
        if (mCategoryIDMap[slot].mKey == key) return mCategoryIDMap[slot].mIndex;
        slot = (slot + 1) % kMapCapacity;
    }
    // Index 0 is also the "Default" row, so a caller cannot tell an unknown name from that
    // category.
    return kMemCategoryID_Default.mCatId;
}

// Returns the current row and then advances. After the last row the cursor stays at the end and
// each further call gives null until HostRewind.
const tHeapSetup* MemCategoryMap::NextHeapSetup()
{
    return mNextHeapID < kNumHeapSetups ? &memHeapSetups[mNextHeapID++] : nullptr;
}

const tCategorySetup* MemCategoryMap::NextCategorySetup()
{
    return mNextCatID < static_cast<u32>(_kCategoryIndex_Num) ? &memCategorySetups[mNextCatID++] : nullptr;
}

// The cursors belong to the one shared map, so two callers walking the same table would each see
// only part of it.
const tHeapSetup* GetNextHeapSetup() { return MemCategoryMap::Get().NextHeapSetup(); }
const tCategorySetup* GetNextCategorySetup() { return MemCategoryMap::Get().NextCategorySetup(); }
u32 GetMemCategoryIndex(const char* name) { return MemCategoryMap::Get().CategoryIndex(name); }

}  // namespace xcore

// Each constant wraps the index of its row in memCategorySetups. A new category needs an
// enumerator, a row at the same position and a constant here.
xcore::MemCategoryID kMemCategory_Default = {_kCategoryIndex_Default};
xcore::MemCategoryID kMemCategory_AI = {_kCategoryIndex_AI};
xcore::MemCategoryID kMemCategory_Anim = {_kCategoryIndex_Anim};
xcore::MemCategoryID kMemCategory_Asset = {_kCategoryIndex_Asset};
xcore::MemCategoryID kMemCategory_Attrib = {_kCategoryIndex_Attrib};
xcore::MemCategoryID kMemCategory_Audio = {_kCategoryIndex_Audio};
xcore::MemCategoryID kMemCategory_AudioTemp = {_kCategoryIndex_AudioTemp};
xcore::MemCategoryID kMemCategory_BE = {_kCategoryIndex_BE};
xcore::MemCategoryID kMemCategory_Camera = {_kCategoryIndex_Camera};
xcore::MemCategoryID kMemCategory_Car = {_kCategoryIndex_Car};
xcore::MemCategoryID kMemCategory_Debug = {_kCategoryIndex_Debug};
// Container library requests that name no category of their own are charged here; see
// ContainerCategory in MemoryOperators.cpp.
xcore::MemCategoryID kMemCategory_QxSTL = {_kCategoryIndex_QxSTL};
xcore::MemCategoryID kMemCategory_Eventsys = {_kCategoryIndex_Eventsys};
xcore::MemCategoryID kMemCategory_FE_MEM1 = {_kCategoryIndex_FE_MEM1};
xcore::MemCategoryID kMemCategory_FE = {_kCategoryIndex_FE};
xcore::MemCategoryID kMemCategory_FE_Fyt = {_kCategoryIndex_FE_Fyt};
xcore::MemCategoryID kMemCategory_FE_Asset = {_kCategoryIndex_FE_Asset};
xcore::MemCategoryID kMemCategory_FEINGAME = {_kCategoryIndex_FEINGAME};
xcore::MemCategoryID kMemCategory_Gameplay = {_kCategoryIndex_Gameplay};
xcore::MemCategoryID kMemCategory_Parlox = {_kCategoryIndex_Parlox};
xcore::MemCategoryID kMemCategory_KIV = {_kCategoryIndex_KIV};
xcore::MemCategoryID kMemCategory_Input = {_kCategoryIndex_Input};
xcore::MemCategoryID kMemCategory_Mosk = {_kCategoryIndex_Mosk};
xcore::MemCategoryID kMemCategory_Lua = {_kCategoryIndex_Lua};
xcore::MemCategoryID kMemCategory_MoviePlayer = {_kCategoryIndex_MoviePlayer};
xcore::MemCategoryID kMemCategory_Memcard = {_kCategoryIndex_Memcard};
xcore::MemCategoryID kMemCategory_Online = {_kCategoryIndex_Online};
xcore::MemCategoryID kMemCategory_ParticleSystem = {_kCategoryIndex_ParticleSystem};
xcore::MemCategoryID kMemCategory_Path = {_kCategoryIndex_Path};
xcore::MemCategoryID kMemCategory_Physics = {_kCategoryIndex_Physics};
xcore::MemCategoryID kMemCategory_Render = {_kCategoryIndex_Render};
xcore::MemCategoryID kMemCategory_RenderMEM1Temp = {_kCategoryIndex_RenderMEM1Temp};
xcore::MemCategoryID kMemCategory_RenderMEM2 = {_kCategoryIndex_RenderMEM2};
xcore::MemCategoryID kMemCategory_Resource = {_kCategoryIndex_Resource};
xcore::MemCategoryID kMemCategory_Singleton = {_kCategoryIndex_Singleton};
xcore::MemCategoryID kMemCategory_SmallBlock = {_kCategoryIndex_SmallBlock};
xcore::MemCategoryID kMemCategory_Streamer = {_kCategoryIndex_Streamer};
xcore::MemCategoryID kMemCategory_System = {_kCategoryIndex_System};
xcore::MemCategoryID kMemCategory_SystemMEM2 = {_kCategoryIndex_SystemMEM2};
xcore::MemCategoryID kMemCategory_Vinyl = {_kCategoryIndex_Vinyl};
xcore::MemCategoryID kMemCategory_WorldStream = {_kCategoryIndex_WorldStream};
