// Interim: trigger and grid-element updates, empty until the world exists.
#include "world/WTriggerInterim.h"

void WTriggerManager::Update(float) {}
void WGridManagedDynamicElem::UpdateElems() {}
