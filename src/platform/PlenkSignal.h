// One-shot signals of the platform package: a one-message OS queue in a caller-owned record.
#pragma once

#include "core/CoreTypes.h"

struct SIGNAL {
    u32 reserved[10];
};
static_assert(sizeof(SIGNAL) == 40, "signal record");

// Makes the signal ready, not set; returns 1.
int SIGNAL_create(SIGNAL* s);
// Sets the signal without blocking; a signal already set stays set once.
// Safe from an alarm handler.
void SIGNAL_set(SIGNAL* s);
// Blocks until the signal is set, then clears it.
void SIGNAL_wait(SIGNAL* s);
// Ends the signal: its record is filled with 0xDEADBEEF.
void SIGNAL_destroy(SIGNAL* s);
