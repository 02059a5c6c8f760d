// The memory manager: four heaps carved from the MEM1 and MEM2 arenas, 41
// memory categories bound to them, the shared small-block allocator, and
// the reports on all of them.
#pragma once

#include "core/memory/MemCategory.h"
#include "core/qx/QxAllocator.h"

namespace qv {
class IResourceAllocator;
}

namespace xcore {

// Counts of one kind of block (heap or small block) of a category. Sizes are
// the bytes the blocks take: the general allocator's chunk sizes or the
// small-block bucket sizes.
struct tMemStats {
    u32 mAllocSize;      // bytes in use
    u32 mHighWaterSize;  // most bytes in use at once
    u32 mNumAllocs;
    u32 mNumFrees;
};

struct tHeapInfo {
    const char* mName;
    u32 mID;
    eHeapType mHeapType;
    eMemType mMemType;
    void* mHeapBase;
    u32 mHeapSize;
    u32 mAllocSize;  // bytes in use
    u32 mNumAllocs;
    u32 mNumFrees;
};

struct tCategoryInfo {
    const char* mName;
    MemCategoryID mMemCategoryID;
    u32 mLimit;
    u32 mMemFlagsMask;
    u32 mMemFlagsOR;
    tMemStats mMemStats[1];        // blocks from the heaps
    tMemStats mMemStatsSmallBlock; // blocks from the small-block arena
};

// A category's allocator as the packages and containers hold it.
class Allocator : public Qx::Allocator::ICoreAllocator {
public:
    virtual u32 GetBlockSize(const void* block) = 0;
    virtual int GetContainerId() = 0;
};

// The program's out-of-memory callback: (heap name, requested size,
// allocator requested size, largest size available, user pointer,
// allow-fail flag).
typedef void (*AllocFailureFunction)(const char* heapName, u32 requestedSize, u32 allocatorRequestedSize,
                                     u32 largestAvailable, void* userPtr, bool allowFail);

class XAllocator {
public:
    class Internal;

    XAllocator();
    virtual ~XAllocator();

    // The manager, created on first use.
    static XAllocator& Get();

    Qx::Allocator::ICoreAllocator* GetCoreAllocator(MemCategoryID category);
    Qx::Allocator::ICoreAllocator* GetDefaultCoreAllocator();
    qv::IResourceAllocator* GetResourceAllocator(MemCategoryID category);

    void SetAsDefaultAllocator();
    void UnsetAsDefaultAllocator();
    void SetAllocFailureFunction(AllocFailureFunction function, void* userPtr);

    // Reports.
    u32 GetNumCategories() const;
    const tCategoryInfo& GetCategoryInfo(MemCategoryID category) const;
    u32 GetNumHeaps() const;
    const tHeapInfo* GetHeapInfo(u32 id) const;  // null past the count
    const char* GetHeapName(u32 id) const;       // null past the count
    u32 GetHeapSize(u32 id) const;               // 0 past the count
    u32 GetHeapSizeAlloced(u32 id) const;
    u32 GetHeapHighWaterSize(u32 id) const;
    u32 GetSmallBlockAllocs() const;
    u32 GetSmallBlockHighWater() const;
    u32 GetNumBlocks(u32 bucket) const;
    u32 GetNumBlocksFree(u32 bucket) const;
    u32 GetBucketSize(u32 bucket) const;
    u32 GetSmallBlockTotalSizeReserved() const;
    void PrintGlobalMemoryStats() const;

    void StoreInitialBounds(u32 mem1Low, u32 mem1High, u32 mem2Low, u32 mem2High);

    // Host (tests): forgets the manager and builds a new one over the arenas
    // as they stand. Only for a test's own (forked) process.
    static void HostRebuild();

    Internal* mImpl;
};

}  // namespace xcore
