// The game's telemetry layer over the telemetry plug-in: it registers the
// game's states after connecting, fills in what every game event shares
// (game time, zone, image text) and throttles the busiest events. Nothing is
// sent before `Init`.
#pragma once

#include "devlink/link/TelemetryPlugin.h"

namespace Mosk {

class ZYLWiiTelemetry {
public:
    static constexpr int kScreenNameSize = 128;
    static constexpr int kMapNameSize = 64;
    static constexpr int kZoneNameSize = 32;
    static constexpr int kLocationSize = 256;
    static constexpr float kDamageInterval = 1.0f;
    static constexpr float kSurfaceDistance = 10.0f;

    // Takes the link's telemetry plug-in and registers the game's states (once, when connected).
    static void Init();
    static void SetState_Car(const char* carName);
    static void RaceEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                          const char* text2, Coordinate3d coord);
    // A race event with one text (the car, or the finish reason) at the game time so far.
    static void RaceEvent(const char* name, const char* text1, Coordinate3d coord)
    {
        RaceEvent(name, mGameTime, 0, 0.0f, text1, nullptr, coord);
    }
    static void BoostEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                           const char* text2, Coordinate3d coord);
    // At most one damage event a second of game time.
    static void DamageEvent(const char* name, float time, int intResult, float floatResult, const char* text1,
                            const char* text2, Coordinate3d coord);
    // Reports a wheel on an untagged surface once it is over 10 from the last report on some axis.
    static void UntaggedSurface(const char* info, float x, float y, float z, const char* surfaceText);
    // The home-button menu opened (an asset) or closed (an event with how long it was open).
    static void HomeMenuToggle(int where, bool opened);
    // The location text: 1 front end, -1 loading, 0 in game.
    static const char* MapOrScreen(int where);
    static void SafeLogAsset(const char* category, const char* name, const char* version, int count);
    static void SafeLogEvent(const char* category, const char* name, int intResult, float floatResult,
                             const char* text1, const char* text2, const char* text3, Coordinate3d coord1,
                             Coordinate3d coord2);

    // The plug-in taken at `Init`; before it, a host test's stand-in for a connected link.
    static TelemetryPlugin* Plugin();

    static inline TelemetryPlugin* mPlugin = nullptr;
    static inline float mGameTime = 0.0f;
    static inline char mScreenName[kScreenNameSize] = {};
    static inline char mPopupName[kScreenNameSize] = {};
    static inline char mMapName[kMapNameSize] = {};
    static inline char mZoneName[kZoneNameSize] = {};
    static inline float LastEventLoged = 0.0f;
    static inline float previousx = 0.0f, previousy = 0.0f, previousz = 0.0f;
    static inline float TickWhenEnteredMenu = 0.0f;
};

}  // namespace Mosk
