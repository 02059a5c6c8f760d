// The world's start-up and per-frame calls.
// Interim: empty until the world is built; World_Service counts its calls.
#include "world/WorldServices.h"

int gWorldServiceCount = 0;

void World_Service() { ++gWorldServiceCount; }
void emProcessAllEvents() {}
void TickOverTimeOfday() {}
