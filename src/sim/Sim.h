// The simulation kernel's public state: whether a simulation exists, its
// state and its clock.
// Interim: no simulation is ever created here; the clock follows the OS time base.
#pragma once

namespace Sim {

bool Exists();
int GetState();           // 3 while a race is simulated
float GetTime();          // simulation time in seconds

}  // namespace Sim
