// Interrupts: on the host, one process-wide lock. Whoever holds it runs in
// the console's "interrupts disabled" state; alarm handlers run holding it.
#pragma once

#include "host/os/OSTypes.h"

// Takes the lock unless this thread holds it; returns whether interrupts
// were enabled before (TRUE when this call took the lock).
BOOL OSDisableInterrupts();
// Releases the lock when this thread holds it; returns the previous state.
BOOL OSEnableInterrupts();
// Gives back a state returned by OSDisableInterrupts / OSEnableInterrupts.
BOOL OSRestoreInterrupts(BOOL level);

// Host helper: puts `value` into `slot` with interrupts disabled (so an
// interrupt handler never sees half a change) and returns what was there.
template <typename T>
T OSHostExchangeDisabled(T& slot, T value) {
    const BOOL level = OSDisableInterrupts();
    T old = slot;
    slot = value;
    OSRestoreInterrupts(level);
    return old;
}
