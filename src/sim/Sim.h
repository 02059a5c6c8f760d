// The simulation kernel's public state: whether a simulation exists, its
// state and its clock, and its creation and shutdown by the game flow.
// Interim: Init only records the kernel activity and user mode and enters
// the initialising state; nothing is simulated. The clock follows the OS time base.
#pragma once

namespace Sim {

enum State { STATE_NONE = 0, STATE_INITIALIZING = 1, STATE_ACTIVE = 3, STATE_IDLE = 4 };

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

}  // namespace Sim
