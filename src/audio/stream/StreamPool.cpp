// Stream pools.
#include "audio/stream/StreamPool.h"

#include <cstddef>
#include <new>

#include "audio/core/System.h"

namespace qv { namespace audio { namespace core {

namespace {
// Keeps a pool, its stream descriptors and their read buffers in one memory block and lends the
// streams out under the system lock. AcquireStream tries sharing, then a free stream, then a
// weaker holder's, and ReleaseStream frees a stream when its last reference goes. Release only
// marks the pool and queues a command; its handler notifies the holders and starts a timer, which
// tears the pool down once the streams are idle. Any set flag stops further lending.
constexpr uintptr_t PoolRoundUp(uintptr_t v, uintptr_t a) { return (v + a - 1) / a * a; }
constexpr uint32_t kStreamRequestsReserved = 3;

// Steps back from the embedded list node to its pool, so the node must be the mListNode of a
// StreamPool.
StreamPool* PoolOfNode(ListDNode* node)
{
    return reinterpret_cast<StreamPool*>(reinterpret_cast<char*>(node) - offsetof(StreamPool, mListNode));
}

struct PoolBlockLayout {
    uintptr_t descs, buffers, size;
};
// Places the descriptors after the pool and the buffers after the descriptors. Descriptors ending
// at byte 100 would put the first buffer at 112, the next multiple of 16; later buffers follow at
// steps of bufferBytes.
PoolBlockLayout LayOutPoolBlock(uint32_t numStreams, uint32_t bufferBytes)
{
    PoolBlockLayout l;
    l.descs = PoolRoundUp(sizeof(StreamPool), 8);
    l.buffers = PoolRoundUp(l.descs + numStreams * sizeof(StreamDesc), 16);
    l.size = l.buffers + uintptr_t(numStreams) * bufferBytes;
    return l;
}
}  // namespace

StreamPool* StreamPool::CreateInstance(uint32_t guid, uint32_t numStreams, uint32_t bufferBytes,
                                       uint32_t extraRequests, System* system,
                                       Qx::Allocator::ICoreAllocator* allocator, int streamArgument)
{
    // The count is kept in a uint8_t, where 256 would become 0.
    if (numStreams > 255) return nullptr;
    system->Lock();
    const PoolBlockLayout layout = LayOutPoolBlock(numStreams, bufferBytes);
    uint8_t* block = static_cast<uint8_t*>(
        system->New2Alloc(nullptr, static_cast<uint32_t>(layout.size), 16, allocator, 1));
    if (!block) {
        system->Unlock();
        return nullptr;
    }
    StreamPool* pool = new (block) StreamPool();
    pool->mpSystem = system;
    pool->mpAllocator = allocator;
    pool->mpStreamDesc = reinterpret_cast<StreamDesc*>(block + layout.descs);
    pool->mGuid = guid;
    pool->mNumStreams = static_cast<uint8_t>(numStreams);
    pool->mFlags = 0;
    bool built = true;
    for (uint32_t i = 0; i < numStreams; ++i) {
        StreamDesc* s = new (&pool->mpStreamDesc[i]) StreamDesc();
        s->pQvCoreStream = qv::core::filesys::Stream::Create(
            static_cast<int>(extraRequests + kStreamRequestsReserved), block + layout.buffers + i * bufferBytes,
            static_cast<int>(bufferBytes), streamArgument, nullptr, nullptr, 0);
        // The loop goes on after a failure so that every descriptor is constructed; DestroyStreams
        // walks them all and relies on a null pointer where no stream was made.
        built = built && s->pQvCoreStream;
    }
    if (!built) {
        // A pool with a missing stream would lend it as a null stream.
        pool->DestroyStreams();
        system->Delete(pool, allocator);
        system->Unlock();
        return nullptr;
    }
    // Listed last, so GetInstance cannot find a pool that is still being built.
    sInstanceList.Push(&pool->mListNode);
    system->Unlock();
    return pool;
}

// A pool waiting for its release to finish is still found here, but AcquireStream then returns
// null.
StreamPool* StreamPool::GetInstance(uint32_t guid)
{
    for (ListDNode* n = sInstanceList.phead; n; n = n->pnext)
        if (PoolOfNode(n)->mGuid == guid) return PoolOfNode(n);
    return nullptr;
}

void StreamPool::AllocateStream(StreamDesc* s, float priority, StreamLostCallback callback, void* context)
{
    s->allocated = 1;
    // Counts up rather than setting 1: if a holder that lost the stream has not released it yet,
    // its later release takes the count from 2 to 1 and leaves the new holder's stream running.
    ++s->refCount;
    s->priority = priority;
    s->pStreamLostCallback = callback;
    s->pStreamLostContext = context;
    s->timeStamp = mpSystem->mSystemTime;
}

StreamDesc* StreamPool::AcquireStream(float priority, StreamLostCallback callback, void* context)
{
    mpSystem->Lock();
    StreamDesc* found = nullptr;
    if (mFlags == 0) {
        for (uint32_t i = 0; i < mNumStreams && !found; ++i) {
            StreamDesc* s = &mpStreamDesc[i];
            // A null context never shares. A sharer adds a reference only; the priority and
            // callback of the first request stay.
            if (s->allocated && context && s->pStreamLostContext == context) {
                ++s->refCount;
                found = s;
            }
        }
        for (uint32_t i = 0; i < mNumStreams && !found; ++i)
            if (!mpStreamDesc[i].allocated) {
                found = &mpStreamDesc[i];
                AllocateStream(found, priority, callback, context);
            }
        if (!found) {
            StreamDesc* weakest = nullptr;
            for (uint32_t i = 0; i < mNumStreams; ++i) {
                StreamDesc* s = &mpStreamDesc[i];
                // Equal priority is not enough to take a stream. A request at 50 against holders
                // at 50, 20 and 20 takes the 20 that was allocated earlier.
                if (s->priority >= priority) continue;
                if (!weakest || s->priority < weakest->priority ||
                    (s->priority == weakest->priority && s->timeStamp < weakest->timeStamp))
                    weakest = s;
            }
            if (weakest && weakest->priority < kUnstealablePriority) {
                // Must run before AllocateStream overwrites the old holder's callback and context.
                // If the holder releases the stream in here, the count falls to 0 and
                // AllocateStream raises it to 1 again.
                if (weakest->pStreamLostCallback) weakest->pStreamLostCallback(weakest->pStreamLostContext);
                found = weakest;
                AllocateStream(found, priority, callback, context);
            }
        }
    }
    mpSystem->Unlock();
    return found;
}

void StreamPool::ReleaseStream(StreamDesc* handle)
{
    mpSystem->Lock();
    if (--handle->refCount == 0) {
        handle->pQvCoreStream->Kill();
        // The old context stays in the record, so code that reads it has to test allocated first.
        handle->allocated = 0;
    }
    mpSystem->Unlock();
}

void StreamPool::Release()
{
    mpSystem->Lock();
    // Set at once rather than in the handler, so no stream is lent while the command waits.
    mFlags |= FLAG_RELEASE_REQUESTED;
    auto* c = static_cast<Command*>(mpSystem->GetCommandSlot(System::kCommandSizeStreamPoolRelease));
    c->handler = &ReleaseHandler;
    c->pObject = this;
    mpSystem->Unlock();
}

uint32_t StreamPool::ReleaseHandler(Command* command)
{
    auto* pool = static_cast<StreamPool*>(command->pObject);
    // A second release command must not add another timer or system reference.
    if (!(pool->mFlags & FLAG_RELEASE_TIMER)) {
        for (uint32_t i = 0; i < pool->mNumStreams; ++i) {
            StreamDesc* s = &pool->mpStreamDesc[i];
            // Holders at or above kUnstealablePriority are told as well.
            if (s->allocated && s->pStreamLostCallback) s->pStreamLostCallback(s->pStreamLostContext);
        }
        pool->mpSystem->mTimerManager.AddTimer(&pool->mTimerHandle, &QvacTimerClient, pool, "StreamPool Release",
                                               TIMERSTAGE_BEFOREMIXER, TIMERVISIBILITY_HIDDEN);
        // Balanced by the DecRef in QvacTimerClient.
        pool->mpSystem->AddRef();
        pool->mFlags |= FLAG_RELEASE_TIMER;
    }
    return System::kCommandSizeStreamPoolRelease;
}

bool StreamPool::AllIdle() const
{
    for (uint32_t i = 0; i < mNumStreams; ++i)
        if (mpStreamDesc[i].pQvCoreStream->GetState() != 0) return false;
    return true;
}

void StreamPool::DestroyStreams()
{
    for (uint32_t i = 0; i < mNumStreams; ++i)
        if (mpStreamDesc[i].pQvCoreStream) {
            mpStreamDesc[i].pQvCoreStream->Destroy();
            mpStreamDesc[i].pQvCoreStream = nullptr;
        }
}

void StreamPool::QvacTimerClient(void* context, float)
{
    auto* pool = static_cast<StreamPool*>(context);
    // The read buffers lie inside the pool's block, so it cannot be freed while a stream is busy;
    // the check is repeated on the next timer call.
    if (!pool->AllIdle()) return;
    System* system = pool->mpSystem;
    if (pool->mFlags & FLAG_RELEASE_REQUESTED) {
        pool->DestroyStreams();
        // The list node and timer handle are members of the pool, so both are unlinked before its
        // memory goes.
        sInstanceList.Remove(&pool->mListNode);
        system->RemoveTimer(&pool->mTimerHandle);
        system->DecRef();
        system->Delete(pool, pool->mpAllocator);
    } else if (pool->mFlags & FLAG_CLOSE_WHEN_IDLE) {
        for (uint32_t i = 0; i < pool->mNumStreams; ++i) pool->mpStreamDesc[i].pQvCoreStream->CloseFileHandle();
        // With the flags cleared, AcquireStream lends streams again.
        pool->mFlags = 0;
        system->DecRef();
        system->RemoveTimer(&pool->mTimerHandle);
    }
}

}}}  // namespace qv::audio::core
