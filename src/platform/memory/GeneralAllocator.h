// Boundary-tag heap allocator under every heap of the memory manager: fast
// bins, small and sorted large bins, a top chunk split by a high/low fence.
#pragma once

#include <cstddef>

#include "host/os/OSThread.h"

namespace Qx {
namespace Allocator {

// Page size the allocator rounds cores to.
size_t GetPageSize();
// Return addresses of the calling frames (each minus 4, 0 kept), at most max.
int GetCallStack(void* out[], int max);
// Default trace sink: prints the text and a line feed when there is a text.
void TraceFunctionDefault(const char* text, void* context);

class GeneralAllocator {
public:
    // A chunk of memory; the caller's pointer is the chunk address plus 8.
    struct __attribute__((may_alias)) Chunk {
        size_t mnPriorSize;  // size of the previous chunk while it is free
        size_t mnSize;       // chunk size plus flag bits
        Chunk* mpPrevChunk;  // list links, meaningful only while free
        Chunk* mpNextChunk;
    };

    typedef bool (*MallocFailureFunction)(GeneralAllocator* allocator, size_t nMallocRequestedSize,
                                          size_t nAllocatorRequestedSize, void* context);
    typedef void (*CoreFreeFunction)(GeneralAllocator* allocator, void* core, size_t size, void* context);
    typedef void (*AssertionFailureFunction)(GeneralAllocator* allocator, const char* expression,
                                             const char* description, void* context);
    typedef void (*TraceFunction)(const char* text, void* context);
    typedef void (*InitCallbackFunction)(GeneralAllocator* allocator, bool init, void* context);

    // Header written at the start of each core block.
    struct CoreBlock {
        Chunk* mpCore;  // first chunk
        size_t mnSize;
        size_t mnReservedSize;
        bool mbMMappedMemory;
        bool mbShouldFree;
        bool mbShouldFreeOnShutdown;
        bool mbShouldTrim;
        CoreFreeFunction mpCoreFreeFunction;
        void* mpCoreFreeFunctionContext;
        CoreBlock* mpPrevCoreBlock;
        CoreBlock* mpNextCoreBlock;
    };

    // Listeners told of the first Init (true) and of Shutdown (false).
    struct InitCallbackNode {
        InitCallbackFunction mpFunction;
        void* mpContext;
        InitCallbackNode* mpNext;
    };
    static InitCallbackNode* mpInitCallbackNode;

    enum Option {
        kOptionNone = 0,
        kOptionEnableThreadSafety = 1,
        kOptionEnableHighAllocation = 2,
        kOptionEnableSystemAlloc = 3,
        kOptionNewCoreSize = 4,
        kOptionCoreIncrementSize = 5,
        kOptionMaxFastBinRequestSize = 6,
        kOptionTrimThreshold = 7,
        kOptionTopPad = 8,
        kOptionMMapThreshold = 9,
        kOptionMMapMaxAllowed = 10,
        kOptionMMapTopDown = 11,
        kOptionMMapPageSize = 12,
        kOptionTraceInternalMemory = 13,
        kOptionMaxMallocFailureCount = 14,
        kOptionEnableUnsortedBin = 15,
    };

    // Allocation flags.
    enum AllocationFlags {
        kAllocationFlagHigh = 0x1,           // place the block on the high side of the fence
        kAllocationFlagEndFit = 0x2,
        kAllocationFlagBestFit = 0x4,        // passed by the memory manager's heaps
        kAllocationFlagMMap = 0x100,
        kAllocationFlagUseTopChunk = 0x200,  // carve from the top chunk on the first pass
        kAllocationFlagAlwaysAlign = 0x400,  // take the aligned path even for small alignments
        kAllocationFlagRetried = 0x40000000, // internal: the other side has been tried
    };

