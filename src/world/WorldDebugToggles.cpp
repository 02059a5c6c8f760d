// The world's debug switches that the debug keyboard flips.
// Interim: the switches alone, read by nothing yet.
#include "world/WorldDebugToggles.h"

int PrecullerMode = 1;
bool PixelCullingEnabled = true;
bool WorldPosDebugDraw[kNumWorldPosDebugDraws] = {};

bool TogglePreculling()
{
    PrecullerMode = PrecullerMode == 1 ? 0 : 1;
    return PrecullerMode == 1;
}

bool TogglePixelCulling() { return PixelCullingEnabled = !PixelCullingEnabled; }

bool ToggleCarPhysicsDraw()
{
    for (bool& draw : WorldPosDebugDraw) draw = !draw;
    return WorldPosDebugDraw[0];
}
