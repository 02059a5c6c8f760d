// One deferred-event queue: a linear bump buffer of events run first in, first out.
#pragma once

#include "events/EventSys.h"

namespace EventSys {
namespace Internal {

class Queue {
public:
    Queue(unsigned int size, const char* name, int id);

    // Drops the pending events without running them.
    void Reset();
    // Reserves room for one event at the creation point.
    void* New(unsigned long size);
    // Copies data behind `event`, which must be the last thing in the queue.
    void* EmbedField(Event* event, const void* data, unsigned long size);
    // Runs at most one event (of the dependant first); 1 when one ran.
    int Pop();
    bool IsRunning() const { return mCurrentEvent != nullptr; }

    unsigned char* mMemoryBuffer;
    unsigned char* mCreationPoint;
    unsigned char* mDeletionPoint;
    unsigned int mEventBufferSize;
    const char* mName;
    Event* mCurrentEvent;
    Queue* mDependant;
    int mQueueID;

private:
    unsigned char* Start() const;
    unsigned char* End() const { return mMemoryBuffer + mEventBufferSize; }
    bool HasRoom(unsigned int rounded) const;
    [[noreturn]] void Overflow() const;
};

extern bool Inited;
extern IAllocator* Allocator;
extern Queue* Queues[NUM_QUEUES];

}  // namespace Internal
}  // namespace EventSys