    enum HeapValidationLevel {
        kHeapValidationLevelNone = 0,
        kHeapValidationLevelBasic = 1,
        kHeapValidationLevelDetail = 2,
        kHeapValidationLevelFull = 3,
    };

    // Kinds of ValidateAddress.
    enum AddressType {
        kAddressTypeOwned = -1,    // the address lies in one of our cores
        kAddressTypeAllocated = 0, // the address lies inside an allocated block
        kAddressTypeSpecific = 1,  // the address is exactly an allocated block's start
    };

    static constexpr size_t kMinChunkSize = 16;
    static constexpr int kFastBinCount = 10;
    static constexpr int kBinCount = 128;
    static constexpr size_t kDefaultMaxFastBinDataSize = 64;
    static constexpr size_t kMaxFastBinDataSize = 80;

    GeneralAllocator(void* pInitialCore = nullptr, size_t nInitialCoreSize = 0, bool bShouldFreeInitialCore = true,
                     bool bShouldTrimInitialCore = false, CoreFreeFunction pInitialCoreFreeFunction = nullptr,
                     void* pInitialCoreFreeFunctionContext = nullptr);
    ~GeneralAllocator();
    GeneralAllocator(const GeneralAllocator&) = delete;
    GeneralAllocator& operator=(const GeneralAllocator&) = delete;

    bool Init(void* pInitialCore = nullptr, size_t nInitialCoreSize = 0, bool bShouldFreeInitialCore = true,
              bool bShouldTrimInitialCore = false, CoreFreeFunction pInitialCoreFreeFunction = nullptr,
              void* pInitialCoreFreeFunctionContext = nullptr);
    bool Shutdown();

    void* MallocAligned(size_t nSize, size_t nAlignment, size_t nAlignmentOffset = 0, int nAllocationFlags = 0);
    void Free(void* p);

    size_t GetBlockSize(const void* p, bool bNumberOfUsableBytes = false);
    size_t GetUsableSize(const void* p);
    size_t GetLargestFreeBlock(bool bClearCache = false);

    void SetOption(int option, int nValue);
    void SetMaxFastBinDataSize(size_t nSize);
    void SetMallocFailureFunction(MallocFailureFunction pFunction, void* pContext);
    void SetAssertionFailureFunction(AssertionFailureFunction pFunction, void* pContext);

    bool AddCore(void* pCore, size_t nSize, bool bShouldFreeCore = false, bool bShouldTrimCore = false,
                 CoreFreeFunction pCoreFreeFunction = nullptr, void* pCoreFreeFunctionContext = nullptr);
    size_t TrimCore(size_t nPadding);

    bool ValidateHeap(HeapValidationLevel level = kHeapValidationLevelBasic);
    const void* ValidateAddress(const void* pAddress, int addressType = kAddressTypeAllocated);
    bool ValidateChunk(const void* pChunk, HeapValidationLevel level = kHeapValidationLevelBasic);

    // Chunk size of a data request of n bytes: (n + 11) rounded down to 8, at least 16.
    static size_t GetChunkSizeFromDataSize(size_t n);
    static int GetBinIndexFromChunkSize(size_t s);
    static int GetLargeBinIndexFromChunkSize(size_t s);

