// The list of every vehicle in the world.
// Interim: vehicles are not built yet, so the list holds none.
#pragma once

#include "core/umath/UMathTypes.h"

inline int AllVehiclesCount() { return 0; }
// The position of the vehicle at `index` (0 .. AllVehiclesCount() - 1).
inline const UMath::Vector3& AllVehiclesPosition(int)
{
    static const UMath::Vector3 origin{};
    return origin;
}
