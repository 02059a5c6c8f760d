// The micro-pause hook: empty, so reporting a blocking step costs nothing.
#include "main/MicroPause.h"

void DetectMicroPause(OSTick, const char*, ...) {}
