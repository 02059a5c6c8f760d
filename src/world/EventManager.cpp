// The world event manager: the event pool, the handler list and the per-frame pass.
#include "world/EventManager.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSReport.h"
#include "world/VisibleSectionManager.h"

// Queues events from a fixed pool and delivers them once per pass to the registered handlers whose
// mask matches. emAddEvent takes a free slot and appends it to the current queue;
// emProcessAllEvents drains the master queue, redirecting that current queue meanwhile so that
// events raised by handlers wait for the next pass. A slot returns to the pool only when its event
// ends a pass with a zero reference count. emTriggerEventsInSection is another source of events,
// raising one for each trigger sphere around a point, up to a limit.
int EventManagerStats[5];
emEvent* CurrentlyHandlingEvent;
bList EventTriggerPackList;
bList EmptyEventTriggerPackList;

namespace {

enum { kStatEventsAdded = 0, kStatHandlers = 1, kStatMostHandlers = 4 };

emEvent* gemEventArray;
bList MasterEventQueue;
// Points at a local queue while emProcessAllEvents runs and at the master queue otherwise.
bList* CurrentEventQueue = &MasterEventQueue;
bList EventHandlerList;
// The extra slot holds the closing null. Each look-up that gets as far as testing triggers
// overwrites the array, so a returned list lasts only until then.
emEvent* TriggerEventArray[kMaxTriggerEvents + 1];

emEventHandler* FindHandler(emHandlerFunction function)
{
    for (bNode* n = EventHandlerList.GetHead(); n != EventHandlerList.EndOfList(); n = n->GetNext()) {
        auto* handler = static_cast<emEventHandler*>(n);
        if (handler->HandlerFunction == function) return handler;
    }
    return nullptr;
}

// Moves every member of `from`, in order, to the tail of `to`.
void AppendQueue(bList* to, bList* from)
{
    while (!from->IsEmpty()) to->AddTail(from->RemoveHead());
}

}  // namespace

bool emAddHandler(emHandlerFunction function, unsigned int stream_mask)
{
    if (function == nullptr || stream_mask == 0) return false;
    if (emEventHandler* handler = FindHandler(function)) {
        if (handler->StreamMask != stream_mask)
            bAssertFail("\"[EM] ERROR: Someone tried to register the same handler with two different stream masks!\n\"",
                        KORB_FILE, __LINE__);
        ++handler->ReferenceCount;
        return true;
    }
    void* memory = operator new(sizeof(emEventHandler), kMemCategory_Gameplay, "emEventHandler", kMB_ALLOW_FAIL);
    if (memory == nullptr) return false;
    auto* handler = static_cast<emEventHandler*>(memory);
    // The memory is raw and no constructor runs, so each field has to be set by hand.
    handler->HandlerFunction = function;
    handler->StreamMask = stream_mask;
    handler->ReferenceCount = 1;
    handler->TotalTime = 0.0f;
    EventHandlerList.AddTail(handler);
    if (++EventManagerStats[kStatHandlers] > EventManagerStats[kStatMostHandlers])
        EventManagerStats[kStatMostHandlers] = EventManagerStats[kStatHandlers];
    return true;
}

void emRemoveHandler(emHandlerFunction function)
{
    emEventHandler* handler = FindHandler(function);
    // Registrations are counted: a function added twice stays registered after the first removal
    // and goes with the second.
    if (handler == nullptr || --handler->ReferenceCount > 0) return;
    handler->Remove();
    operator delete(handler, kMemCategory_Gameplay, "emEventHandler", 0);
    --EventManagerStats[kStatHandlers];
}

