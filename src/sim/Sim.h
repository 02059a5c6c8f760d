// The simulation kernel's public state: whether a simulation exists, its
// state and its clock, its creation and shutdown by the game flow, and the
// frame calls the main loop makes on it.
// Interim: Init only records the kernel activity and user mode and enters
// the initialising state; nothing is simulated. The clock follows the OS time base.
#pragma once

#include "sim/SimTypes.h"

namespace Sim {

bool Exists();
int GetState();           // 3 while a race is simulated
float GetTime();          // simulation time in seconds

// Creates the simulation with the kernel activity named by its hash.
void Init(unsigned int activity, int userMode);
void Shutdown();
// True when no simulation object is left.
bool IsEmpty();

namespace Interim {
// What the last Init asked for, and a way to move the state (the kernel's
// own activity does that once it is built).
extern unsigned int gActivity;
extern int gUserMode;
void SetState(int state);
}  // namespace Interim
// Interim: turns a frame's time into simulation steps; here it only keeps
// the time it was given (read by HostLastQueuedTime).
void QueueEvents(float dt);
// Interim: no simulation to suspend or profile.
void Suspend();
void CaptureProfile();

// Host (tests): pretend a simulation exists, and the time the last
// QueueEvents received (-1 when none since the last HostSetExists).
void HostSetExists(bool exists);
float HostLastQueuedTime();

}  // namespace Sim
