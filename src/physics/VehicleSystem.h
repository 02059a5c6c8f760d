// The "VehicleSystem" simulation sub-system: what the vehicles share while a
// race runs. Nothing needs setting up or tearing down.
#pragma once

namespace VehicleSystem {
// Least upness of the ground under a loaded tyre or a touching underside.
inline float ENABLE_ROLL_STOPS_THRESHOLD = 0.2f;
void Init();
void Shutdown();
void InitializeVehicleGlobals();
}  // namespace VehicleSystem
