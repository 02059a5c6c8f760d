// The race world record.
#include "world/World.h"

#include "core/Korb.hpp"
#include "core/random/bRandom.h"

// Registers the one live race world in pCurrentWorld, empties its car list on destruction and
// resets its time scale state.
World* pCurrentWorld = nullptr;

World::World()
{
    bAssert(pCurrentWorld == nullptr);
    pCurrentWorld = this;
    for (bVector3& position : PlayerPositions) position = bVector3(0.0f, 0.0f, 0.0f);
    WorldRandomSeed = static_cast<unsigned int>(bRandom(0x7fffffff));
}

World::~World()
{
    CarList.DeleteAllElements();
    // The pointer is cleared only by the world it names.
    if (pCurrentWorld == this) pCurrentWorld = nullptr;
}

void World::ResetTimeScale()
{
    fTimeScale = 1.0f;
    fTimeScaleTimer = 0;
    fTimeToRemainPaused = 0.0f;
    TimeScaleCallback = nullptr;
    TimeScaleCallbackParam = 0;
}
