// The console's power and reset buttons. On the host the power button is
// SIGTERM or SIGINT (once the signals are taken) and the reset button is a
// key that the input back end, or a test, holds and releases.
#pragma once

#include "host/os/OSTypes.h"

typedef void (*OSPowerCallback)();

// Installs the power-button callback; returns the previous one.
OSPowerCallback OSSetPowerCallback(OSPowerCallback callback);
// True while the reset button is held.
BOOL OSGetResetButtonState();

// Host controls.
void OSHostSetResetButton(bool held);
// Presses the power button: calls the installed callback.
void OSHostPressPowerButton();
// Makes SIGTERM and SIGINT press the power button.
void OSHostTakePowerSignals();