    // Read-only views used by reports and tests.
    const Chunk* GetTopChunk() const { return mpTopChunk; }
    const void* GetHighFence() const { return mpHighFence; }
    bool IsHighFenceDisabled() const { return mbHighFenceInternallyDisabled; }
    OSMutex* GetMutex() const { return mpMutex; }

protected:
    Chunk* MallocInternal(size_t nSize, int nAllocationFlags);
    Chunk* MallocFromBins(size_t nChunkSize, int nAllocationFlags);
    void* MallocAlignedInternal(size_t nSize, size_t nAlignment, size_t nAlignmentOffset, int nAllocationFlags);
    void FreeInternal(void* p);
    void ClearFastBins();
    bool AddCoreInternal(size_t nMinSize);
    bool AddCoreBlock(void* pCore, size_t nSize, bool bShouldFree, bool bShouldFreeOnShutdown, bool bShouldTrim,
                      CoreFreeFunction pCoreFreeFunction, void* pCoreFreeFunctionContext);
    Chunk* ExtendCoreInternal(size_t nMinChunkSize);
    bool FreeCore(CoreBlock* pCoreBlock, bool bInShutdown);
    void FindAndSetNewTopChunk();
    void SetNewTopChunk(Chunk* pChunk, bool bFreePrevTopChunk);
    void SplitChunkTail(Chunk* pChunk, bool bUnlink, size_t nChunkSize, size_t nNewChunkSize);
    void PlaceUnsortedChunkInBin(Chunk* pChunk, size_t nChunkSize, bool bRemoveFromUnsortedBin);
    Chunk* GetBin(int index) const;
    Chunk* MergeFreeNeighbours(Chunk* pChunk, bool* pbAbsorbedTop);
    bool ChunkQualifies(const Chunk* pChunk, bool bHigh) const;
    void UpdateHighFence();
    CoreBlock* FindCoreBlockForAddress(const void* p) const;
    void Lock();
    void Unlock();
    void NotifyInitCallbacks(bool bInit);

    int CheckState(HeapValidationLevel level);
    int CheckChunk(const Chunk* pChunk);
    int CheckFreeChunk(const Chunk* pChunk);
    int CheckUsedChunk(const Chunk* pChunk);
    int CheckTopChunk(const Chunk* pChunk);

    bool mbInitialized;
    size_t mnMaxFastBinChunkSize;  // bit 0: fast chunks exist
    Chunk* mpFastBinArray[kFastBinCount];
    Chunk* mpBinArray[kBinCount * 2];
    unsigned mBinBitmap[4];
    Chunk* mpTopChunk;
    Chunk* mpLastRemainderChunk;
    CoreBlock mHeadCoreBlock;
    char* mpHighFence;
    bool mbHighFenceInternallyDisabled;
    bool mbSystemAllocEnabled;
    bool mbUnsortedBinEnabled;
    int mnCheckChunkReentrancyCount;
    char mcTraceFieldDelimiter;
    char mcTraceRecordDelimiter;
    int mAutoHeapValidationLevel;
    size_t mnAutoHeapValidationFrequency;
    size_t mnAutoHeapValidationEventCount;
    bool mbHeapValidationActive;
    size_t mnMMapCount;
    size_t mnMMapMallocTotal;
    size_t mnMMapMaxAllowed;
    size_t mnMMapThreshold;
    bool mbMMapTopDown;
    Chunk mHeadMMapChunk;
    MallocFailureFunction mpMallocFailureFunction;
    void* mpMallocFailureFunctionContext;
    size_t mnMaxMallocFailureCount;
    AssertionFailureFunction mpAssertionFailureFunction;
    void* mpAssertionFailureFunctionContext;
    TraceFunction mpTraceFunction;
    void* mpTraceFunctionContext;
    size_t mnTrimThreshold;
    size_t mnTopPad;
    Chunk* mpInitialTopChunk;
    size_t mnPageSize;
    size_t mnMMapPageSize;
    size_t mnNewCoreSize;
    size_t mnCoreIncrementSize;
    bool mbTraceInternalMemory;
    OSMutex* mpMutex;
    OSMutex mpMutexData[1];
    unsigned char mnFillFree;
    unsigned char mnFillDelayedFree;
    unsigned char mnFillNew;
    unsigned char mnFillGuard;
    unsigned char mnFillUnusedCore;
    const char* mpName;
    int mNotifyInitState;
};

static_assert(sizeof(GeneralAllocator::Chunk) == 16, "chunk header is four words");
static_assert(sizeof(GeneralAllocator::CoreBlock) == 32, "core block header fits below the first chunk");

}  // namespace Allocator
}  // namespace Qx
