// The takeover manager singleton and its per-update clock.
#include "world/CTKManager.h"

#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"

namespace CTK {

Manager* Manager::msInstance = nullptr;

Manager* Manager::instance()
{
    if (msInstance == nullptr) msInstance = new (kMemCategory_Render, "CTK::Manager", 0) Manager;
    return msInstance;
}

void Manager::update()
{
    float dt = 0.0f;
    // A pause keeps the old reference tick, so the first update after it
    // covers the paused time as well.
    if (!TheGameFlowManager.IsPaused()) dt = mClock.Step(OSGetTick());
    mRoadMark.update(dt);
}

}  // namespace CTK
