/*
 * Gives the runtime's input, script-call and saved-input entry points their smallest bodies: input
 * is passed under the update lock to the simulation target's queues, script calls keep just the
 * object path and function name, and the saved-input functions do nothing.
 */
#include "fyt/movie/FytRuntimeInterim.h"

#include "fyt/FytCallFunctionInterim.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"

int gbSavedInputsEnabled = 0;

bool FytSavedInputPlaybackActive() { return false; }
void FytSavedInputPlaybackStep(unsigned, FytAnimLevelE) {}
void FytSavedInputScreenGrab() {}
void FytSavedInputCheckpointsCreate() {}
void FytSavedInputCheckpointsDestroy() {}

void FytAddToInputQueue(FytInputType type, FytInputState state, FytInputController controller)
{
    // The target is looked up inside the lock, and input is dropped when there is none.
    FytUpdateLock();
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->AddInput(type, state, controller);
    FytUpdateUnlock();
}

void FytAddToInputAnalogQueue(FytAnalogStickInfo info)
{
    FytUpdateLock();
    if (FytAnimationTarget* target = FytSimAnimationTarget()) target->AddAnalogInput(info);
    FytUpdateUnlock();
}

void FytCallFunctionV(const char* szName, char* returnBuffer, const char* objectPath, int, va_list)
{
    // The buffer is emptied first, so a caller that reads it finds an empty string.
    if (returnBuffer) returnBuffer[0] = '\0';
    FytCallFunction(objectPath, szName);
}

void FytCallFunctionVOpti(const char* szName, char* returnBuffer, const char* objectPath, int argCount, va_list args)
{
    FytCallFunctionV(szName, returnBuffer, objectPath, argCount, args);
}
