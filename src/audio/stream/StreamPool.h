// A fixed set of disc streams with their read buffers, lent to players by
// priority: a player shares the stream it holds, takes a free one or takes
// one from a less important player, who is told it lost its stream. Pools
// are found by a four-character GUID.
#pragma once

#include <cstdint>

#include "audio/core/List.h"
#include "audio/core/Timer.h"
#include "audio/stream/FileSysStream.h"
#include "core/qx/QxAllocator.h"

namespace qv { namespace audio { namespace core {

class System;
struct Command;

typedef void (*StreamLostCallback)(void* context);

struct StreamDesc {
    double timeStamp;  // system time at allocation
    float priority;
    StreamLostCallback pStreamLostCallback;
    void* pStreamLostContext;  // also the sharing key
    qv::core::filesys::Stream* pQvCoreStream;
    int16_t refCount;
    uint8_t allocated;
};

class StreamPool {
public:
    enum Flags : uint8_t {
        FLAG_CLOSE_WHEN_IDLE = 1,
        FLAG_RELEASE_REQUESTED = 2,
        FLAG_RELEASE_TIMER = 4,
    };
    // Streams held at this priority or above are never taken.
    static constexpr float kUnstealablePriority = 100.0f;

    // Null when memory runs out or a stream cannot be built in its buffer.
    static StreamPool* CreateInstance(uint32_t guid, uint32_t numStreams, uint32_t bufferBytes, uint32_t extraRequests,
                                      System* system, Qx::Allocator::ICoreAllocator* allocator, int streamArgument);
    static StreamPool* GetInstance(uint32_t guid);
    // The stream handle, or null when none is free and none is weaker.
    StreamDesc* AcquireStream(float priority, StreamLostCallback callback, void* context);
    void ReleaseStream(StreamDesc* handle);
    // Destruction completes on the audio thread once every stream is idle.
    void Release();
    static void QvacTimerClient(void* pool, float seconds);

    static inline ListDStack sInstanceList;

    System* mpSystem;
    StreamDesc* mpStreamDesc;
    Qx::Allocator::ICoreAllocator* mpAllocator;
    ListDNode mListNode;
    TimerHandle mTimerHandle;
    uint32_t mGuid;
    uint8_t mNumStreams;
    uint8_t mFlags;

private:
    static uint32_t ReleaseHandler(Command* command);
    void AllocateStream(StreamDesc* s, float priority, StreamLostCallback callback, void* context);
    bool AllIdle() const;
    void DestroyStreams();
};

}}}  // namespace qv::audio::core
