/*
 * Hands out memory blocks from large pools taken from the host, and lets the garbage-collected
 * values among them be walked. A request is rounded to a valid size and served from the free list
 * for that size, then from unused pool space, then from a new overflow pool; larger requests go
 * straight to the host. Freed pool blocks return to their size's list and never to the host until
 * the manager is destroyed. The value manager adds a mark to word 1 of each live block, and the
 * walk uses it to tell live blocks from free ones, whose word 1 holds their size.
 */
#include "fyt/FytPool.h"

#include <cstring>
#include <new>

#include "fyt/FytUserFunctions.h"
#include "fyt/value/FytValue.h"

RUZUR_PoolManager* gpNonGCPoolManager = nullptr;
FytValueGC_PoolManager* gpGCPoolManager = nullptr;

// Byte offsets inside a free block: the link is at 0 and the size at 4. The constructor turns them
// into word indexes 0 and 1.
uint8_t FytValueGC_PoolManager::snOffsetToStoreNext = 0;
uint8_t FytValueGC_PoolManager::snOffsetToStoreSize = 4;
// Stays 0 until StaticInitialize runs, which must happen before a value manager is constructed.
uint8_t FytValueGC_PoolManager::snMinAllocation = 0;
uint32_t FytValueGC_PoolManager::snMaxAllocation = 0x40000;

namespace {

void RuzurFreeSize(void* p, unsigned long size)
{
    if (!p) return;
    if (gFytFuncs.pfnMemFreeSize) gFytFuncs.pfnMemFreeSize(p, size);
    else if (gFytFuncs.pfnMemFree) gFytFuncs.pfnMemFree(p);
}

// The index counts 32-bit words, not bytes.
uint32_t& BlockWord(void* block, uint32_t wordIndex) { return static_cast<uint32_t*>(block)[wordIndex]; }

}  // namespace

void _RUZUR_MemPool::SetupPool(_RUZUR_MemPool* pool, _RUZUR_MemPool* next, uint32_t size)
{
    pool->mpNextPool = next;
    // 15 bytes of the host block are not counted as usable, so 1024 bytes give 1009. A block of 15
    // bytes or less gets 0 instead of wrapping around.
    pool->mnPoolSize = size > 15 ? size - 15 : 0;
    pool->mnPoolFree = pool->mnPoolSize;
}

// The caller must have checked that mnPoolFree is at least `size`, because the unsigned
// subtraction would wrap. The block starts at the old consumed end, which is why that is taken
// first.
void* _RUZUR_MemPool::ConsumeBytes(uint32_t size)
{
    void* block = ConsumedEnd();
    mnPoolFree -= size;
    return block;
}

// Only the consumed part counts. Blocks that were freed into the lists still lie inside it.
bool _RUZUR_MemPool::PtrIsInThisPool(const void* p) const
{
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= mPoolStart && c < mPoolStart + (mnPoolSize - mnPoolFree);
}

