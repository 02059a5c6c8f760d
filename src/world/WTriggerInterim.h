// World triggers, dynamic grid elements and the grid maker as the simulation
// kernel drives them.
// Interim: the calls the kernel makes; the world's own objects replace this.
#pragma once

#include "core/umath/UMathTypes.h"

class WTriggerManager {
public:
    // Interim: tests and fires world triggers; there are none yet.
    void Update(float dt);
    static inline WTriggerManager* fgTriggerManager = nullptr;
};

class WGridManagedDynamicElem {
public:
    // Interim: refreshes dynamic grid elements; there are none yet.
    static void UpdateElems();
};

class WGridMaker {
public:
    void SetStartPos(const UMath::Vector3& position) { mStartPos = position; }
    UMath::Vector3 mStartPos{};
    static inline WGridMaker* fgGridMaker = nullptr;
};
