// The pause hooks: empty, so reporting a long step costs nothing.
#include "main/MicroPause.h"

void DetectMicroPause(OSTick, const char*, ...) {}
void DetectMacroPause(OSTick, const char*, ...) {}
