// The simulation kernel's public state.
// Interim: no simulation exists yet unless a test pretends one does; the
// simulation clock is the OS time base in seconds (the virtual clock under test).
#include "sim/Sim.h"

#include "host/os/OSTime.h"

namespace Sim {

namespace {
bool sHostExists = false;
float sLastQueued = -1.0f;
}  // namespace

bool Exists() { return sHostExists; }
int GetState() { return 0; }

float GetTime()
{
    return static_cast<float>(static_cast<double>(OSGetTime()) / static_cast<double>(OS_TIMER_CLOCK));
}

void QueueEvents(float dt) { sLastQueued = dt; }
void Suspend() {}
void CaptureProfile() {}

void HostSetExists(bool exists)
{
    sHostExists = exists;
    sLastQueued = -1.0f;
}

float HostLastQueuedTime() { return sLastQueued; }

}  // namespace Sim
