// The developer link's game-facing functions: what screen the game shows and
// which option is highlighted, the player's car and position, and telemetry
// of screens, strings, world collisions, car loads and memory use. Each
// function that sends telemetry does nothing while the telemetry plug-in
// does not exist.
#pragma once

#include "devlink/link/TelemetryPlugin.h"

class IPlayer;
class ISimable;
namespace Sim { namespace Collision { struct Info; } }

namespace Mosk {

class ZYLExtension {
public:
    static constexpr int kNameSize = 64;
    static constexpr int kLocalizedSize = 128;

    static ZYLExtension& Instance();

    // Readies the console for a restart the tool asked for.
    static void GetReadyToReboot();
    // The car name of the first local player, of a player, or of a car: "NONE" without one.
    static const char* GetPlayerCar();
    static const char* GetPlayerCar(IPlayer* player);
    static const char* GetPlayerCar(ISimable* simable);
    static const char* GetScreenName();
    // Keeps the screen name (cut to 63 characters) and reports it.
    static void LogScreenName(const char* screenName, int option);
    static const char* GetButtonName() { return Instance().mButtonName; }
    // Keeps the highlighted option's name (cut to 63 characters).
    static void LogButtonName(const char* name);
    static void LogLocalizedString(const char* strName);
    static void LogDefaultString(unsigned int stringLabel, const char* str);
    static void OnPlayerWorldCollision(const Sim::Collision::Info& cInfo, ISimable* carSimable);
    static void OnAIWorldCollision(const Sim::Collision::Info& cInfo);
    static const char* CollisionSeverity(float force);
    static void OnCarLoad(bool isInFrontEnd, const char* carName, bool isPlayerCar);
    // Resets the race-side telemetry states (every game flow change).
    static void ResetBEStates();
    // The player's position in the tool's axes: (z, -x, y); (0, 0, 0) without a player.
    static Coordinate3d GetPlayerPosition();
    static Coordinate3d GetPlayerPosition(IPlayer* player);
    static Coordinate3d GetPlayerPosition(ISimable* racer);
    static const char* GetCurrentZoneName();
    static const char* GetFinishReasonStr(int code);
    static void LogMemoryStats(const char* momentOfCapture, const char* memCategory, int memUsed, int memTotal,
                               float memFragmentation);

    // The race-flow state the race hooks set (1 racing, 2 post race); the
    // link itself does not read it.
    static inline int mRecordState = 0;

    char mScreenName[kNameSize] = {};
    char mButtonName[kNameSize] = {};
};

}  // namespace Mosk
