// A heap of the memory manager over one general allocator, with its own
// counts of blocks and bytes in use.
#pragma once

#include "core/memory/IHeap.h"
#include "platform/memory/GeneralAllocator.h"

namespace xcore {

class cCHeap : public IHeap {
public:
    static constexpr u32 kMaxNameLength = 128;

    cCHeap(const char* name, void* base, u32 size);
    ~cCHeap() override;

    void* MallocAligned(u32 size, u32 align, u32 alignOffset, u32 flags, MemCategoryID category) override;
    void Free(void* block) override;
    u32 GetBlockSize(const void* block, bool usable) override;
    const char* GetName() const override { return mName; }
    void SetMallocFailureFunction(HeapMallocFailureFunction function, void* context) override;
    u32 GetHeapSize() const override { return mHeapSize; }
    u32 GetSizeAlloced() const override { return mMemAlloced; }
    u32 GetHighWaterSize() const override { return mMemHighWater; }
    u32 GetLargestFreeBlock() override;
    bool Validate(const void* block) override;
    bool ValidateHeap() override;

    Qx::Allocator::GeneralAllocator* GetGeneralAllocator() { return mGeneralAllocator; }
    s32 GetAllocCount() const { return mAllocCount; }
    s32 GetFreeCount() const { return mFreeCount; }

protected:
    // Reports an exhausted request through the heap failure function.
    bool ReportMallocFailure(u32 size);
    static bool GeneralAllocatorFailure(Qx::Allocator::GeneralAllocator* allocator, size_t requested,
                                        size_t allocatorRequested, void* context);

    s32 mAllocCount;
    s32 mFreeCount;
    u32 mHeapSize;
    u32 mMemAlloced;  // bytes in use, in general-allocator block sizes
    u32 mMemHighWater;
    Qx::Allocator::GeneralAllocator* mGeneralAllocator;
    char mName[kMaxNameLength + 1];
    HeapMallocFailureFunction mpMallocFailureFunction;
    void* mMallocFailureContext;
    alignas(Qx::Allocator::GeneralAllocator) unsigned char mInPlaceNewBuffer[sizeof(Qx::Allocator::GeneralAllocator)];
};

}  // namespace xcore
