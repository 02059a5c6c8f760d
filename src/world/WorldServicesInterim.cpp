// The world event manager's pump and the time-of-day tick-over.
// Interim: neither is built yet; both do nothing.
#include "world/WorldServices.h"

void emProcessAllEvents() {}
void TickOverTimeOfday() {}
