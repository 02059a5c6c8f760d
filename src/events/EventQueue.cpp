// The event queue: placing events at the creation point, embedding their
// variable-length fields and running them from the deletion point.
#include "events/EventQueue.h"

#include <cstdint>
#include <cstring>
#include "core/Korb.hpp"

namespace EventSys {
namespace Internal {

Queue::Queue(unsigned int size, const char* name, int id)
    : mMemoryBuffer(nullptr), mCreationPoint(nullptr), mDeletionPoint(nullptr), mEventBufferSize(size),
      mName(name), mCurrentEvent(nullptr), mDependant(nullptr), mQueueID(id)
{
    mMemoryBuffer = static_cast<unsigned char*>(Allocator->Alloc(size, name));
    bAssert(mMemoryBuffer != 0);
    Reset();
}

unsigned char* Queue::Start() const
{
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(mMemoryBuffer);
    return mMemoryBuffer + (((base + 15) & ~std::uintptr_t(15)) - base);
}

void Queue::Reset()
{
    bAssertMsg(mCurrentEvent == nullptr, "Event Queue attempting to reset from inside an event");
    mCreationPoint = Start();
    mDeletionPoint = mCreationPoint;
}

// An event may not end exactly at the buffer end: the last 16 bytes stay unused.
bool Queue::HasRoom(unsigned int rounded) const
{
    return rounded < static_cast<unsigned int>(End() - mCreationPoint);
}

void Queue::Overflow() const
{
    // List what is pending before stopping.
    const unsigned char* at = mDeletionPoint;
    while (at < mCreationPoint) {
        const unsigned char* next = static_cast<const unsigned char*>(reinterpret_cast<const Event*>(at)->Print());
        if (next <= at)
            break;
        at = next;
    }
    bAssertFailMsg("Too many events created, increase gEventBufferSize", KORB_FILE, __LINE__);
}

void* Queue::New(unsigned long size)
{
    const unsigned int rounded = EventRoundSize(size);
    if (!HasRoom(rounded))
        Overflow();
    unsigned char* at = mCreationPoint;
    mCreationPoint += rounded;
    bAssertMsg((reinterpret_cast<std::uintptr_t>(mCreationPoint) & 15) == 0, "Alignment error while creating an event");
    return at;
}

void* Queue::EmbedField(Event* event, const void* data, unsigned long size)
{
    const unsigned int rounded = EventRoundSize(size);
    if (!HasRoom(rounded))
        Overflow();
    bAssertMsg(reinterpret_cast<unsigned char*>(event) + event->fEventSize == mCreationPoint,
               "A field can only be embedded during an event's constructor");
    unsigned char* at = mCreationPoint;
    std::memcpy(at, data, size);
    event->fEventSize += rounded;
    mCreationPoint += rounded;
    bAssertMsg((reinterpret_cast<std::uintptr_t>(mCreationPoint) & 15) == 0,
               "Alignment error while embedding an event field");
    return at;
}

int Queue::Pop()
{
    bAssertMsg(mMemoryBuffer != nullptr, "Event Queue not Initialized, can't Pop an event");
    bAssertMsg(mCurrentEvent == nullptr, "Event Queue attempting to empty from inside an event");

    // The queue this one depends on is drained one event at a time first.
    if (mDependant != nullptr && mDependant->Pop() != 0)
        return 1;
    if (mDeletionPoint == mCreationPoint)
        return 0;

    Event* event = reinterpret_cast<Event*>(mDeletionPoint);
    // A destructor never changes the size word: it is taken while the event lives.
    const unsigned int size = event->fEventSize;
    mCurrentEvent = event;
    event->~Event();
    mDeletionPoint += size;
    mCurrentEvent = nullptr;

    bAssertMsg((reinterpret_cast<std::uintptr_t>(mDeletionPoint) & 15) == 0, "Alignment error while deleting an event");
    bAssertMsg(mDeletionPoint < End(), "Too many events created, increase event pool size for priority %d", mQueueID);
    bAssertMsg(mDeletionPoint <= mCreationPoint, "Event deletion size did not equal creation size");

    if (mDeletionPoint == mCreationPoint)
        Reset();
    return 1;
}

}  // namespace Internal
}  // namespace EventSys
