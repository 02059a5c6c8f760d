// The game's event queues and message ports, made once for test programs
// that do not start the game.
#pragma once

#include "events/EventSys.h"
#include "main/Startup.h"

inline void EnsureEventQueues()
{
    if (!EventSys::Exists()) InitEventSystem();
}
