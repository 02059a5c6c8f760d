// The world's entry into the simulation and the frame: the "World"
// simulation sub-system, the per-frame service, the restore on a race reset
// and the debug start location.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/DynamicSurface.h"
#include "world/WorldFlow.h"  // WWorld::Init, Props::Init

// Start and end of the world for one simulation run.
void World_Init();
void World_Shutdown();
// Once a frame from the main loop's 30 Hz group.
void World_Service();
// Puts the world back on a race reset or restart: props, surfaces, explosions.
void World_RestoreProps();
// The race start position and direction (simulation axes): (0, 0, 0) facing
// (0, 0, 1), the start-up race's, or with the front end skipped the track's
// "SkipFEStartPosition" marker and the override position.
void World_DEBUGStartLocation(UMath::Vector3& position, UMath::Vector3& direction);

// The world event manager's pump and the time-of-day tick-over, run by the main loop.
#include "world/EventManager.h"
#include "world/TimeOfDay.h"
