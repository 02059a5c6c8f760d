// Small questions and placements shared by the car drawing files.
#pragma once

#include "core/math/bVector.h"
#include "main/GameFlowManager.h"
#include "render/eMath.h"
#include "render/eSolid.h"
#include "sim/interfaces/INIS.h"

namespace CarDraw {

inline bool CinematicRunning() { return UTL::Collections::Singleton<INIS>::mInstance != nullptr; }
inline bool InFrontEnd() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND; }
inline bool Racing() { return TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING; }

// The marker's matrix placed on the car: marker, then the car.
inline bMatrix4 OnCar(const ePositionMarker* marker, const bMatrix4& car)
{
    bMatrix4 out;
    eMulMatrix(&out, &marker->Matrix, &car);
    return out;
}

}  // namespace CarDraw
