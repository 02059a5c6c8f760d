// Interim memory-card manager.
#include "database/MemcardManager.h"

MemcardManager* MemcardManager::spInstance = nullptr;

void MemcardManager::Update(unsigned int) { ++mUpdates; }
