#include "fyt/movie/FytRuntimeInterim.h"

#include "fyt/FytCallFunctionInterim.h"
#include "fyt/FytRuntime.h"
#include "fyt/movie/FytTarget.h"
#include "fyt/scene/FytAnimationTarget.h"

int gbSavedInputsEnabled = 0;

void FytUpdate(unsigned deltaTime, FytAnimLevelE eAnimLevels)
{
    FytUpdateLock();
    FytAnimationTarget* target = FytSimAnimationTarget();
    if (target && !target->_tick(deltaTime, eAnimLevels)) {
        FytSimLinkerUpdate();
        gnCurTick += 1;
        target->mnQueuedInputs = 0;
    }
    FytUpdateUnlock();
}

void FytRender(unsigned long, FytAnimLevelE) {}

void FytAddToInputQueue(FytInputType type, FytInputState state, FytInputController controller)
{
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
    if (returnBuffer) returnBuffer[0] = '\0';
    FytCallFunction(objectPath, szName);
}

void FytCallFunctionVOpti(const char* szName, char* returnBuffer, const char* objectPath, int argCount, va_list args)
{
    FytCallFunctionV(szName, returnBuffer, objectPath, argCount, args);
}
