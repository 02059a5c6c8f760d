// The world-takeover singleton (interim; see CustomWorld.h).
#include "world/CustomWorld.h"

CustomWorld* CustomWorld::Instance()
{
    static CustomWorld sInstance;
    return &sInstance;
}
