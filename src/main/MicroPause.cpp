// The micro-pause detector.
// Interim: does nothing, as the shipped program's stub does.
#include "main/MicroPause.h"

void DetectMicroPause(OSTick, const char*, ...) {}
