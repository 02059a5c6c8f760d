// The world event manager: pooled events queued once per frame to the
// handlers whose stream mask shares a bit with the event's identifier, and
// the event trigger packs of the scenery sections, spheres that raise events
// when a point comes inside them.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "core/volume/vAABB.h"

// The high bits name the stream an event belongs to.
enum EVENT_ID : unsigned int {
    TRIGGER_EVENT_CAR_ON_FERN = 0x10003,
    TRIGGER_EVENT_VIEW_DRIVING_LINE = 0x10005,
    TRIGGER_EVENT_ACTIVATE_TRAIN = 0x10006,
    TRIGGER_EVENT_SOUND = 0x10007,
    TRIGGER_EVENT_GUIDE_ARROW = 0x10008,
    TRIGGER_EVENT_ACTIVATE_PLANE = 0x10009,
    TRIGGER_EVENT_INITIATE_PURSUIT = 0x20000,
    TRIGGER_EVENT_CALL_FOR_BACKUP = 0x20001,
    TRIGGER_EVENT_CALL_FOR_ROADBLOCK = 0x20002,
    TRIGGER_EVENT_STRATEGY_INITIATE = 0x20003,
    TRIGGER_EVENT_COLLISION = 0x20004,
    TRIGGER_EVENT_ANNOUNCE_ARREST = 0x20005,
    TRIGGER_EVENT_STRATEGY_OUTCOME = 0x20006,
    TRIGGER_EVENT_ROADBLOCK_UPDATE = 0x20007,
    TRIGGER_EVENT_CANCEL_PURSUIT = 0x20008,
    TRIGGER_EVENT_START_SIREN = 0x40000,
    TRIGGER_EVENT_STOP_SIREN = 0x40001,
};

// One trigger sphere of a pack, as stored (32 bytes).
struct EventTrigger {
    unsigned int NameHash;
    unsigned int EventID;
    unsigned int Parameter;
    int TrackDirectionMask;
    float PositionX;
    float PositionY;
    float PositionZ;
    float Radius;
};
static_assert(sizeof(EventTrigger) == 32);

// A section's trigger pack header, as stored (32 bytes); the tree and the
// trigger array are pointed at when the pack loads.
struct EventTriggerPack : public bNode {
    enum { kVersion = 2 };
    int Version;
    int ScenerySectionNumber;
    int NumEventTriggers;
    int EndianSwapped;  // 0 on disc, 1 once the pack was put in the host's order
    vAABBTree* EventTree;
    EventTrigger* EventTriggerArray;
};
static_assert(sizeof(EventTriggerPack) == 32);

// The pack's chunk identifiers.
constexpr unsigned int kEventTriggerPackChunk = 0x80036000u;
constexpr unsigned int kEventTriggerPackHeaderChunk = 0x00036001u;
constexpr unsigned int kEventTriggerTreeChunk = 0x00036002u;
constexpr unsigned int kEventTriggersChunk = 0x00036003u;

struct emEvent : public bNode {
    int ReferenceCount;  // a handler raises it to see the event again next frame
    unsigned int ID;     // an EVENT_ID
    EventTrigger* pEventTrigger;  // the trigger that fired it, or null
    void* CarPtr;
    int Parameter0;
    int Parameter1;
    int Parameter2;
    bool IsInUse;
};

typedef void (*emHandlerFunction)(emEvent* event);

struct emEventHandler : public bNode {
    emHandlerFunction HandlerFunction;
    unsigned int StreamMask;
    int ReferenceCount;
    float TotalTime;
};

constexpr int kMaxEvents = 50;
// Most events one trigger look-up raises; the list ends with a null.
constexpr int kMaxTriggerEvents = 40;

// Events added so far, current handler count, (unused), (unused), largest handler count seen.
extern int EventManagerStats[5];
extern emEvent* CurrentlyHandlingEvent;
extern bList EventTriggerPackList;
extern bList EmptyEventTriggerPackList;

// False for a null function or a zero mask. A function already registered
// takes one more reference.
bool emAddHandler(emHandlerFunction function, unsigned int stream_mask);
// One reference fewer for the function's handler; the last frees it.
void emRemoveHandler(emHandlerFunction function);
// A fresh event queued for the next processing pass; null, with a message,
// when the pool is full.
emEvent* emAddEvent(unsigned int id);
// Once a frame: delivers every queued event to its handlers; events added
// meanwhile wait for the next frame, behind the kept ones.
void emProcessAllEvents();
// The events the section's triggers around the point raised, ending with a
// null; null when none fired.
emEvent** emTriggerEventsInSection(const bVector3* point, int section_number);
