// The gameplay manager (interim; see GManager.h).
#include "gameplay/GManager.h"

#include "database/DALManager.h"
#include "gameplay/GRuntimeInstance.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"

GManager& GManager::Get()
{
    static GManager manager;
    return manager;
}

void GManager::Init(const char*)
{
    Get();
    CustomWorld_AddKeyboardFunctions();
}

void GManager::Update(float dt)
{
    CallLog::Record("GManager::Update %g", static_cast<double>(dt));
    CTK::Manager::instance()->update();
    CustomWorld::Instance()->UpdateGame(dt);
}

GManagerBase* GManagerBase::Get() { return &GManager::Get(); }

GRuntimeInstance* GManagerBase::FindInstance(unsigned long key) { return GRuntimeInstance::FindByKey(key); }

bool GManager::IsSingleMultiplayerRace()
{
    int mode = 0;
    if (!gTheDALManager.GetInt(DALManager::kEventInterface, mode)) return false;
    return mode == 3 || mode == 7 || mode == 8;
}
