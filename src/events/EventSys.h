// The event package: the two deferred-event queues, the event base, the
// context records of data-fired events and the package start-up.
#pragma once

#include <cstddef>
#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "events/EventSysHash.h"

namespace EventSys {

constexpr int NUM_QUEUES = 2;

// Where the package takes all its memory from.
class IAllocator {
public:
    virtual void* Alloc(unsigned int size, const char* name) = 0;
    virtual void Free(void* block, unsigned int size, const char* name) = 0;
    virtual ~IAllocator() {}
};

struct InitParameters {
    IAllocator* allocator = nullptr;
    void* comms = nullptr;                        // not used by this package
    unsigned int event_pool_sizes[NUM_QUEUES] = {0, 0};
    int sequencer_limit = 0;                      // 0 or less: no sequencer
    bool allow_messages = false;
    bool disable_dictionary = false;
};

// The data-authored part of a data-fired event: its id, then its own static
// fields as its generated class lays them out.
struct StaticData {
    unsigned int fEventID;
};
static_assert(sizeof(StaticData) == 4);

}  // namespace EventSys

// The game's part of the run-time context of a data-fired event.
struct eventsys_user_dynamicdata {
    UMath::Vector4 fPosition;
    UMath::Vector4 fVector;
    UMath::Vector4 fVelocity;
    UMath::Vector4 fAngularVelocity;
    WTrigger* fTrigger;
    int fTriggerStimulus;
    HSIMABLE fhSimable;
    HACTIVITY fhActivity;
    unsigned int fWorldID;
    HMODEL fhModel;
};
static_assert(sizeof(eventsys_user_dynamicdata) == 88);

namespace EventSys {

// The whole context of a data-fired event: the game's part, then which
// sequencer instance, system and state fired it. Zero-filled by default.
struct DynamicData : eventsys_user_dynamicdata {
    unsigned int fEventSeqEngine;
    Hash32 fEventSeqSystem;
    Hash32 fEventSeqState;

    DynamicData();
};
static_assert(sizeof(DynamicData) == 100);

// Base of every deferred event. An event is built in place in its queue by
// Allocate and the concrete constructor; its destructor performs it when the
// queue runs it; it is never deleted.
class Event {
public:
    // Reserves `size` bytes (rounded up to 16) at the end of queue `queue`.
    static void* Allocate(unsigned long size, int queue);

    virtual ~Event() {}
    // Prints nothing; returns the address just past the event.
    virtual const void* Print() const;
    virtual const char* GetEventName() const;

    // Events are never deleted: only the queue destroys them, in place.
    static void operator delete(void* block);

    unsigned int fEventSize;

protected:
    explicit Event(unsigned int size) : fEventSize(size) {}

    // Copies `size` bytes behind this event in its queue and grows the event
    // by the rounded size; only from the constructor. Null for no data.
    void* EmbedField(int queue, const void* data, unsigned long size);
};
static_assert(sizeof(Event) == 8);

// Bytes an event of `size` class bytes reserves in a queue.
constexpr unsigned int EventRoundSize(unsigned long size) { return static_cast<unsigned int>((size + 15) & ~15ul); }

void Init(const InitParameters* params);
// The queues dropped (their events never run) and freed, the message bus
// gone; the sequencer's tables are kept for the next Init. Nothing happens
// when the package is not up.
void Shutdown();
bool Exists();
void SetQueueDependancy(int parent, int child);
void ClearQueues(int queue);
int Pop(int queue);
int Flush(int queue);

Event* FireEvent(const StaticData* staticData, const DynamicData* dynamicData, bool print);

namespace Data { struct EventList; }

namespace Internal {
void FireEventList(const Data::EventList* list, const DynamicData* dynamicData, bool print);
}

}  // namespace EventSys

extern bool SequencersInited;
extern bool DudazaInitied;
