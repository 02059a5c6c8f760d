// General allocator: heap validation (error counts) and address checks.
#include "platform/memory/GeneralAllocator.h"
#include "platform/memory/GeneralAllocatorChunk.h"

namespace Qx {
namespace Allocator {

using namespace GAChunk;

// Checks the heap's bookkeeping without changing it and tells which block an address belongs to.
// The Check methods return error counts and build on each other: CheckChunk tests bounds and the
// link to a free predecessor, and the free, used and top checks add what their state demands.
// CheckState applies them to bins and, at the full level, to each core from first chunk to
// fencepost. The public Validate methods take the lock, turn counts into a bool or find a block's
// start, and rely on FindCoreBlockForAddress to reject foreign addresses.
static constexpr size_t kMaxListWalk = 2000000;

GeneralAllocator::CoreBlock* GeneralAllocator::FindCoreBlockForAddress(const void* p) const
{
    for (CoreBlock* cb = mHeadCoreBlock.mpNextCoreBlock; cb != &mHeadCoreBlock; cb = cb->mpNextCoreBlock)
        if ((const char*)p >= (const char*)cb && (const char*)p < (const char*)cb + cb->mnSize) return cb;
    return nullptr;
}

int GeneralAllocator::CheckChunk(const Chunk* c)
{
    // At a nesting depth of two the chunk is not examined and counts as having no errors.
    if (mnCheckChunkReentrancyCount >= 2) return 0;
    mnCheckChunkReentrancyCount++;
    int errors = 0;
    const CoreBlock* cb = FindCoreBlockForAddress(c);
    const size_t size = ChunkSize(c);
    if (!cb) {
        errors++;
    } else {
        const char* lo = (const char*)cb->mpCore;
        const char* fence = (const char*)CoreFence(cb);
        if ((const char*)c < lo || (uintptr_t)c & 7) errors++;
        // The last chunk may end exactly at the fencepost, but not beyond it.
        if (size < kMinChunkSize || (const char*)c + size > fence) errors++;
        // mnPriorSize has meaning only while the previous chunk is free. Its bounds are tested
        // before its size is read, so a damaged value does not lead outside the core.
        if (!PrevInUse(c)) {
            const Chunk* prev = PrevChunk(c);
            if ((const char*)prev < lo || (const char*)prev >= (const char*)c || ChunkSize(prev) != c->mnPriorSize)
                errors++;
        }
    }
    mnCheckChunkReentrancyCount--;
    return errors;
}

int GeneralAllocator::CheckTopChunk(const Chunk* c)
{
    int errors = 0;
    // The top chunk is in no bin and is linked to itself.
    if (c->mpPrevChunk != c || c->mpNextChunk != c) errors++;
    if (ChunkSize(c) < kMinChunkSize || !PrevInUse(c) || (c->mnSize & kFastBinFlags)) errors++;
    if (errors == 0) {
        errors += CheckChunk(c);
        if (errors == 0) {
            const Chunk* next = NextChunk(c);
            // Although it is in no bin, the top counts as free: its successor repeats its size and
            // has bit 0 clear.
            if (next->mnPriorSize != ChunkSize(c) || PrevInUse(next)) errors++;
        }
    }
    return errors;
}

int GeneralAllocator::CheckFreeChunk(const Chunk* c)
{
    if (c == mpTopChunk) return CheckTopChunk(c);
    int errors = CheckChunk(c);
    // The tests below find the neighbour through the chunk's size, so they run only when that size
    // has passed.
    if (errors) return errors;
    const size_t size = ChunkSize(c);
    const Chunk* next = NextChunk(c);
    if (PrevInUse(next) || IsFastBinned(c) || (c->mnSize & kMMapped)) errors++;
    if (!PrevInUse(c)) errors++;  // two free chunks never touch
    if (next->mnPriorSize != size) errors++;
    // A free chunk next to the top or to another free chunk should have been merged. A fencepost
    // is accepted without looking at what follows it.
    if (next == mpTopChunk || (!IsFenceChunk(next) && !ChunkInUse(next))) errors++;
    if (c->mpNextChunk->mpPrevChunk != c || c->mpPrevChunk->mpNextChunk != c) errors++;
    return errors;
}

int GeneralAllocator::CheckUsedChunk(const Chunk* c)
{
    int errors = CheckChunk(c);
    if (errors) return errors;
    // A chunk's in-use bit is kept in the chunk after it, not in its own header.
    if (!ChunkInUse(c)) errors++;
    if (!PrevInUse(c) && mnCheckChunkReentrancyCount < 2) {
        mnCheckChunkReentrancyCount++;
        errors += CheckFreeChunk(PrevChunk(c));
        mnCheckChunkReentrancyCount--;
    }
    return errors;
}

int GeneralAllocator::CheckState(HeapValidationLevel level)
{
    // While the initial placeholder is the top, no level tests anything and the heap passes.
    if (mpTopChunk == mpInitialTopChunk) return 0;
    int errors = 0;
    const size_t fastLimit = mnMaxFastBinChunkSize & ~kFastChunksExist;
    // For 80 bytes this is (80 + 11) rounded down to 88, which is also the size of the last fast
    // bin, 16 + 8 * 9.
    const size_t maxFastLimit = GetChunkSizeFromDataSize(kMaxFastBinDataSize);

    if (level >= kHeapValidationLevelBasic) {
        if (fastLimit > maxFastLimit) errors++;
        errors += CheckTopChunk(mpTopChunk);
        // Read as an int, a total that was reduced below zero shows up as negative.
        if (mnMMapCount > mnMMapMaxAllowed || (int)mnMMapMallocTotal < 0) errors++;
    }

    if (level >= kHeapValidationLevelDetail) {
        for (int i = 0; i < kFastBinCount; i++) {
            size_t walked = 0;
            // The cap ends the walk of a list that loops back on itself; reaching it adds no
            // error.
            for (const Chunk* c = mpFastBinArray[i]; c && walked < kMaxListWalk; c = c->mpNextChunk, walked++) {
                if (!FindCoreBlockForAddress(c) || ChunkSize(c) != kMinChunkSize + 8 * (size_t)i ||
                    (c->mnSize & kFastBinFlags) != kFastBinFlags || ChunkSize(c) > fastLimit) {
                    errors++;
                    break;
                }
            }
        }
        for (int i = 1; i < kBinCount; i++) {
            const Chunk* bin = GetBin(i);
            const bool marked = (mBinBitmap[i >> 5] >> (i & 31)) & 1;
            // Bin 37 is bit 5 of word 1. A set bit over an empty bin is accepted, but a filled bin
            // without its bit is an error. Bin 1 is exempt from this and from the size and order
            // tests below.
            if (bin->mpNextChunk != bin && i >= 2 && !marked) errors++;
            size_t walked = 0;
            for (const Chunk* c = bin->mpNextChunk; c != bin && walked < kMaxListWalk; c = c->mpNextChunk, walked++) {
                if (c->mpNextChunk->mpPrevChunk != c || c->mpPrevChunk->mpNextChunk != c) {
                    errors++;
                    break;
                }
                const int e = CheckFreeChunk(c);
                errors += e;
                if (e) break;
                if (i >= 2) {
                    if (GetBinIndexFromChunkSize(ChunkSize(c)) != i) errors++;
                    // Sizes must not grow from the head onward, so the largest chunk comes first.
                    if (c->mpPrevChunk != bin && ChunkSize(c) > ChunkSize(c->mpPrevChunk)) errors++;
                }
                // The chunks that follow a free chunk are in use, up to a free one or a fence.
                for (const Chunk* q = NextChunk(c); q != mpTopChunk && !IsFenceChunk(q) && ChunkInUse(q);
                     q = NextChunk(q)) {
                    // Fast-binned chunks still carry the in-use mark; the fast bin loop above has
                    // tested them.
                    if (IsFastBinned(q)) continue;
                    const int eq = CheckUsedChunk(q);
                    errors += eq;
                    if (eq) break;
                }
            }
        }
        if (mnTopPad >= 100000) errors++;
        if (!mpInitialTopChunk) errors++;
        // Zero needs its own test, because the power-of-two test would let it pass.
        if (!mnPageSize || (mnPageSize & (mnPageSize - 1))) errors++;
    }

    // This walk steps from chunk to chunk by their sizes, so it starts only if nothing failed so
    // far and stops at the first error.
    if (level >= kHeapValidationLevelFull && errors == 0) {
        for (CoreBlock* cb = mHeadCoreBlock.mpNextCoreBlock; cb != &mHeadCoreBlock; cb = cb->mpNextCoreBlock) {
            const Chunk* fence = CoreFence(cb);
            const Chunk* c = cb->mpCore;
            while (c != fence) {
                int e;
                // The range is tested before the size is read. Refusing sizes below 16 also keeps
                // a zero size from holding the walk in place.
                if (c < cb->mpCore || c > fence || ChunkSize(c) < kMinChunkSize)
                    e = 1;
                else if (c == mpTopChunk)
                    e = CheckTopChunk(c);
                else if (IsFastBinned(c))
                    e = CheckChunk(c) + (ChunkInUse(c) ? 0 : 1);
                else if (ChunkInUse(c))
                    e = CheckUsedChunk(c);
                else
                    e = CheckFreeChunk(c);
                if (e) return errors + e;
                c = NextChunk(c);
            }
            // The first fencepost may have bit 0 set or clear, depending on the last chunk; the
            // second must be exactly 9.
            if ((fence->mnSize & ~kPrevInUse) != 8 || ChunkAt(fence, 8)->mnSize != (8 | kPrevInUse)) return errors + 1;
        }
    }
    return errors;
}

bool GeneralAllocator::ValidateHeap(HeapValidationLevel level)
{
    Lock();
    int errors = 0;
    // A call made while a validation is running does no checks and returns true.
    if (!mbHeapValidationActive) {
        mbHeapValidationActive = true;
        errors = CheckState(level);
        mbHeapValidationActive = false;
    }
    Unlock();
    return errors == 0;
}

bool GeneralAllocator::ValidateChunk(const void* p, HeapValidationLevel)
{
    Lock();
    const Chunk* c = (const Chunk*)p;
    int errors;
    if (!FindCoreBlockForAddress(c))
        errors = 1;
    else if (c == mpTopChunk)
        errors = CheckTopChunk(c);
    else if (IsFastBinned(c) || ChunkInUse(c))
        errors = CheckUsedChunk(c);
    else
        errors = CheckFreeChunk(c);
    Unlock();
    return errors == 0;
}

// For a chunk at 0x1000 of size 0x20, the block starts at 0x1008. Address 0x1010 gives 0x1008 as
// allocated but null as specific, and 0x1004, in the chunk's header, gives null for both. The
// owned kind returns the address itself, even within a CoreBlock.
const void* GeneralAllocator::ValidateAddress(const void* p, int kind)
{
    Lock();
    const void* result = nullptr;
    if (const CoreBlock* cb = FindCoreBlockForAddress(p)) {
        if (kind == kAddressTypeOwned) {
            result = p;
        } else {
            const Chunk* fence = CoreFence(cb);
            for (const Chunk* c = cb->mpCore; c < fence && !IsFenceChunk(c); c = NextChunk(c)) {
                // Chunks are visited in address order, so an address below the current one lies in
                // the CoreBlock area before the first chunk.
                if ((const char*)p < (const char*)c) break;
                if ((const char*)p >= (const char*)c + ChunkSize(c)) continue;
                if (c != mpTopChunk && ChunkInUse(c) && !IsFastBinned(c)) {
                    const void* start = ChunkToPtr(c);
                    if (kind == kAddressTypeSpecific ? p == start : p >= start) result = start;
                }
                break;
            }
        }
    }
    Unlock();
    return result;
}

}  // namespace Allocator
}  // namespace Qx
