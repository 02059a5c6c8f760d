// The generated event classes, one for each line of the event table.
#pragma once

#include "core/umath/UMathTypes.h"
#include "events/EventHandles.h"
#include "events/EventRegistry.h"
#include "events/EventSys.h"
#include "events/SimEventRecords.h"
#include "events/generated/EventTableMacros.h"

// Declares the event classes by defining EVENT and EVENT0, including the table and removing the
// macros again, so a new table line yields a new class without an edit here. The shared body macro
// supplies the parts that do not depend on the fields.
class IPlayer;
class GRuntimeInstance;
class FEStateManager;
namespace Physics {
struct Tunings;
}

// The id is a hash of the class name, so renaming an event changes its id and stored data with the
// old id no longer matches. The body ends in public access for the constructor and fields that
// follow.
#define EV_CLASS_BODY(Name, Props, Action)                                                            \
public:                                                                                              \
    static constexpr unsigned int kEventID = EventSys::ConstHash32(#Name);                           \
    static const EventSys::EventDef EventDefinition;                                                 \
    EV_IF_FIRE_##Props(static EventSys::Event* Fire(const EventSys::StaticData* staticData,          \
                                                    const EventSys::DynamicData* dynamicData);)      \
    ~Name() override;                                                                                \
    const char* GetEventName() const override;                                                       \
                                                                                                     \
private:                                                                                             \
    EV_DECL_##Action                                                                                 \
public:

// Parameters and members come from one list, so reordering a table line changes both the
// constructor's argument order and the object's layout.
#define EVENT(Name, Props, Action, ...)              \
    class Name : public EventSys::Event {            \
        EV_CLASS_BODY(Name, Props, Action)           \
        explicit Name(EV_LIST(EV_PARAM, __VA_ARGS__)); \
        EV_EACH(EV_MEMBER, __VA_ARGS__)              \
    };
#define EVENT0(Name, Props, Action)        \
    class Name : public EventSys::Event {  \
        EV_CLASS_BODY(Name, Props, Action) \
        Name();                            \
    };
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0
#undef EV_CLASS_BODY
