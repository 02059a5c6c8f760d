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

void TelemetryPlugin::LogEvent(const char* category, const char* name, float, int, float, const char* text1,
                               const char* text2, const char*, const char*, Coordinate3d, Coordinate3d)
{
    if (!mEnabled) return;
    mLastEventCategory = category;
    mLastEventName = name;
    mLastEventText1 = text1;
    mLastEventText2 = text2;
    ++mEvents;
}

void ZYLExtension::ResetBEStates() {}

}  // namespace Mosk
