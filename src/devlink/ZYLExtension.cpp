#include "devlink/ZYLExtension.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/com/UCOM.h"
#include "devlink/GameState.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "main/GameFlowManager.h"
#include "sim/SimCollisionInfo.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "sound/ZubSound.h"
#include "world/TrackStreamer.h"

namespace Mosk {

namespace {
constexpr const char* kImageText = "zyl_jw2";
constexpr float kCollisionMoveLimit = 1.5f;

TelemetryPlugin* Telemetry() { return MoskInterface::GetTelemetryPlugin(); }

// Where the last collision was reported; x is not compared.
struct LastCollision {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    bool Moved(const UMath::Vector3& p) const
    {
        return std::fabs(p.z - z) > kCollisionMoveLimit || std::fabs(p.y - y) > kCollisionMoveLimit;
    }
    void Keep(const UMath::Vector3& p) { x = p.x, y = p.y, z = p.z; }
};
LastCollision sLastPlayerCollision;
LastCollision sLastAICollision;
char sPreviousLocalized[ZYLExtension::kLocalizedSize];
unsigned int sPreviousDefaultLabel = 0;

const char* EventId()
{
    const GRaceParameters* parms = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    const char* id = parms != nullptr ? parms->GetEventID() : nullptr;
    return id != nullptr ? id : "";
}
}  // namespace

ZYLExtension& ZYLExtension::Instance()
{
    static ZYLExtension sInstance;
    return sInstance;
}

void ZYLExtension::GetReadyToReboot()
{
    if (g_pZubSound != nullptr) g_pZubSound->RestoreDriver();
}

const char* ZYLExtension::GetPlayerCar() { return GetPlayerCar(static_cast<IPlayer*>(nullptr)); }

const char* ZYLExtension::GetPlayerCar(IPlayer* player)
{
    if (player == nullptr) player = IPlayer::First(PLAYER_LOCAL);
    if (player == nullptr || player->GetSimable() == nullptr) return "NONE";
    return GetPlayerCar(player->GetSimable());
}

const char* ZYLExtension::GetPlayerCar(ISimable* simable)
{
    IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    return vehicle != nullptr ? vehicle->GetVehicleName() : "NONE";
}

const char* ZYLExtension::GetScreenName()
{
    if (FrontEndHasControl()) return Instance().mScreenName;
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND) return "FRONT-END";
    if (GRaceStatus::Exists()) {
        switch (GRaceStatus::Get().GetPlayMode()) {
        case kPlayMode_Racing: return "BACK-END-RACING";
        case kPlayMode_Roaming: return "BACK-END-ROAMING";
        default: return "BACK-END";
        }
    }
    return "INVALID";
}

void ZYLExtension::LogScreenName(const char* screenName, int)
{
    char text[kNameSize];
    std::snprintf(text, sizeof(text), "%s", screenName != nullptr ? screenName : "");
    std::memcpy(Instance().mScreenName, text, sizeof(text));
    if (TelemetryPlugin* plugin = Telemetry()) {
        plugin->SetState("ScreenName", text);
        const bool inFrontEnd = TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND;
        plugin->LogAsset(inFrontEnd ? "MENU_SCREENS_FE" : "MENU_SCREENS_GAME", text, nullptr, 1);
    }
}

void ZYLExtension::LogButtonName(const char* name)
{
    std::snprintf(Instance().mButtonName, kNameSize, "%s", name != nullptr ? name : "");
}

void ZYLExtension::LogLocalizedString(const char* strName)
{
    const char* name = strName != nullptr ? strName : "";
    if (std::strncmp(name, sPreviousLocalized, kLocalizedSize - 1) == 0) return;
    if (TelemetryPlugin* plugin = Telemetry()) plugin->LogAsset("Localized String", name, nullptr, 1);
    std::snprintf(sPreviousLocalized, sizeof(sPreviousLocalized), "%s", name);
}

void ZYLExtension::LogDefaultString(unsigned int stringLabel, const char* str)
{
    TelemetryPlugin* plugin = Telemetry();
    if (stringLabel != sPreviousDefaultLabel && plugin != nullptr) {
        const bool racing = TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING;
        const Coordinate3d origin(0.0f, 0.0f, 0.0f);
        plugin->LogEvent("IncorrectString", "DEFAULT STRING", 0.0f, static_cast<int>(stringLabel), 0.0f, GetScreenName(),
                         racing ? "Back-End" : "Front-End", str, "", racing ? GetPlayerPosition() : origin, origin);
    }
    sPreviousDefaultLabel = stringLabel;
}

const char* ZYLExtension::CollisionSeverity(float force)
{
    if (force >= 30000.0f) return "COLLISION_HUGE";
    if (force >= 15000.0f) return "COLLISION_MODERATE";
    if (force >= 5000.0f) return "COLLISION_MEDIUM";
    return "COLLISION_LOW";
}

