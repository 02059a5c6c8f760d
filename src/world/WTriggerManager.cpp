// The world trigger manager (interim; see WTriggerManager.h).
#include "world/WTriggerManager.h"

#include "core/memory/MemoryOperators.h"

void WTriggerManager::Init()
{
    delete fgTriggerManager;
    fgTriggerManager = new (kMemCategory_Physics, "WTriggerManager", 0) WTriggerManager;
}

void WTriggerManager::Update(float)
{
    fProcessingStimulus = 1;
    ++fUpdates;
}
