// The world's calls made by start-up and the frame loop.
// Interim: empty until the world is built.
#pragma once

void World_Service();
void emProcessAllEvents();
void TickOverTimeOfday();
#include "core/umath/UMathTypes.h"
#include "world/DynamicSurface.h"
#include "world/WorldFlow.h"  // WWorld::Init, Props::Init

// The race start position and direction: (0, 0, 0) facing (0, 0, 1), or the
// start-up race's.
void World_DEBUGStartLocation(UMath::Vector3& position, UMath::Vector3& direction);
