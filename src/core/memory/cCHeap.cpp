// The memory manager's heap over one general allocator.
#include "core/memory/cCHeap.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"

namespace xcore {

// Installed into the general allocator: passes the failure on with
// allow-fail set, so the allocator neither retries nor reports; the heap
// reports an exhausted request itself.
bool cCHeap::GeneralAllocatorFailure(Qx::Allocator::GeneralAllocator*, size_t requested, size_t allocatorRequested,
                                     void* context)
{
    cCHeap* heap = static_cast<cCHeap*>(context);
    if (heap->mpMallocFailureFunction == nullptr) return false;
    // The available figure is the heap size less the bytes in use, a sum over all free space. A
    // single free block may be much smaller; GetLargestFreeBlock gives that.
    return heap->mpMallocFailureFunction(heap, static_cast<u32>(requested), static_cast<u32>(allocatorRequested),
                                         heap->mHeapSize - heap->mMemAlloced, heap->mMallocFailureContext, true);
}

cCHeap::cCHeap(const char* name, void* base, u32 size)
    : mAllocCount(0), mFreeCount(0), mHeapSize(size), mMemAlloced(0), mMemHighWater(0),
      mGeneralAllocator(nullptr), mName{}, mpMallocFailureFunction(nullptr), mMallocFailureContext(nullptr)
{
    xcoreAssertMsg(name != nullptr, "Name must be provided for the heap!");
    // strncpy writes no terminator when the name has 128 or more characters, so the extra last
    // byte is set by hand. Longer names are cut to 128.
    std::strncpy(mName, name, kMaxNameLength);
    mName[kMaxNameLength] = 0;
    std::memset(mInPlaceNewBuffer, 0, sizeof(mInPlaceNewBuffer));
    // The heap's memory is one fixed core: never grown, freed or trimmed.
    mGeneralAllocator = new (mInPlaceNewBuffer) Qx::Allocator::GeneralAllocator(base, size, false, false, nullptr, nullptr);
    // Exhaustion has to show up as a null result, not as memory taken from outside this heap.
    mGeneralAllocator->SetOption(Qx::Allocator::GeneralAllocator::kOptionEnableSystemAlloc, 0);
    // Needed for the high-end placement that MallocAligned requests for MEM_PERM blocks.
    mGeneralAllocator->SetOption(Qx::Allocator::GeneralAllocator::kOptionEnableHighAllocation, 1);
    // Covers calls into the general allocator only. The counters of this class are plain fields
    // updated outside it.
    mGeneralAllocator->SetOption(Qx::Allocator::GeneralAllocator::kOptionEnableThreadSafety, 1);
}

// The allocator was built with placement new inside mInPlaceNewBuffer, so its destructor is called
// directly; delete would try to free part of this object.
cCHeap::~cCHeap() { mGeneralAllocator->~GeneralAllocator(); }

void cCHeap::SetMallocFailureFunction(HeapMallocFailureFunction function, void* context)
{
    mpMallocFailureFunction = function;
    mMallocFailureContext = context;
    // The general allocator receives the adapter with this heap as context, and the adapter then
    // reads the two fields stored above.
    mGeneralAllocator->SetMallocFailureFunction(GeneralAllocatorFailure, this);
}

bool cCHeap::ReportMallocFailure(u32 size)
{
    if (mpMallocFailureFunction == nullptr) return false;
    return mpMallocFailureFunction(this, size, size, mHeapSize - mMemAlloced, mMallocFailureContext, false);
}

void* cCHeap::MallocAligned(u32 size, u32 align, u32 alignOffset, u32 flags, MemCategoryID)
{
    int generalFlags = Qx::Allocator::GeneralAllocator::kAllocationFlagBestFit;
    // Permanent blocks go to the high end, which keeps them apart from shorter-lived ones.
    if (flags & MEM_PERM) generalFlags |= Qx::Allocator::GeneralAllocator::kAllocationFlagHigh;
    void* mem = mGeneralAllocator->MallocAligned(size, align, alignOffset, generalFlags);
    if (mem == nullptr) {
        // Returns before any counter changes, so a tolerated failure leaves the statistics as they
        // were.
        if (flags & kMB_ALLOW_FAIL) return nullptr;
        ReportMallocFailure(size);
        // The failure function does not return in the game; if it does,
        // the request cannot be met and the program stops here.
        xcoreAssertMsg(mem != nullptr, "mGeneralAllocator->GetBlockSize( mem , false) >= size");
    }
    // Counts use the size of the block obtained, not the size asked for. If a 100-byte request
    // yields a 112-byte block, 112 is added here and Free later takes off the same 112.
    const u32 blockSize = static_cast<u32>(mGeneralAllocator->GetBlockSize(mem, false));
    xcoreAssertMsg(blockSize >= size, "mGeneralAllocator->GetBlockSize( mem , false) >= size");
    ++mAllocCount;
    mMemAlloced += blockSize;
    if (mMemAlloced > mMemHighWater) mMemHighWater = mMemAlloced;
    return mem;
}

void cCHeap::Free(void* block)
{
    // The size must be read before the block is released, since the general allocator may reuse or
    // merge it afterwards.
    mMemAlloced -= static_cast<u32>(mGeneralAllocator->GetBlockSize(block, false));
    ++mFreeCount;
    mGeneralAllocator->Free(block);
}

u32 cCHeap::GetBlockSize(const void* block, bool) { return static_cast<u32>(mGeneralAllocator->GetBlockSize(block, false)); }

u32 cCHeap::GetLargestFreeBlock() { return static_cast<u32>(mGeneralAllocator->GetLargestFreeBlock(false)); }

bool cCHeap::Validate(const void* block)
{
    // Null answers false without asking the allocator, and an address counts as valid only if it
    // belongs to a block now allocated.
    return block != nullptr &&
           mGeneralAllocator->ValidateAddress(block, Qx::Allocator::GeneralAllocator::kAddressTypeAllocated) != nullptr;
}

bool cCHeap::ValidateHeap()
{
    return mGeneralAllocator->ValidateHeap(Qx::Allocator::GeneralAllocator::kHeapValidationLevelFull);
}

}  // namespace xcore
