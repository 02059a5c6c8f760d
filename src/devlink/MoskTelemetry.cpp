// The developer link's telemetry plug-in and the game's telemetry states (interim; see MoskInterface.h).
#include "devlink/MoskInterface.h"

namespace Mosk {

void TelemetryPlugin::SetState(const char* name, const char* value)
{
    if (!mEnabled) return;
    mLastName = name;
    mLastValue = value;
    ++mSent;
}

void ZYLExtension::ResetBEStates() {}

}  // namespace Mosk
