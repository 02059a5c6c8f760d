// The simulation kernel's public state.
// Interim: no simulation exists yet; the simulation clock is the OS time base
// in seconds (the virtual clock under test).
#include "sim/Sim.h"

#include "host/os/OSTime.h"

namespace Sim {

bool Exists() { return false; }
int GetState() { return 0; }

float GetTime()
{
    return static_cast<float>(static_cast<double>(OSGetTime()) / static_cast<double>(OS_TIMER_CLOCK));
}

}  // namespace Sim
