// The developer link's telemetry plug-in and the game's telemetry states (interim; see MoskInterface.h).
#include "devlink/MoskInterface.h"

#include <cstdio>
#include <cstring>

#include "sim/interfaces/ISimable.h"

namespace Mosk {

void TelemetryPlugin::SetState(const char* name, const char* value)
{
    if (!mEnabled) return;
    mLastName = name;
    mLastValue = value;
    ++mSent;
    if (name == nullptr) return;
    int slot = 0;
    while (slot < mNumStates && std::strncmp(mStateNames[slot], name, kValueSize - 1) != 0) ++slot;
    if (slot == kMaxStates) return;
    if (slot == mNumStates) ++mNumStates;
    std::snprintf(mStateNames[slot], sizeof(mStateNames[slot]), "%s", name);
    std::snprintf(mStateValues[slot], sizeof(mStateValues[slot]), "%s", value != nullptr ? value : "");
    mLastValue = mStateValues[slot];
}

const char* TelemetryPlugin::GetState(const char* name) const
{
    for (int i = 0; i < mNumStates && name != nullptr; ++i)
        if (std::strncmp(mStateNames[i], name, kValueSize - 1) == 0) return mStateValues[i];
    return nullptr;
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

const char* ZYLExtension::GetPlayerCar(ISimable*) { return ""; }

Coordinate3d ZYLExtension::GetPlayerPosition(ISimable* racer)
{
    if (racer == nullptr) return Coordinate3d(0.0f, 0.0f, 0.0f);
    const UMath::Vector3& p = racer->GetPosition();
    return Coordinate3d(p.x, p.y, p.z);
}

}  // namespace Mosk
