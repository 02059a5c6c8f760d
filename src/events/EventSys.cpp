// The event package: start-up, queue dependencies, running and clearing the
// queues, and the data-driven firing of events.
#include "events/EventSys.h"
#include "events/Dudaza.h"

#include <cstring>
#include <new>
#include "core/Korb.hpp"
#include "events/EventList.h"
#include "events/EventQueue.h"
#include "events/EventRegistry.h"
#include "events/EventSysData.h"
#include "events/EventSequencer.h"

// Starts and stops the event package and runs its events. Init must come first, since it sets the
// allocator and creates the queues that the other calls work on. Deferred events wait in a queue
// until Pop or Flush runs them, while data-authored ones are constructed by FireEvent through the
// registry entry for their id.
bool SequencersInited = false;
bool DudazaInitied = false;

namespace EventSys {

namespace Internal {
bool Inited = false;
IAllocator* Allocator = nullptr;
Queue* Queues[NUM_QUEUES] = {nullptr, nullptr};
}  // namespace Internal

using namespace Internal;

DynamicData::DynamicData()
{
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
}

namespace {

void CheckQueueIndex(int queue_index)
{
    bAssert(queue_index<EventSys::NUM_QUEUES);
    bAssert(queue_index>=0);
}

}  // namespace

void Init(const InitParameters* params)
{
    bAssertMsg(!Inited, "EventManager already initialized");
    bAssert(params != 0 && params->allocator != 0);
    Allocator = params->allocator;

    for (int q = 0; q < NUM_QUEUES; ++q) {
        const unsigned int size = params->event_pool_sizes[q];
        bAssertMsg(size != 0, "Error, invalid pool size for priority %d", q);
        void* record = Allocator->Alloc(sizeof(Queue), "EventSys::Internal::Queue");
        bAssert(record != 0);
        Queues[q] = new (record) Queue(size, "EventSys::Internal::Queue", q);
    }

    // Must be set before ClearQueues, which asserts it.
    Inited = true;
    ClearQueues(-1);
    Data::Init();

    if (params->sequencer_limit > 0) {
        EventSequencer::Init(params->sequencer_limit, !params->disable_dictionary);
        SequencersInited = true;
    }
    if (params->allow_messages) {
        Dudaza::Init();
        DudazaInitied = true;
    }
}

void Shutdown()
{
    if (!Inited) return;
    // Asserts that no queue is running, so an event must not call Shutdown.
    ClearQueues(-1);
    if (DudazaInitied) Dudaza::Shutdown();
    DudazaInitied = false;
    SequencersInited = false;
    for (Queue*& queue : Queues) {
        // The buffer's size and name are read from the queue, so it is freed before the queue is
        // destroyed.
        Allocator->Free(queue->mMemoryBuffer, queue->mEventBufferSize, queue->mName);
        queue->~Queue();
        Allocator->Free(queue, sizeof(Queue), "EventSys::Internal::Queue");
        queue = nullptr;
    }
    Inited = false;
    Allocator = nullptr;
}

bool Exists()
{
    return Inited && Allocator != nullptr;
}

void SetQueueDependancy(int parent, int child)
{
    bAssert(parent>=0);
    bAssert(parent<EventSys::NUM_QUEUES);
    bAssert(child<EventSys::NUM_QUEUES);
    bAssert(Inited);
    if (child < 0) {
        Queues[parent]->mDependant = nullptr;
        return;
    }
    // A queue that depended on itself, or on a queue depending on it, would
    // pop itself without end.
    bAssert(child != parent && Queues[child]->mDependant != Queues[parent]);
    // With two queues, the only possible cycles are a queue on itself and a pair on each other; a
    // higher NUM_QUEUES would need a longer check.
    Queues[parent]->mDependant = Queues[child];
}

void ClearQueues(int queue_index)
{
    bAssert(queue_index<EventSys::NUM_QUEUES);
    bAssertMsg(Inited, "EventManager not Initialized, can't Reset");
    // Clearing a single queue also requires that neither is running.
    for (int q = 0; q < NUM_QUEUES; ++q)
        bAssertMsg(!Queues[q]->IsRunning(), "Cannot shut down eventsys from inside an event");
    if (queue_index >= 0) {
        Queues[queue_index]->Reset();
        return;
    }
    for (int q = 0; q < NUM_QUEUES; ++q)
        Queues[q]->Reset();
}

int Pop(int queue)
{
    CheckQueueIndex(queue);
    bAssertMsg(Inited, "EventManager not Initialized, can't run");
    bAssertMsg(!Queues[queue]->IsRunning(), "Cannot run events from inside an event");
    return Queues[queue]->Pop();
}

int Flush(int queue)
{
    CheckQueueIndex(queue);
    int count = 0;
    // Counts the calls that returned non-zero, not their values: results 1, 1, 0 give 2. An event
    // that keeps queueing another here keeps the loop going.
    while (Pop(queue) != 0)
        ++count;
    return count;
}

Event* FireEvent(const StaticData* staticData, const DynamicData* dynamicData, bool print)
{
    bAssert(staticData!=0);
    const EventDef* def = Registry::LookupEvent(Hash32(staticData->fEventID));
    // An unknown id is skipped silently, so the rest of an event list still fires.
    if (def == nullptr || def->Construct == nullptr)
        return nullptr;
    Event* event = def->Construct(staticData, dynamicData);
    if (print && event != nullptr)
        event->Print();
    return event;
}

namespace Internal {

void FireEventList(const Data::EventList* eventList, const DynamicData* dynamicData, bool print)
{
    bAssert(eventList != 0);
    const Data::EventData* entries = eventList->Entries();
    for (unsigned int i = 0; i < eventList->fNumEvents; ++i) {
        // The offset counts from the entry itself, not from the list: an entry at byte 32 with
        // offset 48 has its static data at byte 80.
        const unsigned char* at = reinterpret_cast<const unsigned char*>(&entries[i]) + entries[i].fDataOffset;
        FireEvent(reinterpret_cast<const StaticData*>(at), dynamicData, print);
    }
}

}  // namespace Internal
}  // namespace EventSys