emEvent* emAddEvent(unsigned int id)
{
    if (gemEventArray == nullptr) {
        void* memory = operator new(sizeof(emEvent) * kMaxEvents, kMemCategory_Gameplay, "emEvent", 0);
        bAssert(memory != nullptr);
        gemEventArray = static_cast<emEvent*>(memory);
        // Raw memory could hold any value here, and the scan below relies on the flag to find free
        // slots.
        for (int i = 0; i < kMaxEvents; ++i) gemEventArray[i].IsInUse = false;
    }
    emEvent* event = nullptr;
    for (int i = 0; i < kMaxEvents && event == nullptr; ++i)
        if (!gemEventArray[i].IsInUse) event = &gemEventArray[i];
    if (event == nullptr) {
        // The caller skips a null event: a full pool drops the event, never a queued one.
        OSReport("emAddEvent(): gemEventArray is full! Boost kMaxEvents in EventManager.hpp\n");
        return nullptr;
    }
    event->IsInUse = true;
    // A reused slot still carries its last event's data, so the payload is cleared before the
    // caller fills it in.
    event->pEventTrigger = nullptr;
    event->CarPtr = nullptr;
    event->Parameter0 = event->Parameter1 = event->Parameter2 = 0;
    event->ReferenceCount = 0;
    event->ID = id;
    CurrentEventQueue->AddTail(event);
    ++EventManagerStats[kStatEventsAdded];
    return event;
}

void emProcessAllEvents()
{
    bList new_queue;
    bList kept_queue;
    // Without this switch, a handler that adds an event each time it is called would keep the loop
    // below from ending.
    CurrentEventQueue = &new_queue;
    while (!MasterEventQueue.IsEmpty()) {
        auto* event = static_cast<emEvent*>(MasterEventQueue.GetHead());
        CurrentlyHandlingEvent = event;
        // The successor is taken first: a handler may remove itself.
        bNode* next = nullptr;
        for (bNode* n = EventHandlerList.GetHead(); n != EventHandlerList.EndOfList(); n = next) {
            next = n->GetNext();
            // One shared bit is enough: a mask of 0x20000 takes identifier 0x20004 but not
            // 0x10007.
            auto* handler = static_cast<emEventHandler*>(n);
            // Handling time is not measured: the simulation reads no clock.
            if ((handler->StreamMask & event->ID) != 0) handler->HandlerFunction(event);
        }
        CurrentlyHandlingEvent = nullptr;
        event->Remove();
        // The slot is released only after the last handler has run, so an event added during
        // handling cannot reuse it. A kept event stays in use and comes round again until its
        // count is back to 0.
        if (event->ReferenceCount == 0)
            event->IsInUse = false;
        else
            kept_queue.AddTail(event);
    }
    // With A kept and B added during the pass, the next pass sees A, then B.
    AppendQueue(&MasterEventQueue, &kept_queue);
    AppendQueue(&MasterEventQueue, &new_queue);
    // new_queue dies with this call, so the pointer must go back to the master queue before
    // returning.
    CurrentEventQueue = &MasterEventQueue;
}

emEvent** emTriggerEventsInSection(const bVector3* point, int section_number)
{
    if (section_number < 0 || section_number >= VisibleSectionManager::kMaxSectionNumbers) return nullptr;
    const VisibleSectionUserInfo* info = TheVisibleSectionManager.GetUserInfo(section_number);
    if (info == nullptr || info->pEventTriggerPack == nullptr) return nullptr;
    const auto* pack = static_cast<const EventTriggerPack*>(info->pEventTriggerPack);
    if (pack->EventTree == nullptr || pack->EventTriggerArray == nullptr) return nullptr;
    const vAABB* leaf = pack->EventTree->QueryLeaf(point->x, point->y, point->z);
    if (leaf == nullptr) return nullptr;
    // A NumChildren of -3 means three trigger indices; zero or a positive count runs the loop no
    // times.
    int num_fired = 0;
    // A leaf stores minus its trigger count; the loader checked the indices.
    for (int i = 0; i < -leaf->NumChildren && num_fired < kMaxTriggerEvents; ++i) {
        EventTrigger* trigger = &pack->EventTriggerArray[leaf->ChildrenIndicies[i]];
        const float dx = point->x - trigger->PositionX;
        const float dy = point->y - trigger->PositionY;
        const float dz = point->z - trigger->PositionZ;
        // Strictly closer than the radius: a point on the surface stays outside.
        if (!(trigger->Radius > 0.0f && dx * dx + dy * dy + dz * dz < trigger->Radius * trigger->Radius)) continue;
        emEvent* event = emAddEvent(trigger->EventID);
        // With the pool full this trigger is skipped and takes no place in the list, which stays
        // free of gaps before its closing null.
        if (event == nullptr) continue;
        event->pEventTrigger = trigger;
        TriggerEventArray[num_fired++] = event;
    }
    TriggerEventArray[num_fired] = nullptr;
    return num_fired > 0 ? TriggerEventArray : nullptr;
}
