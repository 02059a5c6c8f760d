// Size-class pool allocator: the plain pool for runtime objects and the
// collected-value pool, which the collector walks block by block.
#pragma once

#include <cstdint>

class FytValue;

struct _RUZUR_MemPool {
    _RUZUR_MemPool* mpNextPool;
    uint32_t mnPoolSize;  // usable bytes
    uint32_t mnPoolFree;  // bytes not yet handed out
    unsigned char mPoolStart[4];

    static void SetupPool(_RUZUR_MemPool* pool, _RUZUR_MemPool* next, uint32_t size);
    void* ConsumeBytes(uint32_t size);
    bool PtrIsInThisPool(const void* p) const;
    _RUZUR_MemPool* GetNextPool() const { return mpNextPool; }
    unsigned char* ConsumedEnd() { return mPoolStart + (mnPoolSize - mnPoolFree); }
};

// Header of an outside allocation while outside allocations are tracked.
struct _RUZUR_OutsideHeader {
    _RUZUR_OutsideHeader* mpNext;
    _RUZUR_OutsideHeader* mpPrev;
    uint32_t mnTotalSize;
};
static_assert(sizeof(_RUZUR_OutsideHeader) == 12, "outside allocation header");

class RUZUR_PoolManager {
public:
    RUZUR_PoolManager(uint32_t poolSize, uint32_t overflowPoolSize, uint32_t minimumAllocationSize,
                      uint32_t maxSizeAllocation, uint8_t offsetToStoreNext, bool storeFreeBlockSize,
                      uint8_t offsetToStoreSize, bool trackOutsideAllocations);
    ~RUZUR_PoolManager();
    RUZUR_PoolManager(const RUZUR_PoolManager&) = delete;
    RUZUR_PoolManager& operator=(const RUZUR_PoolManager&) = delete;

    void* Allocate(uint32_t size);
    // True when the block went back to a pool. The size must be the one allocated.
    bool Deallocate(void* p, uint32_t size);

    void* GetFirstOutsideAllocation() const;
    void* GetNextOutsideAllocation(const void* p) const;

    uint32_t ToNextValidSize(uint32_t size) const;
    void* ConsumeFreeBlockBySize(uint32_t size);
    void AddFreeBlockBySize(void* block, uint32_t size);

    uint32_t GetBytesAllocatedInRuzur() const { return mnBytesAllocatedInRuzur; }
    uint32_t GetBytesAllocatedOutsideRuzur() const { return mnBytesAllocatedOutsideRuzur; }
    uint32_t GetItemsAllocated() const { return mnItemsAllocated; }
    _RUZUR_MemPool* GetFirstPool() const { return mpFirstPool; }

    void** mpaFirstFreeBySize;
    _RUZUR_MemPool* mpFirstPool;
    uint32_t mnOverflowPoolSize;
    uint32_t mnMaxSizeAllocation;
    uint32_t mnOffsetToStoreNext;  // word index
    uint32_t mnOffsetToStoreSize;  // word index
    uint32_t mnMinimumAllocationSize;
    uint32_t mbStoreFreeBlockSize;
    uint32_t mbTrackOutsideAllocations;
    _RUZUR_OutsideHeader* mpFirstOutSideAllocation;
    uint32_t mnBytesAllocatedInRuzur;
    uint32_t mnBytesAllocatedOutsideRuzur;
    uint32_t mnItemsAllocated;
};

class FytValueGC_PoolManager : public RUZUR_PoolManager {
public:
    static void StaticInitialize();
    FytValueGC_PoolManager(uint32_t poolSize, uint32_t overflowPoolSize);

    // The block comes back with the allocated bit (bit 31 of its second word) set.
    void* AllocateFytValueGC(uint32_t size);
    bool DeallocateFytValueGC(void* value, uint32_t size) { return Deallocate(value, size); }

    FytValue* GetFirstFytValue() const;
    FytValue* GetNextFytValue(const FytValue* value) const;
    FytValue** GetAllAllocatedFytValues() const;
    static void ReleaseAllocatedFytValuesArray(FytValue** array, long count);

    static uint8_t snOffsetToStoreNext;
    static uint8_t snOffsetToStoreSize;
    static uint8_t snMinAllocation;
    static uint32_t snMaxAllocation;

private:
    FytValue* FirstLiveFrom(const _RUZUR_MemPool* pool, const unsigned char* from) const;
};

extern RUZUR_PoolManager* gpNonGCPoolManager;
extern FytValueGC_PoolManager* gpGCPoolManager;

// Bit 31 of a collected block's second word: set while the block is a live value.
constexpr uint32_t kFytBlockAllocatedBit = 0x80000000u;
