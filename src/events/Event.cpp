// The event base: allocation in a queue, embedded fields, printing and the
// refused delete.
#include "events/EventQueue.h"

#include "core/Korb.hpp"

namespace EventSys {

namespace {

// Picks an event's queue by index, with asserts on range and initialisation, and lets that queue
// hand out the memory for the event and its embedded fields.
Internal::Queue* CheckedQueue(int queue_index)
{
    bAssertMsg(queue_index < NUM_QUEUES,
               "Event priority %d larger than number of event sys queues, increase EVENTSYS_USER_NUM_QUEUES", queue_index);
    bAssert(queue_index>=0);
    bAssert(Internal::Inited);
    return Internal::Queues[queue_index];
}

}  // namespace

void* Event::Allocate(unsigned long size, int queue)
{
    bAssertMsg(size != 0, "EventSys::Event::Allocate: Invalid allocation size of 0");
    return CheckedQueue(queue)->New(size);
}

void* Event::EmbedField(int queue, const void* data, unsigned long size)
{
    Internal::Queue* q = CheckedQueue(queue);
    // Checked after the queue index, so a bad index asserts even with no data to copy.
    if (data == nullptr || size == 0)
        return nullptr;
    return q->EmbedField(this, data, size);
}

const void* Event::Print() const
{
    // The size word grows with each embedded field, so this is the address just past them, where
    // the next event starts.
    return reinterpret_cast<const unsigned char*>(this) + fEventSize;
}

const char* Event::GetEventName() const
{
    return "Event";
}

void Event::operator delete(void*)
{
    bAssertFailMsg("Event::Invalid op delete", "eventsys", 654);
}

}  // namespace EventSys
