// The simulation kernel's public state.
// Interim: a simulation exists between Init and Shutdown (or while a test
// pretends one does) and only holds its state; the simulation clock is the OS
// time base in seconds (the virtual clock under test).
#include "sim/Sim.h"

#include "host/os/OSTime.h"

namespace Sim {

namespace {
bool gExists = false;
int gState = STATE_NONE;
float sLastQueued = -1.0f;
}  // namespace

namespace Interim {
unsigned int gActivity = 0;
int gUserMode = 0;
void SetState(int state) { gState = state; }
}  // namespace Interim

bool Exists() { return gExists; }
int GetState() { return gState; }

float GetTime()
{
    return static_cast<float>(static_cast<double>(OSGetTime()) / static_cast<double>(OS_TIMER_CLOCK));
}

void Init(unsigned int activity, int userMode)
{
    gExists = true;
    gState = STATE_INITIALIZING;
    Interim::gActivity = activity;
    Interim::gUserMode = userMode;
}

void Shutdown()
{
    gExists = false;
    gState = STATE_NONE;
}

bool IsEmpty() { return !gExists; }
void QueueEvents(float dt) { sLastQueued = dt; }
void Suspend() {}
void CaptureProfile() {}

void HostSetExists(bool exists)
{
    gExists = exists;
    sLastQueued = -1.0f;
}

float HostLastQueuedTime() { return sLastQueued; }

}  // namespace Sim
