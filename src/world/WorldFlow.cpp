// The world services around a race load (interim; see WorldFlow.h).
#include "world/WorldFlow.h"

#include "core/CallLog.h"

namespace {
WWorld sWorld;
}  // namespace

void WWorld::Init()
{
    CallLog::Record("WWorld::Init");
    if (fgWorld == nullptr) fgWorld = &sWorld;
}

void WWorld::Close() { CallLog::Record("WWorld::Close"); }

void LoadPrecullerBooBooScripts() {}
void EstablishRemoteMurvaneConnection() {}
void ServiceSpaceNodes() {}
