// Small-object allocator: one arena of 16 KB pages, each page holding blocks
// of one of 21 size classes from 32 to 2048 bytes.
#pragma once

#include "core/CoreTypes.h"
#include "core/thread/Mutex.h"

namespace xcore {
struct MemCategoryID;
}

namespace Qx {
namespace Allocator {

// When set, every allocation and free validates the bucket's free lists.
extern bool gEnableValidation;

// Hands out fixed-size pages of one arena; free pages carry a check value.
class PageAllocator {
public:
    static constexpr u32 kFreePageCheckValue = 0xdecafbad;

    PageAllocator();
    ~PageAllocator();
    PageAllocator(const PageAllocator&) = delete;
    PageAllocator& operator=(const PageAllocator&) = delete;

    void Init(void* memory, u32 size, u32 pageSize);
    void* MallocPage();
    void FreePage(void* page);
    u32 GetNumAlloc() const { return mNumAlloc; }
    u32 GetNumPages() const { return mNumPages; }

    char* mData;
    u32 mHeapSize;
    u32 mPageSize;
    u32 mNumPages;
    u32 mNumAlloc;
    void* mFreePages;
};

class DynamicSmallOjbectAllocator {
public:
    static constexpr int kNumBuckets = 21;
    static constexpr u32 kPageSize = 0x4000;
    static constexpr u32 kPageHeaderSize = 32;
    static constexpr u32 kMaxBlockSize = 2048;
    static constexpr u32 kMaxAlign = 16;
    static const int kBucketBlockSize[kNumBuckets];
    // Bucket of a request rounded up to 16 * k bytes.
    static int kBucketBlockIndexTable[kMaxBlockSize / 16 + 1];

    // Header at the start of each page in use.
    struct Page {
        Page* Next;
        Page* Prev;
        void* FreeBlock;
        u16 BlockSize;
        u16 NumBlocks;
        u16 NumBlocksAlloc;
        u16 Pad;
        void* DataPtr;
    };
    // Pages of one bucket; those with a free block come first.
    struct PageList {
        Page* mHead;
        Page* mTail;
    };

    DynamicSmallOjbectAllocator();
    virtual ~DynamicSmallOjbectAllocator();
    DynamicSmallOjbectAllocator(const DynamicSmallOjbectAllocator&) = delete;
    DynamicSmallOjbectAllocator& operator=(const DynamicSmallOjbectAllocator&) = delete;

    void Init(void* start, u32 size);
    // A block of the request's size class, or none when the request is too
    // large, over-aligned or no page is left. Flags and category are not used.
    void* Alloc(u32 size, u32 align, u32 /*flags*/, const xcore::MemCategoryID& /*category*/) { return Alloc(size, align); }
    void* Alloc(u32 size, u32 align);
    // False when the address lies outside the arena.
    bool Free(void* ptr);
    bool Contains(const void* address) const { return address >= mHeapStart && address < mHeapEnd; }
    // Size class of a block in the arena (0 for an address outside it).
    u32 GetBlockSize(const void* ptr) const;

    u32 GetBucketSize(u32 bucket) const;
    u32 GetNumBlocks(u32 bucket) const;
    u32 GetNumBlocksFree(u32 bucket);
    // Statistics: live blocks, bytes in use and their high water (in block sizes).
    u32 GetMemoryUsage() const { return mNumAllocs; }
    u32 GetMemoryHighWater() const { return mHighWaterMemUsage; }
    u32 GetMemoryUsed() const { return mMemUsage; }
    u32 GetNumAllocs() const { return mNumAllocs; }
    u32 GetNumPages() const { return mNumPages; }
    u32 GetHighWaterPages() const { return mHighWaterPages; }
    bool ValidateBlock(int bucket);

    PageList mPageTable[kNumBuckets];
    Thread::Mutex mMutex;
    PageAllocator mAllocator;
    char* mHeapStart;
    char* mHeapEnd;
    s32 pagesForBucket[kNumBuckets];
    u32 mNumPages;
    u32 mHighWaterPages;
    u32 mHighWaterMemUsage;
    u32 mMemUsage;
    u32 mNumAllocs;

private:
    void Unlink(PageList& list, Page* page);
    void PushHead(PageList& list, Page* page);
    void PushTail(PageList& list, Page* page);
};

static_assert(sizeof(DynamicSmallOjbectAllocator::Page) <= DynamicSmallOjbectAllocator::kPageHeaderSize,
              "the page header fits the page's first 32 bytes");

}  // namespace Allocator
}  // namespace Qx
