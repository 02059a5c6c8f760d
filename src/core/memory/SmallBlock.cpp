// Small-object allocator and its page allocator.
#include "core/memory/SmallBlock.h"

#include <cstddef>

#include "core/Korb.hpp"

namespace Qx {
namespace Allocator {

// Serves small requests from 16 KB pages, each cut into blocks of a single size class. A request
// is rounded up and mapped through an index table to a bucket, whose page list keeps pages with
// room ahead of full ones, so looking at the head page is enough to decide whether a new page is
// needed. Freeing finds the page header from the block's address, and a page whose last block is
// freed goes straight back to the page allocator. Init must run before the first allocation, and
// one mutex guards the lists and counters during Alloc and Free.
bool gEnableValidation = false;

// Must stay ascending and in multiples of 16, since the index table is built from the steps
// between neighbours. The last entry has to equal kMaxBlockSize.
const int DynamicSmallOjbectAllocator::kBucketBlockSize[kNumBuckets] = {
    32, 48, 64, 80, 96, 112, 128, 144, 192, 224, 272, 288, 320, 384, 512, 640, 800, 1024, 1216, 1920, 2048};
// Shared by all instances; each constructor fills it with the same values.
int DynamicSmallOjbectAllocator::kBucketBlockIndexTable[kMaxBlockSize / 16 + 1];

// --- page allocator --------------------------------------------------------

PageAllocator::PageAllocator()
    : mData(nullptr), mHeapSize(0), mPageSize(0), mNumPages(0), mNumAlloc(0), mFreePages(nullptr)
{
}

// Every page must be returned before the allocator goes away.
PageAllocator::~PageAllocator() { bAssertMsg(mNumAlloc == 0, "Unfreed pages detected"); }

// May be called once per object. The power-of-two size lets the checks here and in FreePage use
// pageSize - 1 as a mask; 0x10000 bytes with 0x4000 pages gives 4 pages. The memory stays the
// caller's and is not released here.
void PageAllocator::Init(void* memory, u32 size, u32 pageSize)
{
    bAssertMsg(mData == nullptr, "PageAllocator::Init already Initialized");
    bAssertMsg(pageSize && (pageSize & (pageSize - 1)) == 0, "PageAllocator::Init pageSize must be a power of two");
    bAssertMsg(((uintptr_t)memory & (pageSize - 1)) == 0, "PageAllocator::Init page memory must be aligned to pageSize");
    bAssertMsg((size & (pageSize - 1)) == 0, "PageAllocator::Init page memory heap must be a multiple of pageSize");
    mData = static_cast<char*>(memory);
    mHeapSize = size;
    mPageSize = pageSize;
    mNumPages = size / pageSize;
    mNumAlloc = 0;
    mFreePages = nullptr;
    // Chain the pages in address order, each carrying the check value.
    for (u32 i = mNumPages; i-- > 0;) {
        u32* page = reinterpret_cast<u32*>(mData + i * pageSize);
        *reinterpret_cast<void**>(page) = mFreePages;
        page[1] = kFreePageCheckValue;
        mFreePages = page;
    }
}

void* PageAllocator::MallocPage()
{
    if (!mFreePages) return nullptr;
    u32* page = static_cast<u32*>(mFreePages);
    bAssertMsg(page[1] == kFreePageCheckValue, "Page memory stomp detected");
    mFreePages = *reinterpret_cast<void**>(page);
    mNumAlloc++;
    return page;
}

void PageAllocator::FreePage(void* mem)
{
    bAssertMsg(mem, "mem");
    bAssertMsg((char*)mem >= mData && (char*)mem < mData + mHeapSize, "memory ptr is not in heap range!");
    // Masking the raw address works because Init requires the arena itself to be page-aligned.
    bAssertMsg(((uintptr_t)mem & (mPageSize - 1)) == 0, "mem is not a page ptr");
    u32* page = static_cast<u32*>(mem);
    *reinterpret_cast<void**>(page) = mFreePages;
    page[1] = kFreePageCheckValue;
    mFreePages = page;
    mNumAlloc--;
}

// --- small-object allocator ------------------------------------------------

DynamicSmallOjbectAllocator::DynamicSmallOjbectAllocator()
    : mPageTable(), mMutex(), mAllocator(), mHeapStart(nullptr), mHeapEnd(nullptr), pagesForBucket(), mNumPages(0),
      mHighWaterPages(0), mHighWaterMemUsage(0), mMemUsage(0), mNumAllocs(0)
{
    bAssertMsg(sizeof(kBucketBlockIndexTable) / sizeof(int) == (kBucketBlockSize[kNumBuckets - 1] / 16) + 1,
               "sizeof(kBucketBlockIndexTable)/sizeof(int) == "
               "(kBucketBlockSize[DynamicSmallOjbectAllocator::kNumBuckets-1]/16)+1");
    // Entries 0 to 2 cover requests up to 32 bytes, the smallest class.
    kBucketBlockIndexTable[0] = kBucketBlockIndexTable[1] = kBucketBlockIndexTable[2] = 0;
    // Each bucket takes the entries above the previous size up to its own: for 192, after 144,
    // these are 10 to 12, so a 150-byte request, rounded to 160, lands in entry 10 and gets a
    // 192-byte block.
    for (int j = 1; j < kNumBuckets; j++)
        for (int k = kBucketBlockSize[j - 1] / 16 + 1; k <= kBucketBlockSize[j] / 16; k++) kBucketBlockIndexTable[k] = j;
}

DynamicSmallOjbectAllocator::~DynamicSmallOjbectAllocator() { bAssert(mAllocator.GetNumAlloc() == 0); }

// Sets the range that Contains tests; before this call the range is empty and every address counts
// as foreign.
void DynamicSmallOjbectAllocator::Init(void* start, u32 size)
{
    bAssert(start);
    bAssertMsg(((uintptr_t)start & (kPageSize - 1)) == 0,
               "DynamicSmallOjbectAllocator::Init memory must be aligned to pageSize %d", kPageSize);
    bAssertMsg((size & (kPageSize - 1)) == 0,
               "DynamicSmallOjbectAllocator::Init memory heap must be a multiple of pageSize %d", kPageSize);
    mHeapStart = static_cast<char*>(start);
    mHeapEnd = mHeapStart + size;
    mMemUsage = 0;
    mHighWaterMemUsage = 0;
    mAllocator.Init(start, size, kPageSize);
}

// Clears both links at the end, and moves the list's head or tail when the page was at that end.
// The page must be in this list.
void DynamicSmallOjbectAllocator::Unlink(PageList& list, Page* page)
{
    if (page->Prev)
        page->Prev->Next = page->Next;
    else
        list.mHead = page->Next;
    if (page->Next)
        page->Next->Prev = page->Prev;
    else
        list.mTail = page->Prev;
    page->Next = page->Prev = nullptr;
}

void DynamicSmallOjbectAllocator::PushHead(PageList& list, Page* page)
{
    page->Prev = nullptr;
    page->Next = list.mHead;
    if (list.mHead)
        list.mHead->Prev = page;
    else
        list.mTail = page;
    list.mHead = page;
}

void DynamicSmallOjbectAllocator::PushTail(PageList& list, Page* page)
{
    page->Next = nullptr;
    page->Prev = list.mTail;
    if (list.mTail)
        list.mTail->Next = page;
    else
        list.mHead = page;
    list.mTail = page;
}

void* DynamicSmallOjbectAllocator::Alloc(u32 size, u32 align)
{
    const u32 rounded = (size + 15) & ~15u;
    // Refused requests return before the mutex is taken. The alignment needs no further work:
    // pages are 16 KB aligned, the header is 32 bytes and strides are multiples of 16, so every
    // block is 16-byte aligned.
    if (align > kMaxAlign || size == 0 || size > kMaxBlockSize || rounded > kMaxBlockSize) return nullptr;
    mMutex.Lock();
    const int i = kBucketBlockIndexTable[rounded / 16];
    bAssert(i < kNumBuckets);
    bAssert(size <= (u32)kBucketBlockSize[i]);
    PageList& list = mPageTable[i];
    Page* page = list.mHead;
    void* block = nullptr;
    // If the head page has no free block, no page in the bucket has one, because full pages are
    // kept at the back.
    if (page && page->FreeBlock) {
        block = page->FreeBlock;
        // A free block stores the address of the next free one in its own first bytes.
        page->FreeBlock = *static_cast<void**>(block);
        page->NumBlocksAlloc++;
        // A page that has just become full goes behind the pages with room.
        if (page->NumBlocksAlloc == page->NumBlocks && page != list.mTail) {
            Unlink(list, page);
            PushTail(list, page);
        }
    } else {
        const u32 blockSize = kBucketBlockSize[i];
        const u32 stride = (blockSize + 15) & ~15u;
        // The header is taken off first: 16352 bytes hold 511 blocks of 32 bytes or 7 of 2048.
        const u32 numblocks = (kPageSize - kPageHeaderSize) / stride;
        bAssert(numblocks > 0);
        page = static_cast<Page*>(mAllocator.MallocPage());
        if (page) {
            pagesForBucket[i]++;
            mNumPages++;
            if (mNumPages > mHighWaterPages) mHighWaterPages = mNumPages;
            bAssertMsg(blockSize < 0xFFFF, "Casting assumption fails! %d at most %d", blockSize, 0xFFFF);
            bAssertMsg(numblocks < 0xFFFF, "Casting assumption fails! %d at most %d", numblocks, 0xFFFF);
            char* data = reinterpret_cast<char*>(page) + kPageHeaderSize;
            page->BlockSize = (u16)blockSize;
            page->NumBlocks = (u16)numblocks;
            // The first block goes to the caller at once, so it is counted here and left out of
            // the free list built below.
            page->NumBlocksAlloc = 1;
            page->Pad = 0;
            page->DataPtr = data;
            // The new page has room, so the head is its place.
            PushHead(list, page);
            block = data;
            // Chain the other blocks into the page's free list.
            for (u32 k = 1; k + 1 < numblocks; k++) *reinterpret_cast<void**>(data + k * stride) = data + (k + 1) * stride;
            // Ends the chain. With 7 blocks, the loop links 1 to 2 up to 5 to 6, and block 6 gets
            // the null.
            if (numblocks > 1) *reinterpret_cast<void**>(data + (numblocks - 1) * stride) = nullptr;
            page->FreeBlock = numblocks > 1 ? data + stride : nullptr;
        }
    }
    if (gEnableValidation) bAssert(ValidateBlock(i));
    // Without a block, when no page was left, the counters stay as they were. Usage counts the
    // class size, so a 100-byte request adds 112.
    if (block) {
        mNumAllocs++;
        mMemUsage += page->BlockSize;
        if (mMemUsage > mHighWaterMemUsage) mHighWaterMemUsage = mMemUsage;
    }
    mMutex.Unlock();
    return block;
}

bool DynamicSmallOjbectAllocator::Free(void* ptr)
{
    // A null pointer is outside the arena too, so it returns false and changes nothing.
    if (!Contains(ptr)) return false;
    bAssert(ptr != NULL);
    // Rounds up to a page boundary and steps back one page: 0x8020 gives 0xC000 - 0x4000 = 0x8000.
    // An address exactly on a boundary yields the page before it and fails the next test, which is
    // right because a header, not a block, starts there.
    char* page = reinterpret_cast<char*>((((uintptr_t)ptr + kPageSize - 1) & ~(uintptr_t)(kPageSize - 1)) - kPageSize);
    if (!((char*)ptr >= page && (char*)ptr < page + kPageSize)) {
        bAssertMsg(false, "Page is out of range ptr = %d, page = %d, size = %d", ptr, page, kPageSize);
        return false;
    }
    mMutex.Lock();
    Page* p = reinterpret_cast<Page*>(page);
    // Copied now because the page may be given back below, while the usage counter still needs the
    // size.
    const u32 blockSize = p->BlockSize;
    // Gives the size divided by 16, rounded up: 48 becomes 47 / 16 + 1 = 3, the entry for the
    // 48-byte bucket.
    const int i = kBucketBlockIndexTable[(blockSize - 1) / 16 + 1];
    PageList& list = mPageTable[i];
    p->NumBlocksAlloc--;
    if (p->NumBlocksAlloc == 0) {
        // Has to precede FreePage, which overwrites the start of the header where the list links
        // are.
        Unlink(list, p);
        mAllocator.FreePage(p);
        pagesForBucket[i]--;
        mNumPages--;
    } else {
        *static_cast<void**>(ptr) = p->FreeBlock;
        p->FreeBlock = ptr;
        // A page that was full sits behind others; now that it has room it must move forward, or
        // Alloc would not find it.
        if (p != list.mHead) {
            Unlink(list, p);
            PushHead(list, p);
        }
    }
    if (gEnableValidation) bAssert(ValidateBlock(i));
    mNumAllocs--;
    mMemUsage -= blockSize;
    mMutex.Unlock();
    return true;
}

u32 DynamicSmallOjbectAllocator::GetBlockSize(const void* ptr) const
{
    if (!Contains(ptr)) return 0;
    // Rounding down is enough to reach the header from any address within the page.
    const Page* page = reinterpret_cast<const Page*>((uintptr_t)ptr & ~(uintptr_t)(kPageSize - 1));
    return page->BlockSize;
}

u32 DynamicSmallOjbectAllocator::GetBucketSize(u32 bucket) const
{
    bAssertMsg(bucket < DynamicSmallOjbectAllocator::kNumBuckets, "bucket < DynamicSmallOjbectAllocator::kNumBuckets");
    return kBucketBlockSize[bucket];
}

// Capacity of the pages the bucket holds now, counting both used and free blocks; 0 when it has
// none.
u32 DynamicSmallOjbectAllocator::GetNumBlocks(u32 bucket) const
{
    return (kPageSize - kPageHeaderSize) / GetBucketSize(bucket) * pagesForBucket[bucket];
}

u32 DynamicSmallOjbectAllocator::GetNumBlocksFree(u32 bucket)
{
    // Called only for its range assertion; the result is dropped.
    GetBucketSize(bucket);
    mMutex.Lock();
    u32 count = 0;
    for (Page* page = mPageTable[bucket].mHead; page; page = page->Next)
        for (void* block = page->FreeBlock; block; block = *static_cast<void**>(block)) count++;
    mMutex.Unlock();
    return count;
}

// Takes no lock itself; Alloc and Free call it with the mutex held. It returns false when a
// free-list entry points outside the arena.
bool DynamicSmallOjbectAllocator::ValidateBlock(int bucket)
{
    for (Page* page = mPageTable[bucket].mHead; page; page = page->Next) {
        void* slow = page->FreeBlock;
        void* fast = page->FreeBlock;
        // One pointer moves two links for each one of the other, so in a looped list they meet and
        // the assertion fires; a sound list ends at null.
        while (fast) {
            if (!Contains(fast)) return false;
            fast = *static_cast<void**>(fast);
            if (!fast) break;
            if (!Contains(fast)) return false;
            fast = *static_cast<void**>(fast);
            slow = *static_cast<void**>(slow);
            bAssertMsg(slow != fast || !fast, "You just created a loop in the free list... that will lead to pain.");
        }
    }
    return true;
}

}  // namespace Allocator
}  // namespace Qx
