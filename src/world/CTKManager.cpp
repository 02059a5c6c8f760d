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
    if (!TheGameFlowManager.IsPaused()) {
        const OSTick now = OSGetTick();
        // The first update only takes the reference; a pause keeps the old
        // one, so the first update after it covers the paused time as well.
        if (mHaveTick) dt = static_cast<float>(static_cast<u32>(now - mLastTick)) / static_cast<float>(OS_TIMER_CLOCK);
        mLastTick = now;
        mHaveTick = true;
    }
    mRoadMark.update(dt);
}

}  // namespace CTK
