// The takeover manager: the process-wide owner of the road mark.
#pragma once

#include "host/os/OSTypes.h"
#include "world/CTKRoadMark.h"

namespace CTK {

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
    OSTick mLastTick = 0;
    bool mHaveTick = false;
};

}  // namespace CTK
