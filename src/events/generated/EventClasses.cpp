// The generated event classes: constructors, destructors, building from
// static data and the definitions, all expanded from the event table.
#include "events/generated/EventClasses.h"

#include <new>
#include "core/Korb.hpp"

namespace {

// Expands the event table three times, in an order that matters: record layouts, then field
// descriptors, then the class members and definitions that refer to both. Each pass sets up EVENT
// and EVENT0 for itself and removes them after the include. An event's definition gathers its id,
// name, properties, field list, record size and Fire pointer, so a caller can build the event from
// data without knowing its class. Fire allocates queue memory and constructs the event in place.
// The object below replaces dynamic data that the caller left null.
const EventSys::DynamicData kNoDynamicData;

}  // namespace

// The static record of a data-buildable event: its id, then its static
// fields at their natural alignment.
#define EVENT(Name, Props, Action, ...) \
    EV_IF_FIRE_##Props(struct Name##_StaticRecord : EventSys::StaticData { EV_EACH(EV_SREC, __VA_ARGS__) };)
// With no fields of its own the record is no larger than StaticData, so the size test in EV_FIRE
// leaves out the id assertion.
#define EVENT0(Name, Props, Action) EV_IF_FIRE_##Props(struct Name##_StaticRecord : EventSys::StaticData {};)
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0

// Field descriptors of the static fields; a zero entry closes each list.
#define EVENT(Name, Props, Action, ...) \
    const EventSys::FieldDef Name##_Fields[] = {EV_EACH(EV_DESC, __VA_ARGS__){0, 0, 0, 0}};
// The closing entry stands alone here, which also avoids an array of length zero. The count is
// then 0 and the definition stores null in place of the list.
#define EVENT0(Name, Props, Action) const EventSys::FieldDef Name##_Fields[] = {{0, 0, 0, 0}};
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0

// Leaves out the closing entry: three static fields make four entries and a count of 3. A list
// without that entry would be counted one short.
#define EV_FIELD_COUNT(Name) (sizeof(Name##_Fields) / sizeof(Name##_Fields[0]) - 1)
// The FIRE and NOFIRE macros must be exact opposites for each property set, so that one of the two
// expressions fills each slot of the definition. An event that cannot be built from data gets a
// null Fire pointer and a record size of 0.
#define EV_COMMON(Cls, Props, Action)                                                                           \
    Cls::~Cls() { EV_ONDTOR_##Action }                                                                        \
    const char* Cls::GetEventName() const { return EventDefinition.Name; }                                      \
    const EventSys::EventDef Cls::EventDefinition = {                                                           \
        Cls::kEventID, #Cls, EV_PROPS_##Props, EV_IF_FIRE_##Props(&Cls::Fire) EV_IF_NOFIRE_##Props(nullptr),   \
        EV_FIELD_COUNT(Cls), EV_FIELD_COUNT(Cls) != 0 ? Cls##_Fields : nullptr,                               \
        EV_IF_FIRE_##Props(sizeof(Cls##_StaticRecord)) EV_IF_NOFIRE_##Props(0u)};

// Building from data: the static record must be this event's when the event
// has static fields; data-built events go into queue 0.
#define EV_FIRE(Name, Args)                                                                                   \
    EventSys::Event* Name::Fire(const EventSys::StaticData* staticData, const EventSys::DynamicData* dynamicData) \
    {                                                                                                         \
        if constexpr (sizeof(Name##_StaticRecord) > sizeof(EventSys::StaticData))                            \
            bAssert(staticData->fEventID==Name::kEventID);                                                    \
        const Name##_StaticRecord* record = static_cast<const Name##_StaticRecord*>(staticData);             \
        const EventSys::DynamicData& dynamic = dynamicData != nullptr ? *dynamicData : kNoDynamicData;        \
        (void)record;                                                                                         \
        (void)dynamic;                                                                                        \
        void* memory = Allocate(sizeof(Name), 0);                                                             \
        if (memory == nullptr)                                                                                \
            return nullptr;                                                                                   \
        return new (memory) Name Args;                                                                        \
    }

// No comma stands between the base initialiser and the member list, so EV_INIT has to bring its
// own. The constructor action runs last, after the members are initialised and the EV_EMBED step
// is done. Parameters and Fire arguments expand from the same field list, which keeps them in
// matching order.
#define EVENT(Name, Props, Action, ...)                                                              \
    Name::Name(EV_LIST(EV_PARAM, __VA_ARGS__))                                                       \
        : EventSys::Event(EventSys::EventRoundSize(sizeof(Name))) EV_EACH(EV_INIT, __VA_ARGS__)       \
    {                                                                                                \
        EV_EACH(EV_EMBED, __VA_ARGS__)                                                               \
        EV_ONCTOR_##Action                                                                           \
    }                                                                                                \
    EV_COMMON(Name, Props, Action)                                                                   \
    EV_IF_FIRE_##Props(EV_FIRE(Name, (EV_LIST(EV_FIREARG, __VA_ARGS__))))
// Events without fields have no list to expand, so the constructor and the arguments given to
// EV_FIRE are plain empty parentheses.
#define EVENT0(Name, Props, Action)                                                       \
    Name::Name() : EventSys::Event(EventSys::EventRoundSize(sizeof(Name))) { EV_ONCTOR_##Action } \
    EV_COMMON(Name, Props, Action)                                                        \
    EV_IF_FIRE_##Props(EV_FIRE(Name, ()))
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0
