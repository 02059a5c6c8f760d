// The world's debug switches that the debug keyboard flips.
// Interim: the switches alone; the culling and drawing code that reads them
// comes with the world's scenery and position code.
#pragma once

extern int PrecullerMode;                  // 1: scenery preculling on
extern bool PixelCullingEnabled;
constexpr int kNumWorldPosDebugDraws = 8;
extern bool WorldPosDebugDraw[kNumWorldPosDebugDraws];  // the world-position debug drawings

// Switches the preculler mode between 1 and 0; true when it is now 1.
bool TogglePreculling();
// Inverts pixel culling; its new value.
bool TogglePixelCulling();
// Inverts the eight world-position debug drawings; whether the first is now on.
bool ToggleCarPhysicsDraw();
