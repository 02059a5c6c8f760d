// The heap interface of the memory manager: one named heap over one range
// of arena memory.
#pragma once

#include "core/memory/MemCategory.h"

namespace xcore {

class IHeap;

// Called when a heap cannot serve a request: (heap, requested size,
// allocator requested size, largest size available, context, allow-fail).
typedef bool (*HeapMallocFailureFunction)(IHeap* heap, u32 requestedSize, u32 allocatorRequestedSize,
                                          u32 largestAvailable, void* context, bool allowFail);

class IHeap {
public:
    virtual ~IHeap() {}
    virtual void Activate() {}
    virtual void* MallocAligned(u32 size, u32 align, u32 alignOffset, u32 flags, MemCategoryID category) = 0;
    virtual void Free(void* block) = 0;
    virtual u32 GetBlockSize(const void* block, bool usable) = 0;
    virtual const char* GetName() const = 0;
    virtual void SetMallocFailureFunction(HeapMallocFailureFunction function, void* context) = 0;
    virtual u32 GetHeapSize() const { return 0; }
    virtual u32 GetSizeAlloced() const { return 0; }
    virtual u32 GetHighWaterSize() const { return 0; }
    virtual u32 GetLargestFreeBlock() { return 0; }
    virtual bool Validate(const void*) { return true; }
    virtual bool ValidateHeap() { return true; }
};

}  // namespace xcore
