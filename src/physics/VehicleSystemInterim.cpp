// The vehicle sub-system (interim; see VehicleSystemInterim.h).
#include "physics/VehicleSystemInterim.h"

void VehicleSystem::Init() {}
void VehicleSystem::Shutdown() {}
