// The "VehicleSystem" simulation sub-system: what the vehicles share while a
// race runs.
// Interim: nothing is shared yet; start and shutdown do nothing.
#pragma once

namespace VehicleSystem {
void Init();
void Shutdown();
}  // namespace VehicleSystem