RUZUR_PoolManager::RUZUR_PoolManager(uint32_t poolSize, uint32_t overflowPoolSize, uint32_t minimumAllocationSize,
                                     uint32_t maxSizeAllocation, uint8_t offsetToStoreNext,
                                     bool storeFreeBlockSize, uint8_t offsetToStoreSize,
                                     bool trackOutsideAllocations)
    : mpaFirstFreeBySize(nullptr), mpFirstPool(nullptr), mnOverflowPoolSize(overflowPoolSize),
      mnMaxSizeAllocation(maxSizeAllocation), mnOffsetToStoreNext(offsetToStoreNext),
      mnOffsetToStoreSize(offsetToStoreSize), mnMinimumAllocationSize(minimumAllocationSize),
      mbStoreFreeBlockSize(storeFreeBlockSize), mbTrackOutsideAllocations(trackOutsideAllocations),
      mpFirstOutSideAllocation(nullptr), mnBytesAllocatedInRuzur(0), mnBytesAllocatedOutsideRuzur(0),
      mnItemsAllocated(0)
{
    // A free block must hold its link and, when stored, its size word.
    if (mnMinimumAllocationSize < offsetToStoreNext + 4u) mnMinimumAllocationSize = offsetToStoreNext + 4u;
    if (storeFreeBlockSize && mnMinimumAllocationSize < offsetToStoreSize + 4u)
        mnMinimumAllocationSize = offsetToStoreSize + 4u;
    // Rounded up to a multiple of 4: offsets 0 and 4 with stored sizes need at least 8 bytes, and
    // a requested minimum of 10 becomes 12.
    mnMinimumAllocationSize = (mnMinimumAllocationSize + 3u) & ~3u;

    // One 4-byte list head for each multiple of 4 from 0 up to the maximum. A maximum of 0x40000
    // needs 65537 heads, the last at index 65536.
    const uint32_t arrayBytes = (mnMaxSizeAllocation & ~3u) + 4u;
    mpaFirstFreeBySize = static_cast<void**>(gFytFuncs.pfnMemAllocPerm(arrayBytes));
    if (mpaFirstFreeBySize) std::memset(mpaFirstFreeBySize, 0, arrayBytes);
    mpFirstPool = static_cast<_RUZUR_MemPool*>(poolSize ? gFytFuncs.pfnMemAllocPerm(poolSize) : nullptr);
    if (mpFirstPool) _RUZUR_MemPool::SetupPool(mpFirstPool, nullptr, poolSize);
    // From here on the offsets are word indexes, as BlockWord expects; the byte values were still
    // needed for the minimum above.
    mnOffsetToStoreNext = (offsetToStoreNext / 4u) & 0x3Fu;
    mnOffsetToStoreSize = (offsetToStoreSize / 4u) & 0x3Fu;
}

// Frees raw memory only and runs no destructors of objects still in the blocks. Outside blocks are
// freed here only if they were tracked, since the others are on no list.
RUZUR_PoolManager::~RUZUR_PoolManager()
{
    RuzurFreeSize(mpaFirstFreeBySize, (mnMaxSizeAllocation & ~3u) + 4u);
    for (_RUZUR_MemPool* pool = mpFirstPool; pool;) {
        _RUZUR_MemPool* next = pool->mpNextPool;
        gFytFuncs.pfnMemFree(pool);
        pool = next;
    }
    for (_RUZUR_OutsideHeader* h = mpFirstOutSideAllocation; h;) {
        _RUZUR_OutsideHeader* next = h->mpNext;
        gFytFuncs.pfnMemFree(h);
        h = next;
    }
}

// Allocate and Deallocate both round through here, so equal requests meet in the same free list.
// With a minimum of 8, 3 becomes 8 and 13 becomes 16.
uint32_t RUZUR_PoolManager::ToNextValidSize(uint32_t size) const
{
    uint32_t s = (size + 3u) & ~3u;
    return s < mnMinimumAllocationSize ? mnMinimumAllocationSize : s;
}

// Takes the block freed last. Lists hold one exact size, and blocks are neither split nor joined.
// The size must already be rounded and within the maximum, because it is the index into the heads.
void* RUZUR_PoolManager::ConsumeFreeBlockBySize(uint32_t size)
{
    void*& head = mpaFirstFreeBySize[size / 4u];
    void* block = head;
    if (block) head = reinterpret_cast<void*>(BlockWord(block, mnOffsetToStoreNext));
    return block;
}

void RUZUR_PoolManager::AddFreeBlockBySize(void* block, uint32_t size)
{
    void*& head = mpaFirstFreeBySize[size / 4u];
    BlockWord(block, mnOffsetToStoreNext) = reinterpret_cast<uint32_t>(head);
    // Replaces the whole word, so a value block loses its allocated mark here and the walk can
    // step over it by its size.
    if (mbStoreFreeBlockSize) BlockWord(block, mnOffsetToStoreSize) = size;
    head = block;
}

