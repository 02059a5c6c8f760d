// The console's power and reset buttons. On the host the power button is
// SIGTERM or SIGINT (once the signals are taken) or closing the game's
// window, and the reset button is a
// key that the input back end, or a test, holds and releases.
#pragma once

#include "host/os/OSTypes.h"

typedef void (*OSPowerCallback)();

// Installs the power-button callback; returns the previous one. A press
// made while no callback was installed reaches the new callback at once.
OSPowerCallback OSSetPowerCallback(OSPowerCallback callback);
// True while the reset button is held.
BOOL OSGetResetButtonState();

// Host controls.
void OSHostSetResetButton(bool held);
// Presses the power button: calls the installed callback, or holds the press
// for the next callback installed.
void OSHostPressPowerButton();
// The user powers the console off (a signal, the window closed): presses the
// power button, and two seconds later a game that has not left yet is
// powered off by the host (a message, then OSShutdownSystem).
void OSHostPowerOff();
// Blocks SIGINT and SIGTERM in the calling thread; threads it creates later
// inherit the mask, so no signal handler ever runs on a game thread.
void OSHostBlockPowerSignals();
// Makes SIGTERM and SIGINT power off (OSHostPowerOff): blocks them in the
// calling thread and starts one host thread that waits for them. Call it on the main
// thread before any other thread exists, so every thread keeps them blocked.
void OSHostTakePowerSignals();
