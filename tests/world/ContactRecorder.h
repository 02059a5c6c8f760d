// Test helper: a collision handler that records each contact and its point
// and answers as told.
#pragma once

#include <vector>

#include "world/WCollisionMgr.h"

struct ContactRecorder : WCollisionMgr::ICollisionHandler {
    bool accept = true;
    std::vector<WCollisionMgr::WorldCollisionInfo> got;
    std::vector<UMath::Vector3> points;
    bool OnWCollide(const WCollisionMgr::WorldCollisionInfo& info, const UMath::Vector3& point, void*) override
    {
        got.push_back(info);
        points.push_back(point);
        return accept;
    }
};
