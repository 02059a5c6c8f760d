// The gameplay manager (interim; see GManager.h).
#include "gameplay/GManager.h"

#include "gameplay/GRuntimeInstance.h"

GManager& GManager::Get()
{
    static GManager manager;
    return manager;
}

void GManager::Init(const char*) { Get(); }

GManagerBase* GManagerBase::Get() { return &GManager::Get(); }

GRuntimeInstance* GManagerBase::FindInstance(unsigned long key) { return GRuntimeInstance::FindByKey(key); }
