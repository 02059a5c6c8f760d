// One speed-trap gate on the minimap, in the minimap's plane: a world vector
// (x, y, z) lies at (z, -x) there, its height dropped.
#pragma once

#include "core/math/bVector.h"

struct MinimapSpeedTraps {
    bVector2 SpeedTrapPos{0.0f, 0.0f};
    bVector2 SpeedTrapDir{0.0f, 0.0f};

    void AddGate(const bVector3& position, const bVector3& direction)
    {
        SpeedTrapPos = bVector2(position.z, -position.x);
        SpeedTrapDir = bVector2(direction.z, -direction.x);
    }
};
