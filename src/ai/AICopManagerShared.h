// Small helpers the police manager's files share.
#pragma once

#include "core/umath/UMathTypes.h"

class IPursuitAI;
class ISimable;
class IVehicle;
class IVehicleAI;

namespace CopManager {

// The police driver of the car, null when it has none.
IPursuitAI* PursuitAIOf(const IVehicle* vehicle);
// The AI driver of the car, null when it is no vehicle or has no driver.
IVehicleAI* AIOf(ISimable* simable);
// The first local player's car, null when there is none.
ISimable* FirstLocalPlayerCar();
bool IsEliminationRace();
// The same simulation object; false when either is missing.
bool SameSimable(const ISimable* a, const ISimable* b);
// The car leaves its pursuit, or else its roadblock; false when it was in neither.
bool LeavePursuitOrRoadBlock(IVehicle* vehicle);

inline float DistSq(const UMath::Vector3& a, const UMath::Vector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace CopManager
