// Stomp-detecting heap over the memory manager's general-allocator heap.
#include "core/memory/StompAllocatorLite.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"

namespace xcore {

// Wraps every allocation from the general allocator between two guard words and hands out the
// address just behind the head. Free, GetBlockSize and Validate step back from the caller's
// pointer by the head size to find that record, and reach the rear guard through the tail pointer
// kept in it. Counters are kept in the general allocator's block sizes, on allocation and free
// alike.
StompAllocatorLite::StompAllocatorLite(const char* name, void* base, u32 size) : cCHeap(name, base, size), mName{}
{
    xcoreAssertMsg(name != nullptr, "Name must be provided for the heap!");
    std::snprintf(mName, sizeof(mName), "%s xcore::StompAllocatorLite", name);
}

void StompAllocatorLite::CheckMemory(const MemInfoHead* head)
{
    // The head is tested first because the tail pointer lives in it: once the front is
    // overwritten, following that pointer could read anywhere. checkvalue is the field right
    // before the caller's data, so a short underrun hits it first.
    xcoreAssert(head->checkvalue == kStompAllocatorLiteCheckValueHead);
    xcoreAssert(GetTail(head)->checkValue == kStompAllocatorLiteCheckValueTail);
}

void* StompAllocatorLite::MallocAligned(u32 size, u32 align, u32 alignOffset, u32 flags, MemCategoryID)
{
    // The general allocator's offset argument is already used up by the head, so a caller's own
    // offset cannot be honoured.
    xcoreAssert(alignOffset == 0);
    xcoreAssert(align >= xcore::kDEFAULT_ALIGN);
    // Rounds up to a multiple of align: size 20 with align 32 gives 32, realSize is 44 and the
    // tail guard lies at offset 40. The guard follows the rounded size, not the requested one.
    const u32 rounded = (size + align - 1) / align * align;
    const u32 realSize = rounded + kGuardSize;
    int generalFlags = Qx::Allocator::GeneralAllocator::kAllocationFlagBestFit;
    if (flags & MEM_PERM) generalFlags |= Qx::Allocator::GeneralAllocator::kAllocationFlagHigh;
    // The caller's data follows the 8-byte head, so the head sits 8 bytes before the boundary.
    char* ptr = static_cast<char*>(GetGeneralAllocator()->MallocAligned(realSize, align, sizeof(MemInfoHead), generalFlags));
    xcoreAssert(ptr);

    MemInfoHead* head = reinterpret_cast<MemInfoHead*>(ptr);
    head->tail = reinterpret_cast<MemInfoTail*>(ptr + sizeof(MemInfoHead) + rounded);
    head->checkvalue = kStompAllocatorLiteCheckValueHead;
    head->tail->checkValue = kStompAllocatorLiteCheckValueTail;

    const u32 blockSize = static_cast<u32>(GetGeneralAllocator()->GetBlockSize(ptr, false));
    ++mAllocCount;
    mMemAlloced += blockSize;
    if (mMemAlloced > mMemHighWater) mMemHighWater = mMemAlloced;
    xcoreAssert(GetGeneralAllocator()->GetBlockSize( ptr , false) >= realSize);
    return ptr + sizeof(MemInfoHead);
}

void StompAllocatorLite::Free(void* block)
{
    if (!block) return;
    MemInfoHead* head = reinterpret_cast<MemInfoHead*>(static_cast<char*>(block) - sizeof(MemInfoHead));
    CheckMemory(head);
    // The size has to be read while the block is still allocated, and in the same measure
    // MallocAligned added, or mMemAlloced would drift.
    mMemAlloced -= static_cast<u32>(GetGeneralAllocator()->GetBlockSize(head, false));
    ++mFreeCount;
    std::memset(head, 0, GetGeneralAllocator()->GetUsableSize(head));
    GetGeneralAllocator()->Free(head);
}

u32 StompAllocatorLite::GetBlockSize(const void* p, bool usable)
{
    xcoreAssert(p != 0);
    const MemInfoHead* head = reinterpret_cast<const MemInfoHead*>(static_cast<const char*>(p) - sizeof(MemInfoHead));
    CheckMemory(head);
    const u32 size = static_cast<u32>(GetGeneralAllocator()->GetBlockSize(head, false));
    return usable ? size - kGuardSize : size;
}

bool StompAllocatorLite::Validate(const void* block)
{
    if (!block) return false;
    const MemInfoHead* head = reinterpret_cast<const MemInfoHead*>(static_cast<const char*>(block) - sizeof(MemInfoHead));
    // The address is checked before the head is read, since an arbitrary pointer may have no head.
    // A known block with a damaged guard ends in the assert, not in a false result.
    if (!GetGeneralAllocator()->ValidateAddress(head, Qx::Allocator::GeneralAllocator::kAddressTypeSpecific))
        return false;
    CheckMemory(head);
    return true;
}

bool StompAllocatorLite::ValidateHeap()
{
    // Covers the general allocator's own structures; the guard words of the blocks are not looked
    // at here.
    return GetGeneralAllocator()->ValidateHeap(Qx::Allocator::GeneralAllocator::kHeapValidationLevelFull);
}

}  // namespace xcore
