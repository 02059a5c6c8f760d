// The race gameplay's start-up calls.
// Interim: see GameplayServices.h.
#include "gameplay/GameplayServices.h"


void GManager::Init(const char*) {}
void GRaceDatabase::Init() {}
void GCareer::Init() {}
GManagerBase* GManagerBase::Get()
{
    static GManagerBase base;
    return &base;
}
void InitASinLut() {}
