// Interim: what the interpreter needs from the script functions (register
// block, scope chains), the runtime's generator and tick, and the frame
// controls and movie loading. Each has the least body; the part that owns it
// fills it.
#pragma once

#include "fyt/value/QxString.h"

class FytValue;
class FytCIH;

class FytScriptFunctionBase;

// Interim: the register block: one frame per top-level execution; reads past
// the frame give undefined, writes past the block do nothing.
void FytInterimRegistersInitialize(long size);
void FytInterimRegistersShutdown();
void* FytInterimOpenRegisterFrame();
void FytInterimCloseRegisterFrame(void* token);
FytValue* FytInterimGetRegister(long n);
void FytInterimSetRegister(long n, FytValue* value);

// Interim: a running script function's scopes: the value of a name in its
// scope chain (null when absent), replacing it there (false when absent), its
// local frame, and the root clip of the movie that defined it.
FytValue* FytInterimScopeLookup(FytScriptFunctionBase* function, const QxStringC* name);
bool FytInterimScopeReplace(FytScriptFunctionBase* function, const QxStringC* name, FytValue* value);
void FytInterimDefineLocal(FytScriptFunctionBase* function, const QxStringC* name, FytValue* value);
bool FytInterimExistsInLocalScope(FytScriptFunctionBase* function, const QxStringC* name);
FytValue* FytInterimFunctionRootClip(FytScriptFunctionBase* function);

// Interim: the runtime's generator and its tick counter in milliseconds.
unsigned FytRand();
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
// Interim: decodes one URL-encoded part ('+' a space, %XX a byte) until the
// strings' decoder is built.
QxStringC FytInterimUrlDecode(const char* text, unsigned long n);
// Interim: a new plain Object with the Object prototype, holding one
// reference, until the object constructors are built (null when memory is out).
FytValue* FytInterimCreateObject();
