// The world trigger manager (interim; see WTriggerManager.h).
#include "world/WTriggerManager.h"

void WTriggerManager::Update(float)
{
    fProcessingStimulus = 1;
    ++fUpdates;
}
