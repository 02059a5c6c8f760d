// The memory manager's inner state: heap and category records, the
// category allocators and the allocation paths.
#pragma once

#include "core/memory/MemCategoryMap.h"
#include "core/memory/XAllocator.h"
#include "core/memory/SmallBlock.h"
#include "core/memory/cCHeap.h"
#include "core/thread/Mutex.h"
#include "platform/middleware/QvResourceAllocator.h"

namespace xcore {

// Holds the manager's whole state in one object: fixed arrays of heap and category records,
// running totals, the small-block allocator and the mutex. A category record joins a heap record
// to an embedded CategoryAllocator, whose category ID and back pointer let a request made on that
// allocator reach the shared allocation functions here. Those allocators live by value inside
// mCategories, so a pointer to one is good only as long as this object. The free functions take
// just a block or resource and no category, so the owner has to be found from the address.
struct tHeapSetupData {
    IHeap* mHeapAllocator;
    tHeapInfo mHeapInfo;
};

class XAllocator::Internal {
public:
    // Bounds mHeaps, with room beyond the four heaps the manager uses. IDs index the array
    // directly, so they must stay below this.
    static constexpr u32 kMaxHeaps = 8;
    static constexpr u32 kMaxCategories = 64;
    // 2,621,440 bytes, which is exactly 160 units of the 0x4000 alignment below.
    static constexpr u32 kSmallBlockArenaSize = 0x280000;
    static constexpr u32 kSmallBlockArenaAlign = 0x4000;

    // A category's allocator: its core-allocator and resource-allocator faces.
    class CategoryAllocator : public xcore::Allocator, public qv::IResourceAllocator {
    public:
        // Takes no arguments because the objects are elements of the mCategories array; the
        // category ID and back pointer can only be filled in afterwards.
        CategoryAllocator();
        void* Alloc(size_t size, const char* name, unsigned int flags) override;
        void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int align,
                    unsigned int alignOffset) override;
        void Free(void* block, size_t size) override;
        u32 GetBlockSize(const void* block) override;
        int GetContainerId() override { return -1; }
        qv::Resource DoAllocate(const qv::ResourceDescriptor& descriptor, const char* name) override;
        void DoFree(const qv::Resource& resource) override;

        u32 mMemFlagsOR;
        MemCategoryID mMemCatID;
        u32 mMemFlagsMask;
        Internal* mXAllocatorInternal;
        void* mXVectorAllocator;  // not used
    };

    struct tCategorySetupData {
        // One slot, matching mMemStats[1] in tCategoryInfo: a category has a single heap and no
        // second one to fall back on.
        tHeapSetupData* mHeapSetupData[1];
        CategoryAllocator mCategoryAllocator;
        tCategoryInfo mCategoryInfo;
    };

    Internal(u32 mem1Low, u32 mem1High, u32 mem2Low, u32 mem2High);
    // Deletes none of the heaps that mHeaps points to.
    virtual ~Internal() {}

    void* Alloc(MemCategoryID category, u32 size, const char* name, u32 flags, u32 align, u32 alignOffset);
    void* AllocHeapMem(MemCategoryID category, u32 size, const char* name, u32 flags, u32 align, u32 alignOffset);
    void FreeHeapMem(void* block);
    u32 GetBlockSize(const void* block);
    qv::Resource DoAllocate(MemCategoryID category, const qv::ResourceDescriptor& descriptor, const char* name,
                            u32 flags);
    void DoFree(const qv::Resource& resource);
    IHeap* GetHeap(const void* address, eMemType memType);
    bool MallocFailed(IHeap* heap, u32 requestedSize, u32 allocatorRequestedSize, u32 available, bool allowFail);
    void AddHeap(const char* name, u32 id, u32 size, eHeapType type);
    u32 AddCategory(const tCategorySetup* categorySetup);
    void InitHeaps();
    void ActivateHeaps() {}

    tHeapSetupData mHeaps[kMaxHeaps];
    u32 mNumHeapIDs;
    tCategorySetupData mCategories[kMaxCategories];
    u32 mNumCategoryIDs;
    u32 mTotalNumAllocs;
    u32 mTotalNumFrees;
    u32 mTotalAllocSize;
    u32 mTotalFreeSize;
    AllocFailureFunction mpAllocFailureFunction;
    void* mpAllocFailureUserPtr;
    u32 mInitialMem1Low;
    u32 mInitialMem1High;
    u32 mInitialMem2Low;
    u32 mInitialMem2High;
    Qx::Allocator::DynamicSmallOjbectAllocator mSmallBlockAllocator;
    Qx::Thread::Mutex mMutex;  // waited on without time-out

private:
    // Static so that it fits a plain function pointer; context is the only way back to the
    // manager. A cCHeap passes allowFail as true from inside its general allocator and as false
    // for its own final report.
    static bool HeapMallocFailure(IHeap* heap, u32 requestedSize, u32 allocatorRequestedSize, u32 available,
                                  void* context, bool allowFail);
    tHeapSetupData* FindHeapRecord(const void* address, eMemType memType);
    // No range check: id must be below kMaxHeaps and its heap already added.
    IHeap* HeapObject(u32 id) { return mHeaps[id].mHeapAllocator; }
    // The size of a block of the small-block arena: its bucket's size.
    u32 SmallBlockSize(const void* block) const { return mSmallBlockAllocator.GetBlockSize(block); }
    // Statistics of one block handed out or given back.
    u8* BlockRecord(const void* block);
    void CountAlloc(MemCategoryID category, void* block, u32 size, tHeapSetupData* heap);
    void CountFree(const void* block, u32 size, tHeapSetupData* heap);
};

}  // namespace xcore
