#include "fyt/script/FytScriptInterim.h"

unsigned gnCurTick = 0;

// Interim: the animation target is not built.
FytValue* FytInterimTargetRootClip() { return nullptr; }
// Interim: the frame controls and the linker are not built.
void FytInterimJumpToFrame(FytCIH*, long) {}
long FytInterimLabelToFrame(FytCIH*, const char*) { return -1; }
void FytInterimRunFrameActions(FytCIH*, long) {}
void FytInterimLoadMovie(const char*, const char*) {}
