#include "devlink/ZYLWiiTelemetry.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "devlink/MoskInterface.h"
#include "devlink/ZYLExtension.h"

namespace Mosk {

TelemetryPlugin* ZYLWiiTelemetry::Plugin()
{
    return mPlugin != nullptr ? mPlugin : MoskInterface::mHostTelemetry;
}

void ZYLWiiTelemetry::Init()
{
    if (!MoskInterface::IsConnected() || MoskInterface::GetTelemetryPlugin() == nullptr) return;
    mPlugin = MoskInterface::GetTelemetryPlugin();
    static const char* const kStates[][2] = {
        {"Race", "0"},       {"ScreenName", "NA"}, {"GameFlowState", "NA"}, {"MapRegion", "NA"}, {"TrackName", "NA"},
        {"AutoPilot", "False"}, {"Language", "NA"}, {"CursorHash", "0"}, {"Car", "NA"},       {"Pursuit", "NA"},
        {"QRLaps", "0"},     {"QRCops", "True"},   {"QRTraffic", "True"},   {"QRPickups", "True"}, {"QRTier", "0"},
        {"QRNumRacers", "0"}, {"QRAISkill", "0"},
    };
    mPlugin->StartStateRegistration();
    for (const auto& state : kStates) mPlugin->RegisterState(state[0], state[1]);
    mPlugin->FinishStateRegistration();
}

void ZYLWiiTelemetry::SetState_Car(const char* carName)
{
    TelemetryPlugin* plugin = Plugin();
    if (plugin != nullptr && carName != nullptr) plugin->SetState("Car", carName);
}

void ZYLWiiTelemetry::SafeLogAsset(const char* category, const char* name, const char* version, int count)
{
    if (TelemetryPlugin* plugin = Plugin()) plugin->LogAsset(category, name, version, count);
}

void ZYLWiiTelemetry::SafeLogEvent(const char* category, const char* name, int intResult, float floatResult,
                                   const char* text1, const char* text2, const char* text3, Coordinate3d coord1,
                                   Coordinate3d coord2)
{
    TelemetryPlugin* plugin = Plugin();
    if (plugin == nullptr) return;
    char image[128];
    std::snprintf(image, sizeof(image), "%s_%s", mZoneName, mZoneName);
    plugin->LogEvent(category, name, mGameTime, intResult, floatResult, text1, text2, text3, image, coord1, coord2);
}

void ZYLWiiTelemetry::RaceEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                                const char* text2, Coordinate3d coord)
{
    if (Plugin() == nullptr) return;
    mGameTime = time;
    SafeLogEvent("Race", name, intResult, floatResult, text1, ZYLExtension::GetCurrentZoneName(), text2, coord, coord);
}

void ZYLWiiTelemetry::BoostEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                                 const char* text2, Coordinate3d coord)
{
    if (Plugin() == nullptr) return;
    mGameTime = time;
    SafeLogEvent("Boost", name, intResult, floatResult, text1, text2, nullptr, coord, coord);
}

void ZYLWiiTelemetry::DamageEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                                  const char* text2, Coordinate3d coord)
{
    if (Plugin() == nullptr) return;
    mGameTime = time;
    if (time <= LastEventLoged + kDamageInterval) return;
    LastEventLoged = time;
    SafeLogEvent("Damage", name, intResult, floatResult, text1, text2, nullptr, coord, coord);
}

void ZYLWiiTelemetry::UntaggedSurface(const char* info, float x, float y, float z, const char* surfaceText)
{
    if (Plugin() == nullptr) return;
    if (std::fabs(x - previousx) > kSurfaceDistance || std::fabs(y - previousy) > kSurfaceDistance ||
        std::fabs(z - previousz) > kSurfaceDistance) {
        const Coordinate3d at(x, y, z);
        SafeLogEvent("UntaggedSurface", info, 0, 0.0f, surfaceText, ZYLExtension::GetCurrentZoneName(), nullptr, at, at);
    }
    previousx = x, previousy = y, previousz = z;
}

void ZYLWiiTelemetry::HomeMenuToggle(int where, bool opened)
{
    if (Plugin() == nullptr) return;
    if (opened) {
        TickWhenEnteredMenu = mGameTime;
        SafeLogAsset("HomeMenuOpen", MapOrScreen(where), nullptr, 1);
    } else {
        const Coordinate3d origin(0.0f, 0.0f, 0.0f);
        SafeLogEvent("HomeMenuClosed", MapOrScreen(where), 0, mGameTime - TickWhenEnteredMenu, nullptr, nullptr, nullptr,
                     origin, origin);
    }
}

namespace {
// Joins the texts into `out`, cut at its size.
void Join(char* out, size_t size, std::initializer_list<const char*> texts)
{
    size_t at = 0;
    for (const char* text : texts)
        for (const char* c = text; c != nullptr && *c != 0 && at + 1 < size; ++c) out[at++] = *c;
    out[at] = 0;
}
}  // namespace

const char* ZYLWiiTelemetry::MapOrScreen(int where)
{
    static char sText[kLocationSize];
    char part[kLocationSize];
    switch (where) {
    case 1:
        Join(part, sizeof(part), {mScreenName, "::", mPopupName});
        Join(sText, sizeof(sText), {"[InFrontEnd] ", part});
        break;
    case -1: Join(sText, sizeof(sText), {"[Loading] ", mScreenName, ">>", mMapName}); break;
    case 0:
        Join(part, sizeof(part), {mMapName, "::", mZoneName});
        Join(sText, sizeof(sText), {"[InGame] ", part});
        break;
    default: Join(sText, sizeof(sText), {"[Unknown Location]"}); break;
    }
    return sText;
}

}  // namespace Mosk
