// General allocator: set-up, options, allocation and free.
#include "platform/memory/GeneralAllocator.h"

#include <cstdio>
#include <cstdlib>

#include "core/Korb.hpp"
#include "platform/memory/GeneralAllocatorChunk.h"

namespace Qx {
namespace Allocator {

using namespace GAChunk;

// Manages a heap cut into adjacent chunks, each headed by its size and flags. A freed chunk goes
// to a fast bin for cheap reuse, or is merged with its free neighbours and then joins the top
// chunk, the unsorted bin (bin 1) or a bin chosen by size. An allocation searches those places in
// turn, then carves the top chunk, then tries the other side of the high fence and finally asks
// for more core. Whether an ordinary chunk is in use is recorded in the kPrevInUse bit of the
// chunk after it, so code that hands out or frees a chunk must keep its neighbour's header in
// step. Methods with Internal in their name take no lock themselves.
GeneralAllocator::InitCallbackNode* GeneralAllocator::mpInitCallbackNode = nullptr;

size_t GetPageSize() { return 4096; }

void TraceFunctionDefault(const char* text, void*)
{
    if (text) std::printf("%s\n", text);
}

static void AssertionFailureFunctionDefault(GeneralAllocator*, const char* expression, const char* description, void*)
{
    TraceFunctionDefault(description ? description : expression, nullptr);
    bBreak();
}

// Starts with mbInitialized false and no mutex, so the Init call in the body performs the complete
// set-up and creates the mutex.
GeneralAllocator::GeneralAllocator(void* core, size_t size, bool shouldFree, bool shouldTrim, CoreFreeFunction fn,
                                   void* ctx)
    : mbInitialized(false), mnMaxFastBinChunkSize(0), mpFastBinArray(), mpBinArray(), mBinBitmap(),
      mpTopChunk(nullptr), mpLastRemainderChunk(nullptr), mHeadCoreBlock(), mpHighFence(nullptr),
      mbHighFenceInternallyDisabled(false), mbSystemAllocEnabled(true), mbUnsortedBinEnabled(false),
      mnCheckChunkReentrancyCount(0), mcTraceFieldDelimiter('\t'), mcTraceRecordDelimiter('\n'),
      mAutoHeapValidationLevel(0), mnAutoHeapValidationFrequency(0), mnAutoHeapValidationEventCount(0),
      mbHeapValidationActive(false), mnMMapCount(0), mnMMapMallocTotal(0), mnMMapMaxAllowed(0x10000),
      mnMMapThreshold(0x20000), mbMMapTopDown(false), mHeadMMapChunk(), mpMallocFailureFunction(nullptr),
      mpMallocFailureFunctionContext(nullptr), mnMaxMallocFailureCount(256),
      mpAssertionFailureFunction(AssertionFailureFunctionDefault), mpAssertionFailureFunctionContext(nullptr),
      mpTraceFunction(TraceFunctionDefault), mpTraceFunctionContext(nullptr), mnTrimThreshold(0x40000),
      mnTopPad(0x10000), mpInitialTopChunk(nullptr), mnPageSize(GetPageSize()), mnMMapPageSize(4096),
      mnNewCoreSize(0x800000), mnCoreIncrementSize(0x200000), mbTraceInternalMemory(false), mpMutex(nullptr),
      mpMutexData(), mnFillFree(0xDD), mnFillDelayedFree(0xDE), mnFillNew(0xCD), mnFillGuard(0xAB),
      mnFillUnusedCore(0xFE), mpName(nullptr), mNotifyInitState(0)
{
    // Init does not touch the list of mapped chunks, so its head is made circular, meaning empty,
    // here.
    mHeadMMapChunk.mpPrevChunk = mHeadMMapChunk.mpNextChunk = &mHeadMMapChunk;
    Init(core, size, shouldFree, shouldTrim, fn, ctx);
}

GeneralAllocator::~GeneralAllocator() { Shutdown(); }

// The mutex is recursive, so a method that holds it may call another that locks again, as Init
// does when it is reached from SetOption through ClearFastBins. With thread safety switched off
// this does nothing.
void GeneralAllocator::Lock()
{
    if (mpMutex) OSLockMutex(mpMutex);
}

void GeneralAllocator::Unlock()
{
    if (mpMutex) OSUnlockMutex(mpMutex);
}

void GeneralAllocator::NotifyInitCallbacks(bool init)
{
    for (InitCallbackNode* node = mpInitCallbackNode; node; node = node->mpNext)
        node->mpFunction(this, init, node->mpContext);
}

// Just the two links of the returned head may be used. Its other fields overlap neighbouring
// memory, so its size means nothing, and callers compare against the head before they read a
// chunk's size.
GeneralAllocator::Chunk* GeneralAllocator::GetBin(int index) const
{
    // A bin head is a pseudo-chunk whose two links are the bin's link words.
    return (Chunk*)((char*)&mpBinArray[2 * index] - offsetof(Chunk, mpPrevChunk));
}

// The first call builds the empty heap; a later call on a live heap just adds another core block
// when one is given. After Shutdown the next call builds everything again.
bool GeneralAllocator::Init(void* core, size_t size, bool shouldFree, bool shouldTrim, CoreFreeFunction fn,
                            void* ctx)
{
    const bool first = !mbInitialized;
    if (first) {
        // Has to come before Lock, since it creates the mutex that Lock takes.
        SetOption(kOptionEnableThreadSafety, 1);
        Lock();
        mnMaxFastBinChunkSize = 0;
        SetMaxFastBinDataSize(kDefaultMaxFastBinDataSize);
        for (Chunk*& fast : mpFastBinArray) fast = nullptr;
        mpBinArray[0] = mpBinArray[1] = nullptr;
        for (int i = 1; i < kBinCount; i++) {
            Chunk* bin = GetBin(i);
            // A head linked to itself marks an empty bin, which lets insertion and removal work
            // without null checks.
            bin->mpPrevChunk = bin->mpNextChunk = bin;
        }
        for (unsigned& word : mBinBitmap) word = 0;
        mpTopChunk = mpInitialTopChunk = GetBin(1);
        mpLastRemainderChunk = nullptr;
        mHeadCoreBlock = CoreBlock();
        mHeadCoreBlock.mpPrevCoreBlock = mHeadCoreBlock.mpNextCoreBlock = &mHeadCoreBlock;
        mpHighFence = nullptr;
        mnMMapCount = 0;
        mnMMapMallocTotal = 0;
        mnMMapMaxAllowed = 0x10000;
        mnMMapThreshold = 0x20000;
        mbMMapTopDown = false;
        mnTrimThreshold = 0x40000;
        mnTopPad = 0x10000;
        mnPageSize = GetPageSize();
        mbInitialized = true;
        Unlock();
    }
    if (core || size) AddCore(core, size, shouldFree, shouldTrim, fn, ctx);
    if (first) {
        // Runs after the core has been added and outside the lock taken above, so a callback finds
        // a heap that is already set up.
        NotifyInitCallbacks(true);
        mNotifyInitState = 1;
    }
    return true;
}

bool GeneralAllocator::Shutdown()
{
    // The callbacks run first, while the heap and its core blocks still exist.
    NotifyInitCallbacks(false);
    mNotifyInitState = 0;
    Lock();
    if (mbInitialized) {
        ClearFastBins();
        CoreBlock* cb = mHeadCoreBlock.mpNextCoreBlock;
        while (cb != &mHeadCoreBlock) {
            // The successor is read and the block unlinked before FreeCore, because the block may
            // no longer be readable afterwards.
            CoreBlock* next = cb->mpNextCoreBlock;
            cb->mpPrevCoreBlock->mpNextCoreBlock = next;
            next->mpPrevCoreBlock = cb->mpPrevCoreBlock;
            FreeCore(cb, true);
            cb = next;
        }
        mpTopChunk = mpInitialTopChunk;
        mpHighFence = nullptr;
        mbInitialized = false;
    }
    // The member is cleared while the mutex is still held, so the unlock has to go through this
    // local copy. A later Init then creates the mutex afresh.
    OSMutex* mutex = mpMutex;
    mpMutex = nullptr;
    if (mutex) OSUnlockMutex(mutex);
    return true;
}

void GeneralAllocator::SetMaxFastBinDataSize(size_t n)
{
    // The limit is kept as a chunk size and not as a data size. Requests above kMaxFastBinDataSize
    // are cut down to it, and 0 turns the fast bins off.
    const size_t limit = n ? GetChunkSizeFromDataSize(n < kMaxFastBinDataSize ? n : kMaxFastBinDataSize) : 0;
    // The word also carries the kFastChunksExist flag, which must survive a change of limit or
    // waiting fast chunks would be overlooked. Readers mask the flag off before comparing sizes.
    mnMaxFastBinChunkSize = limit | (mnMaxFastBinChunkSize & kFastChunksExist);
}

void GeneralAllocator::SetOption(int option, int value)
{
    const size_t uvalue = (size_t)value;
    switch (option) {
    case kOptionEnableThreadSafety:
        if (value) {
            if (!mpMutex) {
                OSInitMutex(&mpMutexData[0]);
                mpMutex = &mpMutexData[0];
            }
        } else if (mpMutex) {
            OSMutex* mutex = mpMutex;
            // Taking the mutex first waits for any thread still inside the heap before locking is
            // switched off.
            OSLockMutex(mutex);
            mpMutex = nullptr;
            OSUnlockMutex(mutex);
        }
        break;
    case kOptionEnableSystemAlloc: mbSystemAllocEnabled = value != 0; break;
    case kOptionNewCoreSize:
        // Sizes are rounded up to whole pages: 5000 becomes 8192 with 4096-byte pages. Passing 0
        // restores the default.
        mnNewCoreSize = uvalue ? RoundUp(uvalue > mnPageSize ? uvalue : mnPageSize, mnPageSize) : 0x800000;
        break;
    case kOptionCoreIncrementSize:
        if (uvalue) {
            mnCoreIncrementSize = RoundUp(uvalue > mnPageSize ? uvalue : mnPageSize, mnPageSize);
            // A growth step may not exceed the size of a new core. The check is made here alone,
            // so the order in which the two options are set matters.
            if (mnCoreIncrementSize > mnNewCoreSize) mnCoreIncrementSize = mnNewCoreSize;
        } else {
            mnCoreIncrementSize = 0x200000;
        }
        break;
    case kOptionMaxFastBinRequestSize:
        Lock();
        // Emptied before the limit changes, since chunks waiting in a bin above a lowered limit
        // would no longer be reached by a fast request.
        ClearFastBins();
        SetMaxFastBinDataSize(uvalue);
        Unlock();
        break;
    case kOptionTrimThreshold: mnTrimThreshold = uvalue; break;
    case kOptionTopPad: mnTopPad = uvalue; break;
    case kOptionMMapThreshold: mnMMapThreshold = uvalue; break;
    case kOptionMMapMaxAllowed: mnMMapMaxAllowed = uvalue; break;
    case kOptionMMapTopDown: mbMMapTopDown = value != 0; break;
    case kOptionMMapPageSize: mnMMapPageSize = uvalue; break;
    case kOptionTraceInternalMemory: mbTraceInternalMemory = value != 0; break;
    case kOptionMaxMallocFailureCount: mnMaxMallocFailureCount = uvalue; break;
    case kOptionEnableUnsortedBin: mbUnsortedBinEnabled = value != 0; break;
    default: break;  // 0, 2 and unknown ids have no effect
    }
}

void GeneralAllocator::SetMallocFailureFunction(MallocFailureFunction fn, void* ctx)
{
    mpMallocFailureFunction = fn;
    mpMallocFailureFunctionContext = ctx;
}

void GeneralAllocator::SetAssertionFailureFunction(AssertionFailureFunction, void*) {}

size_t GeneralAllocator::GetChunkSizeFromDataSize(size_t n)
{
    // Adds 4 bytes of overhead and rounds up to a multiple of 8: 100 bytes give 104, and 101 give
    // 112. The low three bits of a size are therefore free for flags.
    const size_t k = (n + 11) & ~(size_t)7;
    return k < kMinChunkSize ? kMinChunkSize : k;
}

// The bins widen as sizes grow, from 64-byte steps to 256 KiB steps, and everything larger shares
// bin 126. For example, 1024 >> 6 is 16 and gives bin 72, while 2112 fails the first test and 2112
// >> 9 = 4 gives bin 95. Indices rise with size, and the searches rely on that.
int GeneralAllocator::GetLargeBinIndexFromChunkSize(size_t s)
{
    if ((s >> 6) <= 32) return 56 + (int)(s >> 6);
    if ((s >> 9) <= 20) return 91 + (int)(s >> 9);
    if ((s >> 12) <= 10) return 110 + (int)(s >> 12);
    if ((s >> 15) <= 4) return 119 + (int)(s >> 15);
    if ((s >> 18) <= 2) return 124 + (int)(s >> 18);
    return 126;
}

int GeneralAllocator::GetBinIndexFromChunkSize(size_t s)
{
    // Small bins each hold a single chunk size, so any chunk found in one is an exact fit.
    return s < kLargeChunkSize ? (int)(s >> 3) : GetLargeBinIndexFromChunkSize(s);
}

// Puts the fence halfway through the top chunk, dividing low from high requests. It must be called
// whenever the top chunk moves or changes size. The mask removes flag bits shifted down with the
// size: a top of 0x1000 bytes puts the fence 0x800 past its start.
void GeneralAllocator::UpdateHighFence()
{
    if (mbHighFenceInternallyDisabled || mpTopChunk == mpInitialTopChunk)
        mpHighFence = nullptr;
    else
        mpHighFence = (char*)mpTopChunk + ((mpTopChunk->mnSize >> 1) & ~(size_t)3);
}

// A high request needs a chunk that ends at or beyond the fence, a low one a chunk that starts
// below it. A chunk lying across the fence serves both, and without a fence every chunk qualifies.
bool GeneralAllocator::ChunkQualifies(const Chunk* c, bool high) const
{
    if (!mpHighFence) return true;
    if (high) return (const char*)c + ChunkSize(c) >= mpHighFence;
    return (const char*)c < mpHighFence;
}

// Turns the free chunk c into an allocated one of k bytes. The remainder goes to the unsorted bin
// if it can stand as a chunk; otherwise the caller receives the whole chunk.
void GeneralAllocator::SplitChunkTail(Chunk* c, bool unlink, size_t size, size_t k)
{
    if (unlink) Unlink(c);
    if (size - k >= kMinChunkSize) {
        Chunk* rest = ChunkAt(c, k);
        // The remainder's predecessor is now allocated, hence kPrevInUse. The chunk behind it
        // keeps that bit clear, because its predecessor is still free, and just needs the new
        // prior size.
        rest->mnSize = (size - k) | kPrevInUse;
        ChunkAt(rest, size - k)->mnPriorSize = size - k;
        InsertAfter(GetBin(1), rest);
        // Remembered so that a run of small requests can keep cutting from the same chunk, which
        // places them side by side.
        if (k < kLargeChunkSize) mpLastRemainderChunk = rest;
        c->mnSize = k | (c->mnSize & kPrevInUse);
    } else {
        NextChunk(c)->mnSize |= kPrevInUse;
    }
}

void GeneralAllocator::PlaceUnsortedChunkInBin(Chunk* c, size_t size, bool fromUnsorted)
{
    if (fromUnsorted) Unlink(c);
    const int index = GetBinIndexFromChunkSize(size);
    Chunk* bin = GetBin(index);
    if (size < kLargeChunkSize) {
        InsertAfter(bin, c);
    } else {
        // Large bins are sorted largest first along the next links.
        Chunk* next = bin;
        // A chunk no larger than the smallest goes straight to the end. Otherwise the walk starts
        // at the largest and must stop inside the list: with 3064, 2800 and 2600 present, 2704
        // lands before 2600.
        if (bin->mpNextChunk != bin && size > ChunkSize(bin->mpPrevChunk)) {
            next = bin->mpNextChunk;
            while (ChunkSize(next) > size) next = next->mpNextChunk;
        }
        InsertAfter(next->mpPrevChunk, c);
    }
    // A set bit means the bin may hold chunks. Removal leaves it set, and MallocFromBins clears it
    // when it finds the bin empty.
    mBinBitmap[index >> 5] |= 1u << (index & 31);
}

// Expects a chunk that is in no bin, and returns the start of the merged chunk, which can lie
// before c. The result is in no bin either: the caller must make it the top chunk when absorbedTop
// is set, or else link it into a bin.
GeneralAllocator::Chunk* GeneralAllocator::MergeFreeNeighbours(Chunk* c, bool* absorbedTop)
{
    size_t size = ChunkSize(c);
    Chunk* next = ChunkAt(c, size);
    *absorbedTop = false;
    if (!PrevInUse(c)) {
        Chunk* prev = PrevChunk(c);
        // The top chunk belongs to no bin, so it must not be unlinked. It can precede c because
        // high requests are cut from its end.
        if (prev == mpTopChunk)
            *absorbedTop = true;
        else
            Unlink(prev);
        size += c->mnPriorSize;
        c = prev;
    }
    if (next == mpTopChunk) {
        *absorbedTop = true;
        size += ChunkSize(next);
    } else if (!ChunkInUse(next)) {
        Unlink(next);
        size += ChunkSize(next);
    } else {
        // With nothing to merge behind it, the next chunk has to learn that its predecessor is now
        // free, so that it can merge backwards when its own turn comes.
        next->mnSize &= ~kPrevInUse;
    }
    c->mnSize = size | kPrevInUse;
    ChunkAt(c, size)->mnPriorSize = size;
    return c;
}

// Pass freePrevTop when the old top remains a separate chunk, which then goes to the unsorted bin.
// Callers that have merged the old top into c pass false, since it no longer exists on its own.
void GeneralAllocator::SetNewTopChunk(Chunk* c, bool freePrevTop)
{
    if (freePrevTop && mpTopChunk != mpInitialTopChunk && mpTopChunk != c) InsertAfter(GetBin(1), mpTopChunk);
    mpTopChunk = c;
    if (c != mpInitialTopChunk) c->mpPrevChunk = c->mpNextChunk = c;
    UpdateHighFence();
}

// Merges each waiting fast chunk with its neighbours, so that small pieces can serve larger
// requests again.
void GeneralAllocator::ClearFastBins()
{
    if (mnMaxFastBinChunkSize == 0) {
        Init();
        return;
    }
    for (Chunk*& head : mpFastBinArray) {
        Chunk* c = head;
        head = nullptr;
        while (c) {
            // Read before the merge, because the chunk may be swallowed by its neighbour and have
            // its links rewritten.
            Chunk* following = c->mpNextChunk;
            // Without its fast-bin marking the chunk can be treated as an ordinary free one.
            c->mnSize &= ~kFastBinFlags;
            bool absorbedTop;
            c = MergeFreeNeighbours(c, &absorbedTop);
            if (absorbedTop)
                SetNewTopChunk(c, false);
            else
                InsertAfter(GetBin(1), c);
            c = following;
        }
    }
    mnMaxFastBinChunkSize &= ~kFastChunksExist;
}

// Cuts a chunk of k bytes from the top chunk: low requests from its start,
// high requests from its end. Returns none when the top is too small.
static GeneralAllocator::Chunk* CarveTop(GeneralAllocator::Chunk*& top, size_t k, bool high)
{
    const size_t topSize = ChunkSize(top);
    // The top must keep at least a minimum chunk after the cut, so it is never used up entirely.
    if (topSize < k + GeneralAllocator::kMinChunkSize) return nullptr;
    Chunk* c;
    if (!high) {
        c = top;
        top = ChunkAt(c, k);
        c->mnSize = k | kPrevInUse;
    } else {
        c = ChunkAt(top, topSize - k);
        // No kPrevInUse here: the chunk before it is the top, which is free. That is how a later
        // free of this chunk finds the top and joins it again.
        c->mnSize = k;
        Chunk* after = ChunkAt(c, k);
        after->mnPriorSize = k;
        after->mnSize |= kPrevInUse;
    }
    top->mnSize = (topSize - k) | kPrevInUse;
    top->mpPrevChunk = top->mpNextChunk = top;
    NextChunk(top)->mnPriorSize = topSize - k;
    return c;
}

// One pass over the bins and the top chunk for a request of chunk size k on
// one side of the fence (steps 1 to 4 of an allocation).
GeneralAllocator::Chunk* GeneralAllocator::MallocFromBins(size_t k, int flags)
{
    const bool high = (flags & kAllocationFlagHigh) != 0;
    // With this flag the first round tries the top chunk alone, and the bins are searched in a
    // second round if that fails.
    bool topFirst = (flags & kAllocationFlagUseTopChunk) != 0;
    const int searchBin = GetBinIndexFromChunkSize(k);
    for (;;) {
        if (!topFirst) {
            if (k <= (mnMaxFastBinChunkSize & ~kFastChunksExist) && !high) {
                // Fast bins are 8 bytes apart, starting at 16: a 24-byte chunk uses index 1. The
                // chunk's neighbour still counts it as in use, so no other header needs changing.
                Chunk*& head = mpFastBinArray[k / 8 - 2];
                if (Chunk* c = head) {
                    head = c->mpNextChunk;
                    c->mnSize &= ~kFastBinFlags;
                    return c;
                }
            }
            if (k < kLargeChunkSize) {
                Chunk* bin = GetBin(searchBin);
                // New chunks enter at the front, so taking the last one reuses the chunk that has
                // waited longest.
                Chunk* c = bin->mpPrevChunk;
                if (c != bin && ChunkQualifies(c, high)) {
                    NextChunk(c)->mnSize |= kPrevInUse;
                    Unlink(c);
                    return c;
                }
            } else if (mnMaxFastBinChunkSize & kFastChunksExist) {
                // A large request merges the fast chunks first, since together they may form a
                // chunk of the needed size.
                ClearFastBins();
            }
        }
        for (;;) {
            if (!topFirst) {
                // Empty the unsorted bin, serving an exact fit or the last remainder.
                Chunk* unsorted = GetBin(1);
                for (Chunk* c; (c = unsorted->mpPrevChunk) != unsorted;) {
                    const size_t size = ChunkSize(c);
                    // A small request may cut from the last remainder only while that is the sole
                    // unsorted chunk. Otherwise the chunks are sorted into their bins.
                    if (k < kLargeChunkSize && c->mpPrevChunk == unsorted && c == mpLastRemainderChunk &&
                        size > k + kMinChunkSize && ChunkQualifies(c, high)) {
                        SplitChunkTail(c, true, size, k);
                        return c;
                    }
                    Unlink(c);
                    if (size == k && ChunkQualifies(c, high)) {
                        NextChunk(c)->mnSize |= kPrevInUse;
                        return c;
                    }
                    PlaceUnsortedChunkInBin(c, size, false);
                }
                // Best fit within the request's own large bin, smallest first.
                if (k >= kLargeChunkSize) {
                    Chunk* bin = GetBin(searchBin);
                    // The list runs from smallest to largest in this direction, so the first chunk
                    // that fits is also the tightest fit.
                    for (Chunk* c = bin->mpPrevChunk; c != bin; c = c->mpPrevChunk) {
                        const size_t size = ChunkSize(c);
                        if (size >= k && ChunkQualifies(c, high)) {
                            SplitChunkTail(c, true, size, k);
                            return c;
                        }
                    }
                }
                // Bins above it, found through the bitmap.
                for (int i = searchBin + 1; i < kBinCount;) {
                    // Shifting drops the bins below i, so the lowest set bit is the distance to
                    // the next candidate: from i = 70, a set bit for bin 75 gives 5. An empty word
                    // jumps to the start of the next one, here 96.
                    const unsigned word = mBinBitmap[i >> 5] >> (i & 31);
                    if (!word) {
                        i = (i | 31) + 1;
                        continue;
                    }
                    i += __builtin_ctz(word);
                    Chunk* bin = GetBin(i);
                    if (bin->mpNextChunk == bin) {
                        mBinBitmap[i >> 5] &= ~(1u << (i & 31));
                    } else {
                        for (Chunk* c = bin->mpPrevChunk; c != bin; c = c->mpPrevChunk) {
                            // Chunks in a higher bin are all large enough, so just the side of the
                            // fence has to be checked.
                            if (ChunkQualifies(c, high)) {
                                SplitChunkTail(c, true, ChunkSize(c), k);
                                return c;
                            }
                        }
                    }
                    i++;
                }
            }
            if (mpTopChunk != mpInitialTopChunk) {
                if (Chunk* c = CarveTop(mpTopChunk, k, high)) {
                    UpdateHighFence();
                    return c;
                }
            }
            // Merging the fast chunks may produce a fit, so the search runs once more.
            // ClearFastBins removes the flag, so this cannot repeat endlessly.
            if (!topFirst && (mnMaxFastBinChunkSize & kFastChunksExist)) {
                ClearFastBins();
                continue;
            }
            break;
        }
        if (!topFirst) return nullptr;
        topFirst = false;
    }
}

GeneralAllocator::Chunk* GeneralAllocator::MallocInternal(size_t n, int flags)
{
    if (n >= kMaxRequest) return nullptr;
    size_t failures = 0;
    for (;;) {
        const size_t k = GetChunkSizeFromDataSize(n);
        if (Chunk* c = MallocFromBins(k, flags)) return c;
        // Before growing the heap, the request is tried on the other side of the fence. The
        // Retried flag limits this to one extra level, and growth and the failure function then
        // happen inside that call.
        if (!(flags & kAllocationFlagRetried) && !mbHighFenceInternallyDisabled) {
            const int other = (flags & kAllocationFlagHigh) ? flags & ~(kAllocationFlagHigh | kAllocationFlagEndFit)
                                                            : flags | kAllocationFlagHigh;
            return MallocInternal(n, other | kAllocationFlagRetried);
        }
        if (mbSystemAllocEnabled) {
            if (Chunk* c = ExtendCoreInternal(k)) return c;
        }
        if (!mpMallocFailureFunction || failures >= mnMaxMallocFailureCount) return nullptr;
        failures++;
        // The failure function may free memory from another thread: release
        // the mutex completely while it runs.
        OSMutex* mutex = mpMutex;
        s32 levels = 0;
        // A recursive mutex must be released once for each level held, and the same number is
        // taken again afterwards so that the callers' own unlocks still match.
        if (mutex && mutex->thread == OSGetCurrentThread()) {
            levels = mutex->count;
            for (s32 i = 0; i < levels; i++) OSUnlockMutex(mutex);
        }
        const bool retry = mpMallocFailureFunction(this, n, n + 64, mpMallocFailureFunctionContext);
        for (s32 i = 0; i < levels; i++) OSLockMutex(mutex);
        if (!retry) return nullptr;
    }
}

void* GeneralAllocator::MallocAlignedInternal(size_t n, size_t align, size_t offset, int flags)
{
    if (align <= 8 && offset == 0 && !(flags & kAllocationFlagAlwaysAlign)) {
        Chunk* c = MallocInternal(n, flags);
        return c ? ChunkToPtr(c) : nullptr;
    }
    if (align < 16) align = 16;
    if (align & (align - 1)) {
        // An alignment that is no power of two is raised to the next one, so 24 becomes 32. If the
        // shift overflows to 0, the test below rejects it.
        size_t pow2 = 16;
        while (pow2 < align && pow2) pow2 <<= 1;
        align = pow2;
    }
    if (!align || align >= kMaxRequest || offset >= kMaxRequest || n >= kMaxRequest) return nullptr;
    offset = (offset + 7) & ~(size_t)7;
    const size_t k = GetChunkSizeFromDataSize(n);
    // Asks for enough extra to move the block to its boundary and still leave a valid chunk in
    // front. The surplus is given back below.
    const size_t request = offset + k + align + kMinChunkSize;
    if (request >= kMaxRequest) return nullptr;
    Chunk* c = MallocInternal(request, flags);
    if (!c) return nullptr;

    char* block = (char*)ChunkToPtr(c);
    // The user block starts 8 bytes into its chunk. With a block at 0x1010, alignment 64 and no
    // offset, the boundary is 0x1040, the new chunk starts at 0x1038 and the lead is 48 bytes. A
    // lead too small to be a chunk moves on by one more alignment step.
    if ((uintptr_t)(block + offset) % align) {
        // Cut off the leading part so that block + offset lands on the boundary.
        char* aligned = (char*)RoundUp((uintptr_t)(block + offset), align) - offset - 8;
        if ((size_t)(aligned - (char*)c) < kMinChunkSize) aligned += align;
        const size_t lead = (size_t)(aligned - (char*)c);
        Chunk* ac = (Chunk*)aligned;
        const size_t rest = ChunkSize(c) - lead;
        // Both headers must be complete before the lead is freed, since FreeInternal finds the
        // following chunk from the lead's size and may change its flags.
        ac->mnSize = rest | kPrevInUse;
        NextChunk(ac)->mnSize |= kPrevInUse;
        ac->mnPriorSize = lead;
        c->mnSize = lead | (c->mnSize & (kPrevInUse | kMMapped | kFastBinFlags));
        FreeInternal(ChunkToPtr(c));
        c = ac;
    }

    const size_t size = ChunkSize(c);
    if (size > k + kMinChunkSize) {
        // Give the tail beyond k bytes back.
        Chunk* tail = ChunkAt(c, k);
        const size_t tailSize = size - k;
        tail->mnSize = tailSize | kPrevInUse;
        c->mnSize = k | (c->mnSize & ~kSizeMask);
        Chunk* next = ChunkAt(tail, tailSize);
        // The top chunk is tested first because it is in no bin. If a free chunk or the top
        // follows, the tail is joined to it directly, so it cannot end up in a fast bin beside
        // free space.
        if (next != mpTopChunk && ChunkInUse(next)) {
            FreeInternal(ChunkToPtr(tail));
        } else {
            size_t merged = tailSize + ChunkSize(next);
            const bool wasTop = next == mpTopChunk;
            if (!wasTop) Unlink(next);
            tail->mnSize = merged | kPrevInUse;
            ChunkAt(tail, merged)->mnPriorSize = merged;
            if (wasTop)
                SetNewTopChunk(tail, false);
            else
                InsertAfter(GetBin(1), tail);
        }
    }
    return ChunkToPtr(c);
}

void* GeneralAllocator::MallocAligned(size_t n, size_t align, size_t offset, int flags)
{
    Lock();
    void* p = MallocAlignedInternal(n, align, offset, flags);
    Unlock();
    return p;
}

void GeneralAllocator::FreeInternal(void* p)
{
    if (!p) return;
    Chunk* c = PtrToChunk(p);
    size_t size = ChunkSize(c);
    // Small chunks below the fence skip merging. The next chunk's kPrevInUse stays set, so
    // neighbours treat this one as in use until ClearFastBins or a new allocation takes it.
    if (size <= (mnMaxFastBinChunkSize & ~kFastChunksExist) && (!mpHighFence || (char*)c < mpHighFence)) {
        Chunk*& head = mpFastBinArray[size / 8 - 2];
        c->mpNextChunk = head;
        head = c;
        c->mnSize |= kFastBinFlags;
        mnMaxFastBinChunkSize |= kFastChunksExist;
        return;
    }
    if (c->mnSize & kMMapped) return;
    bool absorbedTop;
    c = MergeFreeNeighbours(c, &absorbedTop);
    size = ChunkSize(c);
    if (absorbedTop)
        SetNewTopChunk(c, false);
    else if (mbUnsortedBinEnabled)
        InsertAfter(GetBin(1), c);
    else
        PlaceUnsortedChunkInBin(c, size, false);
    // Core is given back when a large merged chunk reaches the end of its core block, marked by a
    // fence chunk. With the default threshold of 0x40000, a chunk of 0x30000 bytes is kept.
    if (size > 0xFFFF && IsFenceChunk(NextChunk(c)) && size >= mnTrimThreshold) TrimCore(mnTopPad);
}

void GeneralAllocator::Free(void* p)
{
    Lock();
    FreeInternal(p);
    Unlock();
}

size_t GeneralAllocator::GetBlockSize(const void* p, bool)
{
    if (!p) return 0;
    Lock();
    // This is the whole chunk including overhead, so a 100-byte request reports at least 104.
    const size_t size = ChunkSize(PtrToChunk(p));
    Unlock();
    return size;
}

size_t GeneralAllocator::GetUsableSize(const void* p)
{
    if (!p) return (size_t)-1;
    Lock();
    const Chunk* c = PtrToChunk(p);
    // Stays at the largest size_t for a free or fast-binned chunk, the same result as for null.
    size_t usable = (size_t)-1;
    if (c->mnSize & kMMapped)
        usable = ChunkSize(c) - 8;
    else if (ChunkInUse(c) && !IsFastBinned(c))
        usable = ChunkSize(c) - 4;
    Unlock();
    return usable;
}

// Returns a chunk size, overhead included, so a request of exactly this many bytes does not fit.
// Passing consolidate merges the fast chunks first, which changes the heap and can raise the
// result.
size_t GeneralAllocator::GetLargestFreeBlock(bool consolidate)
{
    if (!mbInitialized) return 0;
    Lock();
    if (consolidate) ClearFastBins();
    size_t largest = mpTopChunk != mpInitialTopChunk ? ChunkSize(mpTopChunk) : 0;
    // Higher bins hold larger chunks, so the search can stop at the first bin that is not empty.
    // The unsorted bin has no order and is walked in full below.
    for (int i = kBinCount - 1; i >= 2; i--) {
        const Chunk* bin = GetBin(i);
        if (bin->mpNextChunk != bin) {
            // Large bins keep their largest chunk first.
            const size_t size = ChunkSize(bin->mpNextChunk);
            if (size > largest) largest = size;
            break;
        }
    }
    const Chunk* unsorted = GetBin(1);
    for (const Chunk* c = unsorted->mpNextChunk; c != unsorted; c = c->mpNextChunk)
        if (ChunkSize(c) > largest) largest = ChunkSize(c);
    // Fast chunks matter only when nothing larger was found, and after a consolidation there are
    // none left.
    if (!consolidate && largest < (mnMaxFastBinChunkSize & ~kFastChunksExist)) {
        for (int i = kFastBinCount - 1; i >= 0; i--) {
            if (mpFastBinArray[i]) {
                if (ChunkSize(mpFastBinArray[i]) > largest) largest = ChunkSize(mpFastBinArray[i]);
                break;
            }
        }
    }
    Unlock();
    return largest;
}

}  // namespace Allocator
}  // namespace Qx
