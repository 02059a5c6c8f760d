// The console operating system's services, as the game sees them.
#pragma once

#include "host/os/OSAlarm.h"
#include "host/os/OSArena.h"
#include "host/os/OSInterrupt.h"
#include "host/os/OSMessage.h"
#include "host/os/OSReport.h"
#include "host/os/OSThread.h"
#include "host/os/OSTime.h"

// Brings the OS stand-in up: registers the calling thread as the main
// thread, sets up the arenas and starts the alarm thread. Idempotent.
void OSInit();
