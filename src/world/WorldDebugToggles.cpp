// The world-position debug drawings that the debug keyboard flips.
#include "world/WorldDebugToggles.h"

bool WorldPosDebugDraw[kNumWorldPosDebugDraws] = {};

bool ToggleCarPhysicsDraw()
{
    for (bool& draw : WorldPosDebugDraw) draw = !draw;
    return WorldPosDebugDraw[0];
}
