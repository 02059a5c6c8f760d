// The "VehicleSystem" simulation sub-system: what the vehicles share while a
// race runs. Nothing needs setting up or tearing down.
#pragma once

namespace VehicleSystem {
void Init();
void Shutdown();
void InitializeVehicleGlobals();
}  // namespace VehicleSystem
