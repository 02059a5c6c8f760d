// The physics unit's static registration: the vehicle sub-system.
#include "physics/VehicleSystem.h"

#include "sim/SimSubSystem.h"

void VehicleSystem::Init() {}
void VehicleSystem::Shutdown() {}
void VehicleSystem::InitializeVehicleGlobals() {}

namespace {

Sim::SubSystem gVehicleSystem("VehicleSystem", &VehicleSystem::Init, &VehicleSystem::Shutdown);

}  // namespace
