// The world-position debug drawings that the debug keyboard flips; the
// culling keys' switches are the scenery culling's (SceneryCulling.h).
#pragma once

#include "world/SceneryCulling.h"

constexpr int kNumWorldPosDebugDraws = 8;
extern bool WorldPosDebugDraw[kNumWorldPosDebugDraws];  // the world-position debug drawings

// Inverts the eight world-position debug drawings; whether the first is now on.
bool ToggleCarPhysicsDraw();
