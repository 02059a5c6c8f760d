// The simulation kernel's public state: whether a simulation exists, its
// state and its clock, and the frame calls the main loop makes on it.
// Interim: no simulation is ever created here; the clock follows the OS time base.
#pragma once

namespace Sim {

bool Exists();
int GetState();           // 3 while a race is simulated
float GetTime();          // simulation time in seconds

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