void* RUZUR_PoolManager::Allocate(uint32_t size)
{
    const uint32_t s = ToNextValidSize(size);
    if (s > mnMaxSizeAllocation) {
        void* block;
        // A tracked block has a 12-byte header in front that links it into a list; the caller gets
        // the address just past it.
        if (mbTrackOutsideAllocations) {
            auto* h = static_cast<_RUZUR_OutsideHeader*>(gFytFuncs.pfnMemAlloc(size + 12u));
            if (!h) return nullptr;
            h->mpNext = mpFirstOutSideAllocation;
            h->mpPrev = nullptr;
            h->mnTotalSize = size + 12u;
            if (mpFirstOutSideAllocation) mpFirstOutSideAllocation->mpPrev = h;
            mpFirstOutSideAllocation = h;
            block = h + 1;
        } else {
            block = gFytFuncs.pfnMemAllocPerm(size);
            if (!block) return nullptr;
        }
        mnItemsAllocated++;
        mnBytesAllocatedOutsideRuzur += s;
        return block;
    }
    void* block = ConsumeFreeBlockBySize(s);
    if (!block) {
        // The first pool with enough room serves the request. Pools with too little left remain in
        // the list for smaller sizes.
        for (_RUZUR_MemPool* pool = mpFirstPool; pool && !block; pool = pool->mpNextPool)
            if (pool->mnPoolFree >= s) block = pool->ConsumeBytes(s);
        if (!block) {
            auto* pool = static_cast<_RUZUR_MemPool*>(gFytFuncs.pfnMemAllocPerm(mnOverflowPoolSize));
            if (!pool) return nullptr;
            // The new pool goes to the front, so later requests try it first.
            _RUZUR_MemPool::SetupPool(pool, mpFirstPool, mnOverflowPoolSize);
            mpFirstPool = pool;
            // A size within the maximum can still exceed the usable part of an overflow pool. The
            // request then fails, and the new pool stays linked for smaller ones.
            if (pool->mnPoolFree < s) return nullptr;
            block = pool->ConsumeBytes(s);
        }
    }
    mnItemsAllocated++;
    mnBytesAllocatedInRuzur += s;
    return block;
}

// `size` must be the size given to Allocate, since it decides both the free list and whether the
// block came from outside. Returns true only if the block went into a free list; null and outside
// blocks give false.
bool RUZUR_PoolManager::Deallocate(void* p, uint32_t size)
{
    if (!p) return false;
    const uint32_t s = ToNextValidSize(size);
    mnItemsAllocated--;
    if (s <= mnMaxSizeAllocation) {
        mnBytesAllocatedInRuzur -= s;
        AddFreeBlockBySize(p, s);
        return true;
    }
    mnBytesAllocatedOutsideRuzur -= s;
    if (mbTrackOutsideAllocations) {
        // Steps back to the header to unlink the block, then frees the header and block together
        // with the recorded total.
        auto* h = static_cast<_RUZUR_OutsideHeader*>(p) - 1;
        if (h->mpPrev) h->mpPrev->mpNext = h->mpNext;
        else mpFirstOutSideAllocation = h->mpNext;
        if (h->mpNext) h->mpNext->mpPrev = h->mpPrev;
        RuzurFreeSize(h, h->mnTotalSize);
    } else {
        RuzurFreeSize(p, size);
    }
    return false;
}

void* RUZUR_PoolManager::GetFirstOutsideAllocation() const
{
    return mpFirstOutSideAllocation ? mpFirstOutSideAllocation + 1 : nullptr;
}

// `p` must be a tracked outside block, because the header is read from the bytes in front of it.
void* RUZUR_PoolManager::GetNextOutsideAllocation(const void* p) const
{
    const auto* h = static_cast<const _RUZUR_OutsideHeader*>(p) - 1;
    return h->mpNext ? h->mpNext + 1 : nullptr;
}

void FytValueGC_PoolManager::StaticInitialize()
{
    snOffsetToStoreNext = 0;
    snOffsetToStoreSize = 4;
    snMaxAllocation = 0x40000;
    // Finds the smallest block size of the value kinds, leaving out kind 0, and makes it the
    // minimum allocation.
    uint8_t smallest = 0xFF;
    for (int kind = 1; kind < FytVFT_NumVFTs; ++kind)
        if (FytValueSizesByVType[kind] < smallest) smallest = FytValueSizesByVType[kind];
    snMinAllocation = smallest;
}

