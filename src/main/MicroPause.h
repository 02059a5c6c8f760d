// The pause hooks: file, loading and streaming code report a long step with
// its start tick and a message once it is over.
#pragma once

#include "host/os/OSTypes.h"

// Both hooks are empty: the game measures and keeps nothing of these pauses.
void DetectMicroPause(OSTick startTick, const char* format, ...);
void DetectMacroPause(OSTick startTick, const char* format, ...);
