// The gameplay manager's named script timers.
// Interim: eight timers in a table of their own, set and stopped by name,
// until the gameplay manager keeps and updates them.
#pragma once

#include "gameplay/GEventTimer.h"

namespace GManagerTimers {

constexpr int kNumTimers = 8;
constexpr int kMaxNameLength = 20;

// Restarts the timer of that name with the interval, or names and starts the
// first stopped one; false (assertion "false") when all eight run under
// other names. A name needs fewer than 20 characters.
bool SetTimer(const char* name, float interval);
// Stops the first timer of that name; nothing when there is none.
void KillTimer(const char* name);
GEventTimer& Timer(int index);

}  // namespace GManagerTimers