// Stored free sizes and outside tracking are both switched on because the walk over the values
// depends on them.
FytValueGC_PoolManager::FytValueGC_PoolManager(uint32_t poolSize, uint32_t overflowPoolSize)
    : RUZUR_PoolManager(poolSize, overflowPoolSize, snMinAllocation, snMaxAllocation, snOffsetToStoreNext, true,
                        snOffsetToStoreSize, true)
{
}

void* FytValueGC_PoolManager::AllocateFytValueGC(uint32_t size)
{
    void* block = Allocate(size);
    // The mark is ORed into a word that may still hold the size from an earlier free.
    if (block) BlockWord(block, 1) |= kFytBlockAllocatedBit;
    return block;
}

// Steps from block to block, using the size in each free one. With free blocks of 16 bytes at 0
// and 32 bytes at 16, it reaches the live block at 48. `from` applies to the first pool only; the
// later ones are read from their start.
FytValue* FytValueGC_PoolManager::FirstLiveFrom(const _RUZUR_MemPool* pool, const unsigned char* from) const
{
    for (; pool; pool = pool->mpNextPool, from = nullptr) {
        const unsigned char* p = from ? from : pool->mPoolStart;
        const unsigned char* end = pool->mPoolStart + (pool->mnPoolSize - pool->mnPoolFree);
        while (p < end) {
            const uint32_t word = reinterpret_cast<const uint32_t*>(p)[1];
            if (word & kFytBlockAllocatedBit) return reinterpret_cast<FytValue*>(const_cast<unsigned char*>(p));
            if (word < mnMinimumAllocationSize) return nullptr;  // a damaged free block: stop rather than loop
            p += word;
        }
    }
    return nullptr;
}

FytValue* FytValueGC_PoolManager::GetFirstFytValue() const
{
    if (FytValue* v = FirstLiveFrom(mpFirstPool, nullptr)) return v;
    return static_cast<FytValue*>(GetFirstOutsideAllocation());
}

// `value` must still be live, as its own size gives the step to the next block. The walk covers
// the rest of its pool, the pools after it, then the outside list. New pools are linked in front,
// so values placed in one during a walk are not visited.
FytValue* FytValueGC_PoolManager::GetNextFytValue(const FytValue* value) const
{
    for (const _RUZUR_MemPool* pool = mpFirstPool; pool; pool = pool->mpNextPool) {
        if (!pool->PtrIsInThisPool(value)) continue;
        const unsigned char* next =
            reinterpret_cast<const unsigned char*>(value) + ToNextValidSize(FytValueBlockSize(value));
        if (FytValue* v = FirstLiveFrom(pool, next)) return v;
        return static_cast<FytValue*>(GetFirstOutsideAllocation());
    }
    // A value in none of the pools is an outside block, so its header leads on.
    return static_cast<FytValue*>(GetNextOutsideAllocation(value));
}

// The array has mnItemsAllocated entries, and any the walk does not reach stay null. Null is
// returned when there are no values or the host has no memory. The caller must note the count now,
// because ReleaseAllocatedFytValuesArray needs it and later allocations change it.
FytValue** FytValueGC_PoolManager::GetAllAllocatedFytValues() const
{
    if (mnItemsAllocated == 0) return nullptr;
    auto** array = static_cast<FytValue**>(gFytFuncs.pfnMemAlloc(mnItemsAllocated * sizeof(FytValue*)));
    if (!array) return nullptr;
    std::memset(array, 0, mnItemsAllocated * sizeof(FytValue*));
    uint32_t n = 0;
    for (FytValue* v = GetFirstFytValue(); v && n < mnItemsAllocated; v = GetNextFytValue(v)) array[n++] = v;
    return array;
}

void FytValueGC_PoolManager::ReleaseAllocatedFytValuesArray(FytValue** array, long count)
{
    if (array) RuzurFreeSize(array, static_cast<unsigned long>(count) * sizeof(FytValue*));
}
