// Interim: what the interpreter needs from the runtime's tick, the frame
// controls and movie loading. Each has the least body; the part that owns it
// fills it.
#pragma once

#include "fyt/value/QxString.h"

class FytValue;
class FytCIH;

// Interim: the runtime's tick counter in milliseconds.
extern unsigned gnCurTick;

// Interim: the root clip of the animation target's display tree, or null.
FytValue* FytInterimTargetRootClip();
// Interim: the frame controls: a jump to a 0-based frame, a label's frame
// (negative when absent) in the movie of the clip's character, and running a
// frame's actions.
void FytInterimJumpToFrame(FytCIH* clip, long frame);
long FytInterimLabelToFrame(FytCIH* clip, const char* label);
void FytInterimRunFrameActions(FytCIH* clip, long frame);
// Interim: the linker's load of a movie into a target.
void FytInterimLoadMovie(const char* name, const char* target);
