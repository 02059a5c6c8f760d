// Lets go of the records of the loaded vault that the world object, the
// surface system and the rating tables hold, before the vault is unloaded.
#pragma once

#include "physics/PhysicsInfo.h"
#include "sim/SimSurface.h"
#include "world/WWorld.h"

inline void ForgetWorldRecords()
{
    delete WWorld::fgWorld;
    WWorld::fgWorld = nullptr;
    SimSurface::mNullSpec = SimSurface::mUnknown = SimSurface::mReset = nullptr;
    TheSurfaceClass = nullptr;
    SimSurface::kNull = SimSurface(static_cast<const Attrib::Collection*>(nullptr));
    Physics::Info::TheStockCars.clear();
    Physics::Info::Physics_Info_initialized = false;
}
