// The world-takeover singleton (interim; see CustomWorld.h).
#include "world/CustomWorld.h"

#include "core/Korb.hpp"

CustomWorld* CustomWorld::Instance()
{
    static CustomWorld sInstance;
    return &sInstance;
}

SceneryCustom* CustomWorld::AllocSceneryCustom(SceneryInstance* instance)
{
    bAssertMsg(instance != nullptr, "sceneryInstance != NULL");
    return nullptr;
}
