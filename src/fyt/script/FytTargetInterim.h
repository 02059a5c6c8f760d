// Interim: the parts of the animation target the script built-ins use (its
// interval timers and key listener set) and the input's stored stick and
// trigger values, until the target and the input are built.
#pragma once

#include "fyt/script/FytIntervalTimer.h"
#include "fyt/value/FytValueSet.h"

// Interim: the current animation target's interval timers and their count.
FytIntervalTimer* FytInterimIntervalTimers(long* count);
// Interim: the current animation target's key listener set (null when memory is out).
FytValueSet<FytValue>* FytInterimListenerSet();
// Interim: drops the target's timers and listeners when the interpreter stops.
void FytInterimTargetShutdown();
// Interim: the stored axes of a stick (side 501 left, 502 right) and the triggers of a controller.
void FytInterimStickAxes(long side, long controller, float* x, float* y);
void FytInterimTriggers(long controller, float* left, float* right);
