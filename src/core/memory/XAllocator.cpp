// The memory manager: creation over the arenas, the allocation and free
// paths, the category allocators, failure reports and statistics.
#include "core/memory/XAllocatorInternal.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/singleton/SingletonHolder.h"
#include "host/os/OSArena.h"
#include "host/os/OSReport.h"
#include "platform/middleware/QvMemoryHooks.h"

// Builds one heap per setup row out of the two OS arenas, then serves requests by memory category.
// A request goes first to a shared small-block arena, then under the manager's lock to the
// category's heap, then to the MEM2 and MEM1 main heaps as fallbacks. A byte table indexed by
// address remembers each block's category, so a free needs nothing but the pointer to correct the
// statistics. Creation order matters: arena bounds are read first, then heaps, categories and the
// small-block arena are set up, and last the middleware hooks are installed.
typedef SingletonHolder<xcore::XAllocator, StaticMemorySingletonTypeTraits<xcore::XAllocator>> TheXAllocatorHolder;
template <>
const char* TheXAllocatorHolder::sName = "TheXAllocator";

namespace xcore {

namespace {

constexpr u32 kDebugHeapMinimum = 0x100000;  // MEM2 needed for a debug heap of its own
constexpr u32 kBlockGrain = 16;              // every block is at least this aligned

// Storage of the manager's inner state and of the heap objects, one slot per
// heap id: all manager state lives in static storage.
alignas(XAllocator::Internal) unsigned char sInternalBuffer[sizeof(XAllocator::Internal)];
alignas(cCHeap) unsigned char sHeapSlots[XAllocator::Internal::kMaxHeaps][sizeof(cCHeap)];

// Per-block records: the category (index + 1, 0 for none) of every block
// handed out, one byte per 16-byte grain of the two arenas.
u8 sBlockCategory[(OS_MEM1_SIZE + OS_MEM2_SIZE) / kBlockGrain];

// Atomic because small blocks are counted without the manager's lock. Relaxed order is enough, as
// the counters guard no other data.
void AtomicAdd(u32& field, u32 amount) { __atomic_add_fetch(&field, amount, __ATOMIC_RELAXED); }
void AtomicSub(u32& field, u32 amount) { __atomic_sub_fetch(&field, amount, __ATOMIC_RELAXED); }
void AtomicMax(u32& field, u32 value)
{
    u32 seen = __atomic_load_n(&field, __ATOMIC_RELAXED);
    // A failed exchange reloads seen, so each round compares with the current value. With value
    // 150 and a field that another thread raises from 100 to 200, the exchange fails, seen becomes
    // 200 and the loop ends with the larger peak kept.
    while (seen < value && !__atomic_compare_exchange_n(&field, &seen, value, true, __ATOMIC_RELAXED, __ATOMIC_RELAXED)) {
    }
}

void CountStatsAlloc(tMemStats& stats, u32 size)
{
    AtomicAdd(stats.mNumAllocs, 1);
    // The peak is taken from the result of the addition itself. A separate read afterwards could
    // miss it if another thread freed a block in between.
    AtomicMax(stats.mHighWaterSize, __atomic_add_fetch(&stats.mAllocSize, size, __ATOMIC_RELAXED));
}

void CountStatsFree(tMemStats& stats, u32 size)
{
    AtomicAdd(stats.mNumFrees, 1);
    AtomicSub(stats.mAllocSize, size);
}

u32 Addr(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// ---------------------------------------------------------------------------
// Category allocator

XAllocator::Internal::CategoryAllocator::CategoryAllocator()
    : mMemFlagsOR(0), mMemCatID(kMemCategoryID_Undefined), mMemFlagsMask(0xFFFFFFFFu), mXAllocatorInternal(nullptr),
      mXVectorAllocator(nullptr)
{
}

void* XAllocator::Internal::CategoryAllocator::Alloc(size_t size, const char* name, unsigned int flags)
{
    // The category's own flags are added to the caller's, so a caller cannot switch them off.
    return mXAllocatorInternal->Alloc(mMemCatID, static_cast<u32>(size), name, flags | mMemFlagsOR, kDEFAULT_ALIGN, 0);
}

void* XAllocator::Internal::CategoryAllocator::Alloc(size_t size, const char* name, unsigned int flags,
                                                     unsigned int align, unsigned int alignOffset)
{
    return mXAllocatorInternal->Alloc(mMemCatID, static_cast<u32>(size), name, flags | mMemFlagsOR, align,
                                      alignOffset);
}

// The size argument is ignored; the block's real size comes from its bucket or its heap when the
// free is counted.
void XAllocator::Internal::CategoryAllocator::Free(void* block, size_t)
{
    if (block == nullptr) return;
    mXAllocatorInternal->FreeHeapMem(block);
}

u32 XAllocator::Internal::CategoryAllocator::GetBlockSize(const void* block)
{
    return mXAllocatorInternal->GetBlockSize(block);
}

qv::Resource XAllocator::Internal::CategoryAllocator::DoAllocate(const qv::ResourceDescriptor& descriptor,
                                                                 const char* name)
{
    // Middleware resources are placed high.
    const u32 flags = mMemFlagsMask == 0xFFFFFFFFu ? (mMemFlagsOR | MEM_PERM) : (mMemFlagsMask | mMemFlagsOR);
    return mXAllocatorInternal->DoAllocate(mMemCatID, descriptor, name, flags);
}

void XAllocator::Internal::CategoryAllocator::DoFree(const qv::Resource& resource)
{
    mXAllocatorInternal->DoFree(resource);
}

// ---------------------------------------------------------------------------
// Creation

XAllocator::Internal::Internal(u32 mem1Low, u32 mem1High, u32 mem2Low, u32 mem2High)
    : mHeaps{}, mNumHeapIDs(0), mCategories{}, mNumCategoryIDs(0), mTotalNumAllocs(0), mTotalNumFrees(0),
      mTotalAllocSize(0), mTotalFreeSize(0), mpAllocFailureFunction(nullptr), mpAllocFailureUserPtr(nullptr),
      mInitialMem1Low(mem1Low), mInitialMem1High(mem1High), mInitialMem2Low(mem2Low), mInitialMem2High(mem2High),
      mSmallBlockAllocator(), mMutex()
{
    // HostRebuild constructs the manager again over the same static storage, so records left by
    // earlier blocks have to go before the first allocation below writes new ones.
    std::memset(sBlockCategory, 0, sizeof(sBlockCategory));
    // This pass only fills in records. Rows must come in ID order, because the ID doubles as the
    // index into mHeaps.
    for (const tHeapSetup* row = GetNextHeapSetup(); row != nullptr; row = GetNextHeapSetup())
        AddHeap(row->mName, row->mID, row->mHeapSize, row->mType);
    xcoreAssert(mNumHeapIDs > 0);

    // Must come before the small-block arena is requested below, since that request already runs
    // through a category and its heap.
    InitHeaps();

    for (const tCategorySetup* row = GetNextCategorySetup(); row != nullptr; row = GetNextCategorySetup())
        AddCategory(row);
    xcoreAssert(mNumCategoryIDs > 0);

    // The small-block arena: 2.5 MB at the high end of the MEM1 heap.
    void* stackAddress = Alloc(kMemCategory_SmallBlock, kSmallBlockArenaSize, "Small Object Allocator", MEM_PERM,
                               kSmallBlockArenaAlign, 0);
    xcoreAssert(stackAddress);
    // From here on the small-block allocator owns this range, while the heap that supplied it sees
    // one large block. FreeHeapMem and GetBlockSize depend on that nesting.
    mSmallBlockAllocator.Init(stackAddress, kSmallBlockArenaSize);

    // Takes the manager's own arena request out of the global totals. The counters of its category
    // and heap still include it.
    mTotalNumAllocs = mTotalNumFrees = mTotalAllocSize = mTotalFreeSize = 0;
    ActivateHeaps();
}

void XAllocator::Internal::AddHeap(const char* name, u32 id, u32 size, eHeapType type)
{
    // FindHeapRecord and the categories index mHeaps by ID, so a gap would leave an empty record
    // in the middle of the table.
    xcoreAssertMsg(id == mNumHeapIDs, "Heaps must be added with IDs in sequential order starting with zero");
    xcoreAssertMsg(static_cast<u32>(type) < static_cast<u32>(kHeapType_Num), "Unknown heaptype");
    xcoreAssertMsg(id < kMaxHeaps, "Heaps must be added with IDs in sequential order starting with zero");
    tHeapSetupData& record = mHeaps[id];
    record.mHeapAllocator = nullptr;
    // The base stays null until InitHeaps reserves memory, and the size may still be the
    // kHeapSizeRest marker, which is resolved there as well.
    record.mHeapInfo = tHeapInfo{name, id, type, kMemType_Heap, nullptr, size, 0, 0, 0};
    ++mNumHeapIDs;
}

void XAllocator::Internal::InitHeaps()
{
    // Remembered for a later row that asks for the rest of MEM2 but finds too little. Such a row
    // therefore needs a fixed-size MEM2 row ahead of it.
    IHeap* lastFixedMem2Heap = nullptr;
    for (u32 id = 0; id < mNumHeapIDs; ++id) {
        tHeapInfo& heapInfo = mHeaps[id].mHeapInfo;
        IHeap* heap = nullptr;
        switch (heapInfo.mHeapType) {
        case kHeapType_MEM1:
            if (heapInfo.mHeapSize == kHeapSizeRest) {
                // Takes all that is left of the MEM1 arena, so a MEM1 row after this one would
                // find nothing.
                heapInfo.mHeapSize = Addr(OSGetMEM1ArenaHi()) - Addr(OSGetMEM1ArenaLo());
            }
            heapInfo.mHeapBase = OSAllocFromMEM1ArenaLo(heapInfo.mHeapSize, 4);
            xcoreAssert(heapInfo.mHeapBase);
            heap = new (sHeapSlots[id]) cCHeap(heapInfo.mName, heapInfo.mHeapBase, heapInfo.mHeapSize);
            break;
        case kHeapType_MEM2: {
            // Measured anew for each row, because every OSAllocFromMEM2ArenaLo call moves the low
            // end up. Fixed-size rows must come before the row that takes the rest.
            const u32 available = Addr(OSGetMEM2ArenaHi()) - Addr(OSGetMEM2ArenaLo());
            if (heapInfo.mHeapSize != kHeapSizeRest) {
                OSReport("Allocated heap size %d\n", heapInfo.mHeapSize);
                if (available < heapInfo.mHeapSize) {
                    OSPanic(KORB_FILE, __LINE__,
                            "***** ERROR: Size of emulated 64MB MEM2 heap is too large: passed(%d) available(%d)\n",
                            heapInfo.mHeapSize, available);
                }
                OSReport("Maximum Size of emulated 64MB heap %d\n", available);
                heapInfo.mHeapBase = OSAllocFromMEM2ArenaLo(heapInfo.mHeapSize, 4);
                xcoreAssert(heapInfo.mHeapBase);
                // Heap objects are built in place in the static slot of their ID, since no heap
                // exists yet from which they could be allocated.
                heap = new (sHeapSlots[id]) cCHeap(heapInfo.mName, heapInfo.mHeapBase, heapInfo.mHeapSize);
                lastFixedMem2Heap = heap;
            } else if (available < kDebugHeapMinimum) {
                OSReport("***WARNING: Console memory is set to 64 MB in FINAL. We should emulate\n"
                         " a 64MB heap while running in 128MB, but QA needs to test on green kits which only run "
                         "64MB.\n Reverting to old mode and putting all debug stuff in normal mem2 heap. \n"
                         "****Out of memories are not representative!****\n\n");
                // Shares the heap object; the record keeps no memory of its own.
                mHeaps[id].mHeapAllocator = lastFixedMem2Heap;
                // Skips the common tail of the loop, which would overwrite the shared pointer with
                // the null in heap. The shared object already got its failure function in its own
                // round, and the null base left here makes FindHeapRecord pass over this record.
                continue;
            } else {
                // Reached with at least 0x100000 bytes left: exactly that much still gives a heap
                // of its own, while 0xFFFFF would have shared the fixed heap.
                heapInfo.mHeapSize = available;
                heapInfo.mHeapBase = OSAllocFromMEM2ArenaLo(heapInfo.mHeapSize, 4);
                xcoreAssert(heapInfo.mHeapBase);
                heap = new (sHeapSlots[id]) cCHeap(heapInfo.mName, heapInfo.mHeapBase, heapInfo.mHeapSize);
            }
            break;
        }
        case kHeapType_StompDetectLite:
            // Rounded to whole megabytes, but no memory source is assigned
            // to this type; no row of the table uses it.
            heapInfo.mHeapSize &= ~0xFFFFFu;
            xcoreAssert(heapInfo.mHeapBase);
            break;
        case kHeapType_Default:
            xcoreAssert(heapInfo.mHeapBase);
            break;
        default:
            xcoreAssertMsg(false, "Unknown heaptype");
            break;
        }
        // Passing this as context lets the static HeapMallocFailure find its way back to the
        // manager's MallocFailed.
        heap->SetMallocFailureFunction(HeapMallocFailure, this);
        mHeaps[id].mHeapAllocator = heap;
    }
}

u32 XAllocator::Internal::AddCategory(const tCategorySetup* categorySetup)
{
    xcoreAssert(categorySetup && categorySetup->mName != 0);
    mMutex.Lock();
    // The index decides between update and append. With five categories present, index 2 updates
    // an existing entry, index 5 is appended, and index 7 fails the assert because it would leave
    // a gap.
    const u32 index = GetMemCategoryIndex(categorySetup->mName);
    if (index < mNumCategoryIDs) {
        tCategoryInfo& info = mCategories[index].mCategoryInfo;
        xcoreAssertMsg(std::strcmp(info.mName, categorySetup->mName) == 0, "Category %s already assigned to index %d",
                         categorySetup->mName, index);
        info.mLimit = categorySetup->mLimit;
        info.mMemFlagsMask = categorySetup->mMemFlagsMask;
        info.mMemFlagsOR = categorySetup->mMemFlagsOR;
    } else {
        xcoreAssertMsg(index == mNumCategoryIDs && index < kMaxCategories,
                         "Categories must be added in sequential index order from 0 up to %d categories n",
                         kMaxCategories);
        ++mNumCategoryIDs;
        const u32 heapID = categorySetup->mHeapID[0];
        xcoreAssertMsg(heapID < mNumHeapIDs, "HeapID = %d, NumHeapIDs = %d\n", heapID, mNumHeapIDs);
        tCategorySetupData& record = mCategories[index];
        // Points at the heap's record rather than at the heap object, so a category whose heap
        // shares another's object reaches it through the same field. Only the first heap ID of the
        // row is used.
        record.mHeapSetupData[0] = &mHeaps[heapID];
        CategoryAllocator& allocator = record.mCategoryAllocator;
        allocator.mXAllocatorInternal = this;
        allocator.mMemCatID = MemCategoryID{index};
        allocator.mMemFlagsMask = categorySetup->mMemFlagsMask;
        allocator.mMemFlagsOR = categorySetup->mMemFlagsOR;
        record.mCategoryInfo = tCategoryInfo{categorySetup->mName, MemCategoryID{index}, categorySetup->mLimit,
                                             categorySetup->mMemFlagsMask, categorySetup->mMemFlagsOR, {}, {}};
    }
    mMutex.Unlock();
    return index;
}

// ---------------------------------------------------------------------------
// Statistics

u8* XAllocator::Internal::BlockRecord(const void* block)
{
    // One byte stands for 16 bytes of address space, with MEM1 first and MEM2 behind it. A block
    // 0x40 above the MEM1 low bound has index 4; one 0x40 above the MEM2 low bound has
    // OS_MEM1_SIZE / 16 + 4. The bounds must be those from before the heaps were carved out, or
    // the indices would shift.
    const u32 a = Addr(block);
    if (a >= mInitialMem1Low && a < mInitialMem1High) return &sBlockCategory[(a - mInitialMem1Low) / kBlockGrain];
    if (a >= mInitialMem2Low && a < mInitialMem2High)
        return &sBlockCategory[OS_MEM1_SIZE / kBlockGrain + (a - mInitialMem2Low) / kBlockGrain];
    // An address outside both arenas has no record; CountAlloc and CountFree test for this.
    return nullptr;
}

void XAllocator::Internal::CountAlloc(MemCategoryID category, void* block, u32 size, tHeapSetupData* heap)
{
    // Stored as index plus one so that zero can mean no category: category 0 is written as 1. A
    // byte holds this only for indices up to 254.
    if (u8* record = BlockRecord(block)) *record = static_cast<u8>(category.mCatId + 1);
    tCategoryInfo& info = mCategories[category.mCatId].mCategoryInfo;
    // A null heap marks a small block. The heap's counters are changed with plain arithmetic
    // because the heap path holds mMutex, whereas category and total counters are also reached
    // without it.
    if (heap != nullptr) {
        CountStatsAlloc(info.mMemStats[0], size);
        heap->mHeapInfo.mAllocSize += size;
        ++heap->mHeapInfo.mNumAllocs;
    } else {
        CountStatsAlloc(info.mMemStatsSmallBlock, size);
    }
    AtomicAdd(mTotalNumAllocs, 1);
    AtomicAdd(mTotalAllocSize, size);
}

void XAllocator::Internal::CountFree(const void* block, u32 size, tHeapSetupData* heap)
{
    u8* record = BlockRecord(block);
    const u32 category = record != nullptr ? *record : 0;
    // Cleared before the block goes back to its allocator. Afterwards another thread could receive
    // the same address and write its own category here.
    if (record != nullptr) *record = 0;
    if (category != 0) {
        tCategoryInfo& info = mCategories[category - 1].mCategoryInfo;
        CountStatsFree(heap != nullptr ? info.mMemStats[0] : info.mMemStatsSmallBlock, size);
    }
    if (heap != nullptr) {
        heap->mHeapInfo.mAllocSize -= size;
        ++heap->mHeapInfo.mNumFrees;
    }
    AtomicAdd(mTotalNumFrees, 1);
    // Freed bytes are summed separately and never taken from mTotalAllocSize, so the bytes in use
    // are the difference of the two totals. The heap and category mAllocSize fields, by contrast,
    // do go down.
    AtomicAdd(mTotalFreeSize, size);
}

// ---------------------------------------------------------------------------
// Allocation and free

void* XAllocator::Internal::Alloc(MemCategoryID category, u32 size, const char* name, u32 flags, u32 align,
                                  u32 alignOffset)
{
    void* mem = AllocHeapMem(category, size, name, flags, align, alignOffset);
    // AllocHeapMem may return null; only callers that passed kMB_ALLOW_FAIL are expected to handle
    // it.
    if ((flags & kMB_ALLOW_FAIL) == 0) xcoreAssert(mem != 0);
    return mem;
}

void* XAllocator::Internal::AllocHeapMem(MemCategoryID category, u32 size, const char* name, u32 flags, u32 align,
                                         u32 alignOffset)
{
    xcoreAssertMsg(size != 0, "Zero byte allocation from category %d, %s\n", category.mCatId,
                     name != nullptr ? name : "");
    xcoreAssertMsg(category.mCatId < mNumCategoryIDs, "Unknown memory category %d, %s\n", category.mCatId,
                     name != nullptr ? name : "");
    // Lower alignments, including 0, are raised to the default. The mask test further down works
    // only for powers of two.
    if (align < kDEFAULT_ALIGN) align = kDEFAULT_ALIGN;

    // Small requests: the shared small-block arena, without the manager's lock.
    if ((flags & kMB_NO_SMALL_BLOCK) == 0) {
        // A null result here is no failure; the request simply moves on to the heaps.
        void* block = mSmallBlockAllocator.Alloc(size, align, flags, category);
        if (block != nullptr) {
            xcoreAssertMsg((Addr(block) & (align - 1)) == 0, "SmallBlock is not aligned (%x, %d)!", Addr(block),
                             align);
            if (flags & kMB_CLEAR) std::memset(block, 0, size);
            // Counts the bucket's size rather than the request, because FreeHeapMem can only
            // recover the bucket's size and both sides must match.
            CountAlloc(category, block, SmallBlockSize(block), nullptr);
            return block;
        }
    }

    mMutex.Lock();
    IHeap* const mem1 = HeapObject(GetMem1HeapID());
    IHeap* const mem2 = HeapObject(GetMem2HeapID());
    // kMB_FORCE_MEM1 overrides the category's heap and also rules out the MEM2 try below.
    IHeap* const first = (flags & kMB_FORCE_MEM1) ? mem1 : mCategories[category.mCatId].mHeapSetupData[0]->mHeapAllocator;
    IHeap* current = first;
    // kMB_ALLOW_FAIL is added whatever the caller passed, so that a miss here raises no report
    // while fallbacks remain.
    void* mem = first->MallocAligned(size, align, alignOffset, flags | kMB_ALLOW_FAIL, category);
    // The order depends on the first heap. A category on a third heap tries that one, then MEM2,
    // then MEM1; a MEM2 category goes on to MEM1; a MEM1 category tries MEM2 and then MEM1 once
    // more.
    if (mem == nullptr && first != mem2 && (flags & kMB_FORCE_MEM1) == 0) {
        // Second try, silently, in the MEM2 main heap.
        const u32 secondFlags = (flags != 0 || first != mem1) ? kMB_ALLOW_FAIL : 0;
        // The caller's flags are not handed on, so placement wishes such as MEM_PERM have no
        // effect in this try. It carries kMB_ALLOW_FAIL, except when flags is 0 and MEM1 was the
        // first heap.
        mem = mem2->MallocAligned(size, align, alignOffset, secondFlags, category);
        current = mem2;
    }
    bool finalTried = false;
    if (mem == nullptr && current != mem1 && (flags & kMB_NO_MEM1_FALLBACK) == 0) {
        // Last try in the MEM1 main heap with the caller's own flags: its
        // result is final.
        mem = mem1->MallocAligned(size, align, alignOffset, flags, category);
        // Keeps the block below from reporting again: without kMB_ALLOW_FAIL, the MEM1 heap has
        // its own failure function for this.
        finalTried = true;
    }
    // Reached when the last try was ruled out, by kMB_FORCE_MEM1 or by kMB_NO_MEM1_FALLBACK.
    if (mem == nullptr && !finalTried && (flags & kMB_ALLOW_FAIL) == 0) {
        // No fallback left and no single heap to blame. A caller that
        // accepts a failure gets nothing quietly instead of the report.
        MallocFailed(nullptr, size, size, 0, false);
    }
    if (mem != nullptr) {
        // Done here for all the heaps, since the second try never sees kMB_CLEAR. Only the
        // requested bytes are cleared, not the rounding behind them.
        if (flags & kMB_CLEAR) std::memset(mem, 0, size);
        // The owner is looked up by address because a fallback may have supplied the block, and
        // the statistics must go to the heap that really holds it.
        tHeapSetupData* record = FindHeapRecord(mem, kMemType_Heap);
        CountAlloc(category, mem, record->mHeapAllocator->GetBlockSize(mem, false), record);
    }
    mMutex.Unlock();
    return mem;
}

void XAllocator::Internal::FreeHeapMem(void* block)
{
    if (block == nullptr) return;
    // Has to be asked before any heap lookup: the arena lies inside a heap's range, so
    // FindHeapRecord would name that heap as owner of a small block.
    if (mSmallBlockAllocator.Contains(block)) {
        CountFree(block, SmallBlockSize(block), nullptr);
        mSmallBlockAllocator.Free(block);
        return;
    }
    mMutex.Lock();
    tHeapSetupData* record = FindHeapRecord(block, kMemType_Heap);
    xcoreAssertMsg(record != nullptr, "FreeHeapMem: no heap owns ptr %x", Addr(block));
    // Size and category must be read before the heap takes the block back. The size is in the same
    // measure that AllocHeapMem counted.
    CountFree(block, record->mHeapAllocator->GetBlockSize(block, false), record);
    record->mHeapAllocator->Free(block);
    mMutex.Unlock();
}

u32 XAllocator::Internal::GetBlockSize(const void* block)
{
    xcoreAssert(block != 0);
    // A small block's size is its bucket's, not anything the MEM1 heap
    // holding the arena knows of.
    if (mSmallBlockAllocator.Contains(block)) return SmallBlockSize(block);
    mMutex.Lock();
    IHeap* heap = GetHeap(block, kMemType_Heap);
    xcoreAssertMsg(heap != nullptr, "GetBlockSize: heap not found for ptr %x", Addr(block));
    const u32 size = heap->GetBlockSize(block, false);
    mMutex.Unlock();
    return size;
}

tHeapSetupData* XAllocator::Internal::FindHeapRecord(const void* address, eMemType memType)
{
    const u32 a = Addr(address);
    for (u32 id = 0; id < mNumHeapIDs; ++id) {
        tHeapSetupData& record = mHeaps[id];
        const tHeapInfo& info = record.mHeapInfo;
        // A record sharing another heap's object owns no memory itself.
        if (info.mMemType != memType || info.mHeapBase == nullptr) continue;
        // Subtracting first avoids an overflow of base plus size at the top of the address space.
        // For base 0x1000 and size 0x100, address 0x10FF matches and 0x1100 does not.
        if (a >= Addr(info.mHeapBase) && a - Addr(info.mHeapBase) < info.mHeapSize) return &record;
    }
    return nullptr;
}

IHeap* XAllocator::Internal::GetHeap(const void* address, eMemType memType)
{
    tHeapSetupData* record = FindHeapRecord(address, memType);
    return record != nullptr ? record->mHeapAllocator : nullptr;
}

qv::Resource XAllocator::Internal::DoAllocate(MemCategoryID category, const qv::ResourceDescriptor& descriptor,
                                              const char* name, u32 flags)
{
    qv::Resource resource;
    bool failed = false;
    // A resource may need one block per memory type; types with size zero are skipped. Blocks come
    // straight from AllocHeapMem, so a failure is gathered in failed and asserted once after the
    // loop.
    for (int type = 0; type < qv::kNumResourceMemoryTypes; ++type) {
        const qv::BaseResourceDescriptor& entry = descriptor.m_entries[type];
        if (entry.m_size == 0) continue;
        resource.m_blocks[type] = AllocHeapMem(category, entry.m_size, name, flags, entry.m_alignment, 0);
        failed = failed || resource.m_blocks[type] == nullptr;
    }
    xcoreAssertMsg(!failed, "Memory allocation failed.");
    return resource;
}

void XAllocator::Internal::DoFree(const qv::Resource& resource)
{
    for (void* block : resource.m_blocks) {
        if (block != nullptr) FreeHeapMem(block);
    }
}

bool XAllocator::Internal::MallocFailed(IHeap* heap, u32 requestedSize, u32 allocatorRequestedSize, u32 available,
                                        bool allowFail)
{
    // A tolerated failure leaves no trace: neither the report nor the user's callback runs, so the
    // callback only ever sees allowFail as false.
    if (allowFail) return false;
    // AllocHeapMem passes a null heap when no single heap is to blame, and the report then carries
    // an empty name.
    const char* heapName = heap != nullptr ? heap->GetName() : "";
    OSReport("--- COMPLETELY OUT OF MEMORY, NO FALLBACK POSSIBLE! (CRASH) (%s)---\n", heapName);
    OSReport("--- nMallocRequestedSize = %d\n", requestedSize);
    OSReport("--- nAllocatorRequestedSize = %d\n", allocatorRequestedSize);
    OSReport("--- nMaxAvailable = %d\n", available);
    if (mpAllocFailureFunction != nullptr) {
        // On the path from AllocHeapMem the callback runs with mMutex held, which matters if it
        // wants to call back into the manager.
        mpAllocFailureFunction(heapName, requestedSize, allocatorRequestedSize, available, mpAllocFailureUserPtr,
                               allowFail);
    }
    return false;
}

bool XAllocator::Internal::HeapMallocFailure(IHeap* heap, u32 requestedSize, u32 allocatorRequestedSize,
                                             u32 available, void* context, bool allowFail)
{
    // context is the Internal pointer that InitHeaps registered together with this function.
    return static_cast<Internal*>(context)->MallocFailed(heap, requestedSize, allocatorRequestedSize, available,
                                                         allowFail);
}

// ---------------------------------------------------------------------------
// The manager

namespace {

// The manager's six middleware memory hooks: category 0, never failing.
void* _QvMalloc(size_t size)
{
    // Goes through Alloc rather than AllocHeapMem directly, so a failed request meets the assert
    // there.
    return XAllocator::Get().GetDefaultCoreAllocator()->Alloc(size, nullptr, 0, 16, 0);
}
void* _QvRealloc(void*, size_t)
{
    // Resizing is not supported. The hook is still installed, so that a call stops here and does
    // not reach some other allocator.
    xcoreAssert(0);
    return nullptr;
}
void _QvFree(void* block) { XAllocator::Get().GetDefaultCoreAllocator()->Free(block, 0); }
void* _QvMallocAligned(size_t size, size_t align)
{
    return XAllocator::Get().GetDefaultCoreAllocator()->Alloc(size, nullptr, 0, static_cast<unsigned>(align), 0);
}
void* _QvReallocAligned(void*, size_t, size_t)
{
    xcoreAssert(0);
    return nullptr;
}
void _QvFreeAligned(void* block) { XAllocator::Get().GetDefaultCoreAllocator()->Free(block, 0); }

}  // namespace

XAllocator::XAllocator() : mImpl(nullptr)
{
    PrintGlobalMemoryStats();
    // Read before Internal is built, because its constructor moves the low ends of the arenas as
    // it reserves the heaps.
    const u32 mem1Low = Addr(OSGetMEM1ArenaLo()), mem1High = Addr(OSGetMEM1ArenaHi());
    const u32 mem2Low = Addr(OSGetMEM2ArenaLo()), mem2High = Addr(OSGetMEM2ArenaHi());
    mImpl = new (sInternalBuffer) Internal(mem1Low, mem1High, mem2Low, mem2High);
    // Needs mImpl, since the default resource allocator it registers lies inside the inner state.
    SetAsDefaultAllocator();
    StoreInitialBounds(mem1Low, mem1High, mem2Low, mem2High);
}

// Only withdraws the hooks. The inner state and the heaps stay as they are in static storage and
// in the arenas.
XAllocator::~XAllocator() { UnsetAsDefaultAllocator(); }

XAllocator& XAllocator::Get() { return *TheXAllocatorHolder::Instance(kMemCategoryID_Default); }

void XAllocator::HostRebuild()
{
    // The category map is rewound first, so that the new manager can register its categories from
    // index 0 again.
    MemCategoryMap::Get().HostRewind();
    // The old instance is dropped without its destructor. Its hooks stay set until the new
    // constructor installs them again.
    TheXAllocatorHolder::sInstance = nullptr;
    TheXAllocatorHolder::Instance(kMemCategoryID_Default);
}

Qx::Allocator::ICoreAllocator* XAllocator::GetCoreAllocator(MemCategoryID category)
{
    // The category allocator serves both the core and the resource interface; the cast picks the
    // xcore::Allocator side. The category index is not range-checked here.
    return static_cast<xcore::Allocator*>(&mImpl->mCategories[category.mCatId].mCategoryAllocator);
}

Qx::Allocator::ICoreAllocator* XAllocator::GetDefaultCoreAllocator() { return GetCoreAllocator(kMemCategoryID_Default); }

qv::IResourceAllocator* XAllocator::GetResourceAllocator(MemCategoryID category)
{
    return &mImpl->mCategories[category.mCatId].mCategoryAllocator;
}

void XAllocator::SetAsDefaultAllocator()
{
    qv::ResourceAllocatorRegistry::SetDefaultAllocator(GetResourceAllocator(kMemCategoryID_Default));
    // The hooks are replaced as a set, so that the middleware frees a block through the same
    // allocator that supplied it.
    QvMemSetMalloc(_QvMalloc);
    QvMemSetRealloc(_QvRealloc);
    QvMemSetFree(_QvFree);
    QvMemSetMallocAligned(_QvMallocAligned);
    QvMemSetReallocAligned(_QvReallocAligned);
    QvMemSetFreeAligned(_QvFreeAligned);
}

void XAllocator::UnsetAsDefaultAllocator()
{
    qv::ResourceAllocatorRegistry::SetDefaultAllocator(nullptr);
    QvMemSetMalloc(nullptr);
    QvMemSetRealloc(nullptr);
    QvMemSetFree(nullptr);
    QvMemSetMallocAligned(nullptr);
    QvMemSetReallocAligned(nullptr);
    QvMemSetFreeAligned(nullptr);
}

void XAllocator::SetAllocFailureFunction(AllocFailureFunction function, void* userPtr)
{
    // Holds a single callback: a later call replaces it, and null turns it off, which MallocFailed
    // tests for.
    mImpl->mpAllocFailureFunction = function;
    mImpl->mpAllocFailureUserPtr = userPtr;
}

void XAllocator::StoreInitialBounds(u32 mem1Low, u32 mem1High, u32 mem2Low, u32 mem2High)
{
    // BlockRecord computes its index from these low bounds. Changing them while blocks are live
    // would make their records unreachable.
    mImpl->mInitialMem1Low = mem1Low;
    mImpl->mInitialMem1High = mem1High;
    mImpl->mInitialMem2Low = mem2Low;
    mImpl->mInitialMem2High = mem2High;
}

u32 XAllocator::GetNumCategories() const { return mImpl->mNumCategoryIDs; }

const tCategoryInfo& XAllocator::GetCategoryInfo(MemCategoryID category) const
{
    // Returns a reference to the live record, so its numbers go on changing. Unlike the heap
    // queries below, an unknown index is not caught.
    return mImpl->mCategories[category.mCatId].mCategoryInfo;
}

u32 XAllocator::GetNumHeaps() const { return mImpl->mNumHeapIDs; }

const tHeapInfo* XAllocator::GetHeapInfo(u32 id) const
{
    return id < mImpl->mNumHeapIDs ? &mImpl->mHeaps[id].mHeapInfo : nullptr;
}

const char* XAllocator::GetHeapName(u32 id) const
{
    // Asks the heap object, not the record. A heap that shares another's object therefore reports
    // that heap's name, while GetHeapInfo still shows its own.
    return id < mImpl->mNumHeapIDs ? mImpl->mHeaps[id].mHeapAllocator->GetName() : nullptr;
}

u32 XAllocator::GetHeapSize(u32 id) const
{
    // A shared heap object answers under both of its IDs, so adding up the sizes over all IDs
    // counts it twice.
    return id < mImpl->mNumHeapIDs ? mImpl->mHeaps[id].mHeapAllocator->GetHeapSize() : 0;
}

u32 XAllocator::GetHeapSizeAlloced(u32 id) const
{
    return id < mImpl->mNumHeapIDs ? mImpl->mHeaps[id].mHeapAllocator->GetSizeAlloced() : 0;
}

u32 XAllocator::GetHeapHighWaterSize(u32 id) const
{
    return id < mImpl->mNumHeapIDs ? mImpl->mHeaps[id].mHeapAllocator->GetHighWaterSize() : 0;
}

u32 XAllocator::GetSmallBlockAllocs() const { return mImpl->mSmallBlockAllocator.GetMemoryUsage(); }
u32 XAllocator::GetSmallBlockHighWater() const { return mImpl->mSmallBlockAllocator.GetMemoryHighWater(); }
u32 XAllocator::GetNumBlocks(u32 bucket) const { return mImpl->mSmallBlockAllocator.GetNumBlocks(bucket); }
u32 XAllocator::GetNumBlocksFree(u32 bucket) const { return mImpl->mSmallBlockAllocator.GetNumBlocksFree(bucket); }
u32 XAllocator::GetBucketSize(u32 bucket) const { return mImpl->mSmallBlockAllocator.GetBucketSize(bucket); }
// The whole arena is taken from its heap at creation, so this stays constant however many small
// blocks are in use.
u32 XAllocator::GetSmallBlockTotalSizeReserved() const { return Internal::kSmallBlockArenaSize; }

void XAllocator::PrintGlobalMemoryStats() const
{
    // Reads nothing but the OS arena bounds, which is why the constructor may call it before mImpl
    // is set. Called later, it shows only what the heaps have left over.
    const u32 mem1Lo = Addr(OSGetMEM1ArenaLo()), mem1Hi = Addr(OSGetMEM1ArenaHi());
    const u32 mem2Lo = Addr(OSGetMEM2ArenaLo()), mem2Hi = Addr(OSGetMEM2ArenaHi());
    OSReport(" OS Physical Size : (%u - MEM1) (%u - MEM2)\n", OS_MEM1_SIZE, OS_MEM2_SIZE);
    OSReport(" Free User Memory : (MEM1 0x%x - 0x%x = %u) (MEM2 0x%x - 0x%x = %u)\n", mem1Hi, mem1Lo, mem1Hi - mem1Lo,
             mem2Hi, mem2Lo, mem2Hi - mem2Lo);
}

}  // namespace xcore
