// Interim: empty actions of the generated events whose action is not built
// yet (marked _TODO in the event table). The code that builds an event's
// action defines its OnPerform / OnConstruct and drops the _TODO mark.
#include "events/generated/EventClasses.h"

#define EV_INTERIM_NONE(Name)
#define EV_INTERIM_PERFORM(Name)
#define EV_INTERIM_CTOR(Name)
#define EV_INTERIM_BOTH(Name)
#define EV_INTERIM_PERFORM_TODO(Name) void Name::OnPerform() {}
#define EV_INTERIM_CTOR_TODO(Name) void Name::OnConstruct() {}
#define EV_INTERIM_BOTH_TODO(Name) void Name::OnConstruct() {} void Name::OnPerform() {}

#define EVENT(Name, Props, Action, ...) EV_INTERIM_##Action(Name)
#define EVENT0(Name, Props, Action) EV_INTERIM_##Action(Name)
#include "events/generated/EventTable.def"
#undef EVENT
#undef EVENT0
