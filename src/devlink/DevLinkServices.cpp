// The developer tools link's start-up calls.
// Interim: see DevLinkServices.h.
#include "devlink/DevLinkServices.h"

#include "core/CallLog.h"

#include "devlink/MoskInterface.h"

int Mosk::HostInstanceCount = 0;

void Mosk::MoskInterface::CreateInstance()
{
    static MoskInterface link;
    mInstance = &link;
    ++HostInstanceCount;
}
bool Mosk::MoskInterface::StartMosk() { return false; }
void InitScreenPrintf() {}
void DebugVehicleSelection::Init()
{
    static DebugVehicleSelection selection;
    if (mThis == nullptr) mThis = &selection;
}

void DebugWorld::Init()
{
    static DebugWorld world;
    if (mThis == nullptr) mThis = &world;
}

void DebugVehicleSelection::Service() { CallLog::Record("DebugVehicleSelection::Service"); }
void DebugWorld::Service() { CallLog::Record("DebugWorld::Service"); }
