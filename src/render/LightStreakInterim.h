// Light streaks drawn past a car, and the manager that keeps them.
// Interim: until the light streaks are built, a streak does nothing and the
// manager counts the times it was cleared.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class LightStreak : public bTNode<LightStreak> {
public:
    virtual ~LightStreak() = default;
    virtual void Update(float /*frameTime*/, const bVector3& /*carPosition*/) {}
    virtual void FinishUp() {}
};

class LightStreakManager {
public:
    void Clear() { ++mClears; }
    int mClears = 0;
};

inline LightStreakManager gLightStreakManager;
