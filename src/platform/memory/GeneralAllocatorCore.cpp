// General allocator: core blocks, growth from the runtime library and trimming.
#include <cstdlib>

#include "platform/memory/GeneralAllocator.h"
#include "platform/memory/GeneralAllocatorChunk.h"

namespace Qx {
namespace Allocator {

using namespace GAChunk;

// Turns raw memory into cores the heap can allocate from, and gives back those that are wholly
// free. Each core begins with its own CoreBlock, linked into a ring around mHeadCoreBlock,
// followed by one free chunk that is made the top chunk and by two fenceposts. ExtendCoreInternal
// gets memory through AddCoreInternal, which has AddCoreBlock lay it out, and then splits the
// wanted chunk off the new top. TrimCore works the other way and has a new top chosen when the old
// one leaves with its core.
bool GeneralAllocator::AddCoreBlock(void* core, size_t size, bool shouldFree, bool freeOnShutdown, bool shouldTrim,
                                    CoreFreeFunction fn, void* ctx)
{
    // Whole pages only; what remains past the last page is not used.
    size &= ~(mnPageSize - 1) & ~(size_t)15;
    CoreBlock* cb = (CoreBlock*)core;
    char* first = (char*)(((uintptr_t)core + sizeof(CoreBlock) + 7) & ~(uintptr_t)7);
    char* end = (char*)(((uintptr_t)core + size) & ~(uintptr_t)7);
    // A core too small for its header, one chunk and the fenceposts is refused.
    if (size < 64 || end - first < (ptrdiff_t)(kMinChunkSize + kCoreFenceSize)) return false;

    cb->mpCore = (Chunk*)first;
    cb->mnSize = size;
    cb->mnReservedSize = size;
    cb->mbMMappedMemory = false;
    cb->mbShouldFree = shouldFree;
    cb->mbShouldFreeOnShutdown = freeOnShutdown;
    cb->mbShouldTrim = shouldTrim;
    cb->mpCoreFreeFunction = fn;
    cb->mpCoreFreeFunctionContext = ctx;
    cb->mpNextCoreBlock = &mHeadCoreBlock;
    cb->mpPrevCoreBlock = mHeadCoreBlock.mpPrevCoreBlock;
    mHeadCoreBlock.mpPrevCoreBlock->mpNextCoreBlock = cb;
    mHeadCoreBlock.mpPrevCoreBlock = cb;

    // With 4096-byte pages, 65536 bytes at an 8-aligned address leave 65536 - 32 - 16 = 65488
    // bytes for the single chunk.
    const size_t chunkSize = (size_t)(end - kCoreFenceSize - first);
    Chunk* c = cb->mpCore;
    c->mnPriorSize = 0;
    c->mnSize = chunkSize | kPrevInUse;
    Chunk* fence1 = ChunkAt(c, chunkSize);
    fence1->mnPriorSize = chunkSize;
    // Bit 0 is clear because the chunk before is free. The second fencepost has it set, so the
    // first one reads as in use and is not taken for a free neighbour.
    fence1->mnSize = 8;
    Chunk* fence2 = ChunkAt(fence1, 8);
    fence2->mnPriorSize = 8;
    fence2->mnSize = 8 | kPrevInUse;

    // The fence only makes sense within one core.
    if (mHeadCoreBlock.mpNextCoreBlock != cb) {
        mbHighFenceInternallyDisabled = true;
        mpHighFence = nullptr;
    }
    SetNewTopChunk(c, true);
    return true;
}

// A null core with a nonzero size grows from the runtime library; null with zero adds nothing and
// returns false. A core refused for its size has not been written to and stays with the caller.
bool GeneralAllocator::AddCore(void* core, size_t size, bool shouldFree, bool shouldTrim, CoreFreeFunction fn,
                               void* ctx)
{
    Lock();
    bool added = false;
    if (core)
        added = AddCoreBlock(core, size, shouldFree, shouldFree, shouldTrim, fn, ctx);
    else if (size)
        added = AddCoreInternal(size);
    Unlock();
    return added;
}

bool GeneralAllocator::AddCoreInternal(size_t minSize)
{
    if (!mbSystemAllocEnabled || minSize >= kMaxRequest) return false;
    size_t size = RoundUp(minSize, mnPageSize);
    const size_t newCoreSize = RoundUp(mnNewCoreSize, mnPageSize);
    if (size < newCoreSize) size = newCoreSize;
    void* core = std::malloc(size);
    // Under memory pressure settle for less, a quarter at a time, but not below minSize: for 40000
    // bytes, 65536 drops to 49152 and then stops, as 36864 would be too small.
    while (!core && size * 3 / 4 >= minSize) {
        size = size * 3 / 4;
        core = std::malloc(size);
    }
    if (!core) return false;
    const bool firstCore = mHeadCoreBlock.mpNextCoreBlock == &mHeadCoreBlock;
    // The first core gets no mbShouldFree, which TrimCore requires, so it stays until shutdown.
    if (!AddCoreBlock(core, size, !firstCore, true, !firstCore, nullptr, nullptr)) {
        std::free(core);
        return false;
    }
    return true;
}

GeneralAllocator::Chunk* GeneralAllocator::ExtendCoreInternal(size_t k)
{
    // Room for the header, the chunk, a minimal top and the fenceposts.
    if (!AddCoreInternal(k + sizeof(CoreBlock) + 8 + kMinChunkSize + kCoreFenceSize)) return nullptr;
    Chunk* top = mpTopChunk;
    const size_t topSize = ChunkSize(top);
    // A core shrunk by the retry loop is also rounded down to whole pages, so the room asked for
    // is checked again. On failure the new core stays in the heap.
    if (topSize < k + kMinChunkSize) return nullptr;
    Chunk* rest = ChunkAt(top, k);
    // The bit set in rest's size is what marks the returned chunk as in use; rest remains free, so
    // its size is repeated in the fencepost after it.
    top->mnSize = k | kPrevInUse;
    rest->mnSize = (topSize - k) | kPrevInUse;
    NextChunk(rest)->mnPriorSize = topSize - k;
    SetNewTopChunk(rest, false);
    return top;
}

bool GeneralAllocator::FreeCore(CoreBlock* cb, bool inShutdown)
{
    if (!cb->mbShouldFree && !(inShutdown && cb->mbShouldFreeOnShutdown)) return false;
    if (cb->mpCoreFreeFunction)
        cb->mpCoreFreeFunction(this, cb, cb->mnSize, cb->mpCoreFreeFunctionContext);
    else
        std::free(cb);
    return true;
}

void GeneralAllocator::FindAndSetNewTopChunk()
{
    Chunk* best = nullptr;
    for (CoreBlock* cb = mHeadCoreBlock.mpNextCoreBlock; cb != &mHeadCoreBlock; cb = cb->mpNextCoreBlock) {
        Chunk* fence = CoreFence(cb);
        for (Chunk* c = cb->mpCore; c < fence && !IsFenceChunk(c); c = NextChunk(c)) {
            if (ChunkInUse(c) || IsFastBinned(c)) continue;
            if (!best || ChunkSize(c) > ChunkSize(best)) best = c;
            // A chunk above 8192 bytes, or one that ends at the fencepost, is taken at once, even
            // if a larger one was seen before; otherwise the largest wins.
            if (ChunkSize(c) > 8192 || NextChunk(c) == fence) {
                best = c;
                goto found;
            }
        }
    }
found:
    if (best) {
        Unlink(best);
        SetNewTopChunk(best, false);
    } else {
        SetNewTopChunk(mpInitialTopChunk, false);
    }
}

size_t GeneralAllocator::TrimCore(size_t)
{
    Lock();
    size_t released = 0;
    CoreBlock* cb = mHeadCoreBlock.mpNextCoreBlock;
    while (cb != &mHeadCoreBlock) {
        // Read before the core is released, since the CoreBlock lies inside that memory.
        CoreBlock* next = cb->mpNextCoreBlock;
        Chunk* c = cb->mpCore;
        // A core whose whole space is one free chunk can go back.
        if (cb->mbShouldFree && NextChunk(c) == CoreFence(cb) && !ChunkInUse(c) && !IsFastBinned(c)) {
            const bool wasTop = c == mpTopChunk;
            if (!wasTop) Unlink(c);
            cb->mpPrevCoreBlock->mpNextCoreBlock = next;
            next->mpPrevCoreBlock = cb->mpPrevCoreBlock;
            const size_t size = cb->mnSize;
            if (FreeCore(cb, false)) released += size;
            if (wasTop) {
                // The old top went with its core, so the pointer is reset before the search can
                // use it.
                mpTopChunk = mpInitialTopChunk;
                FindAndSetNewTopChunk();
            }
        }
        cb = next;
    }
    Unlock();
    return released;
}

}  // namespace Allocator
}  // namespace Qx