void ZYLExtension::OnPlayerWorldCollision(const Sim::Collision::Info& cInfo, ISimable* carSimable)
{
    const char* severity = CollisionSeverity(cInfo.force);
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    if (carSimable == nullptr || !carSimable->IsPlayer() || player == nullptr) return;
    const UMath::Vector3 p = player->GetPosition();
    TelemetryPlugin* plugin = Telemetry();
    if (sLastPlayerCollision.Moved(p) && GRaceStatus::Exists() && plugin != nullptr) {
        const bool roaming = GRaceStatus::Get().GetPlayMode() == kPlayMode_Roaming;
        plugin->LogEvent("WORLD", roaming ? "Free Roam" : EventId(), cInfo.force, 0, 0.0f, severity, "", "", kImageText,
                         GetPlayerPosition(), Coordinate3d(0.0f, 0.0f, 0.0f));
    }
    sLastPlayerCollision.Keep(p);
}

void ZYLExtension::OnAIWorldCollision(const Sim::Collision::Info& cInfo)
{
    ISimable* simable = ISimable::FindInstance(cInfo.objA);
    if (simable == nullptr || (GRaceStatus::Exists() && GRaceStatus::Get().GetPlayMode() == kPlayMode_Roaming)) return;
    const UMath::Vector3 p = simable->GetPosition();
    TelemetryPlugin* plugin = Telemetry();
    if (sLastAICollision.Moved(p) && plugin != nullptr && GRaceStatus::Exists()) {
        const Coordinate3d origin(0.0f, 0.0f, 0.0f);
        plugin->LogEvent("WORLD", "COLLISION_AI", cInfo.force, 0, 0.0f, EventId(), "", "", kImageText, origin, origin);
    }
    sLastAICollision.Keep(p);
}

void ZYLExtension::OnCarLoad(bool isInFrontEnd, const char* carName, bool isPlayerCar)
{
    TelemetryPlugin* plugin = Telemetry();
    if (plugin == nullptr) return;
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_LOADING_FRONTEND || isInFrontEnd) {
        plugin->LogAsset("CAR_LOAD_FE", carName, nullptr, 1);
        return;
    }
    plugin->LogAsset("CAR_LOAD_BE", carName, nullptr, 1);
    if (isPlayerCar) {
        ZYLWiiTelemetry::SetState_Car(carName);
        plugin->LogAsset("CAR_DRIVE", carName, nullptr, 1);
    }
}

void ZYLExtension::ResetBEStates()
{
    TelemetryPlugin* plugin = Telemetry();
    if (plugin == nullptr) return;
    plugin->SetState("MapRegion", "NA");
    plugin->SetState("TrackName", "NA");
    plugin->SetState("AutoPilot", "False");
    plugin->SetState("Pursuit", "NA");
    plugin->SetState("Car", "NA");
}

Coordinate3d ZYLExtension::GetPlayerPosition() { return GetPlayerPosition(static_cast<IPlayer*>(nullptr)); }

Coordinate3d ZYLExtension::GetPlayerPosition(IPlayer* player)
{
    if (player == nullptr) player = IPlayer::First(PLAYER_LOCAL);
    if (player == nullptr) return Coordinate3d(0.0f, 0.0f, 0.0f);
    const UMath::Vector3& p = player->GetPosition();
    return Coordinate3d(p.z, -p.x, p.y);
}

Coordinate3d ZYLExtension::GetPlayerPosition(ISimable* racer)
{
    if (racer == nullptr) return Coordinate3d(0.0f, 0.0f, 0.0f);
    const UMath::Vector3& p = racer->GetPosition();
    return Coordinate3d(p.z, -p.x, p.y);
}

const char* ZYLExtension::GetCurrentZoneName() { return TheTrackStreamer.CurrentZoneName; }

const char* ZYLExtension::GetFinishReasonStr(int code)
{
    switch (code) {
    case 1: return "Completed";
    case 3: return "CrossedFinish";
    case 5: return "DidNotFinish";
    case 13: return "Busted";
    case 21: return "Totaled";
    case 33: return "ChallengeCompleted";
    case 133: return "EngineBlown";
    default: return "Unknown";
    }
}

void ZYLExtension::LogMemoryStats(const char* momentOfCapture, const char* memCategory, int memUsed, int memTotal,
                                  float memFragmentation)
{
    TelemetryPlugin* plugin = Telemetry();
    if (plugin == nullptr) return;
    char total[64];
    std::snprintf(total, sizeof(total), "%d", memTotal);
    const Coordinate3d origin(0.0f, 0.0f, 0.0f);
    plugin->LogEvent("MemoryStats", momentOfCapture, 0.0f, memUsed, memFragmentation, memCategory, total, "", kImageText,
                     origin, origin);
}

}  // namespace Mosk
