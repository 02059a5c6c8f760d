// The world's calls made by start-up and the frame loop.
// Interim: empty until the world is built.
#pragma once

void World_Service();
void emProcessAllEvents();
void TickOverTimeOfday();
#include "world/WorldFlow.h"  // WWorld::Init, Props::Init
namespace DynamicSurface { void Init(); }
