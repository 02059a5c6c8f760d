// The takeover manager: the process-wide owner of the road mark.
#pragma once

#include "host/os/OSTime.h"
#include "world/CTKRoadMark.h"

namespace CTK {

// Real seconds since the reference tick, which becomes `now`; 0 on the first
// call. The takeover's front end and its road mark both step by it.
class TickClock {
public:
    float Step(OSTick now)
    {
        const float dt = mHave ? static_cast<float>(static_cast<u32>(now - mLast)) / static_cast<float>(OS_TIMER_CLOCK) : 0.0f;
        mLast = now;
        mHave = true;
        return dt;
    }

private:
    OSTick mLast = 0;
    bool mHave = false;
};

class Manager {
public:
    // The manager, made on the first call.
    static Manager* instance();
    // Once per gameplay update: advances the road mark by the real time since
    // the last unpaused update (nothing while the game flow is paused).
    void update();
    void restart() { mRoadMark.restart(); }
    RoadMark& roadMark() { return mRoadMark; }

    static Manager* msInstance;

private:
    RoadMark mRoadMark;
    TickClock mClock;
};

}  // namespace CTK
