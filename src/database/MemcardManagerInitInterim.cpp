// Interim: the memory-card manager the front-end manager creates at start-up,
// one object for the run, until the save system is built.
#include "database/MemcardManager.h"

void MemcardManager::Init()
{
    static MemcardManager sManager;
    if (spInstance == nullptr) spInstance = &sManager;
}
