// The sound connection: how simulated objects feed game audio each step.
// Interim: the services do nothing until the connection classes are built;
// starting and restoring them enter the call log.
#pragma once

namespace SoundConn {
void InitServices();
void RestoreServices();
// Consumes this step's packets.
void UpdateServices(float dt);
}  // namespace SoundConn
