// The stand-in gameplay manager of the test programs (see TestGameplayManager.h).
#include "support/TestGameplayManager.h"

#include "gameplay/GCareer.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceDatabase.h"

namespace {
GManager* gStandIn = nullptr;
}

void InstallTestGameplayManager()
{
    if (GCareer::Get() == nullptr) GCareer::Init();
    if (GManagerBase::mObj != nullptr) return;
    gStandIn = new GManager();
    GManagerBase::mObj = gStandIn;
    gStandIn->InitializeInternalData();
    gStandIn->AllocateIcons();
}

void RemoveTestGameplayManager()
{
    delete GCareer::Get();  // start-up makes the career too
    GRaceDatabase::Shutdown();  // and the race database
    if (gStandIn == nullptr) return;
    if (GManagerBase::mObj == gStandIn) GManagerBase::mObj = nullptr;
    delete gStandIn;
    gStandIn = nullptr;
}
