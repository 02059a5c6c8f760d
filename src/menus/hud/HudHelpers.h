// What every HUD element does with its package and the game's data: the data
// ids the HUD reads, scripts by name, reads with a fallback, seconds on the
// world clock, and the player's racer and the race leader's car.
#pragma once

#include "core/Timer.h"
#include "database/DALManager.h"
#include "events/EventHandles.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEHash.h"
#include "main/TimeManager.h"

class FEImage;
class FEMultiImage;
class FEObject;
class FEString;
class GRacerInfo;
class IPlayer;
class ISimable;

namespace HudUtil {

// Data ids; "per player" ones take the player index as their first parameter.
constexpr int kIdRaceTime = 1007;         // per player, seconds (the time left when time-limited)
constexpr int kIdRoundTimeLeft = 1013;    // per player, seconds of the elimination round
constexpr int kIdCurrentLapTime = 1016;   // per player, seconds
constexpr int kIdBestLapTime = 1023;      // per player, seconds
constexpr int kIdSpeedTrapTotal = 1027;   // per player, in the display units
constexpr int kIdPosition = 1038;         // per player
constexpr int kIdCurrentLap = 1040;       // per player
constexpr int kIdFinished = 1043;         // per player
constexpr int kIdRacersLeft = 1048;       // per player
constexpr int kIdCameraAttached = 1056;   // per player
constexpr int kIdSpeed = 2000;            // per player, in the chosen units
constexpr int kIdSpeedMps = 2001;         // per player
constexpr int kIdRpm = 2002;
constexpr int kIdMaxRpm = 2004;
constexpr int kIdVehicleHeat = 2007;      // per player, the police heat 0 to 1
constexpr int kIdNosBarFill = 2009;       // per player, second parameter the bar; 0 to 1
constexpr int kIdPowerslideRate = 2011;
constexpr int kIdEngineTemperature = 2013;
constexpr int kIdShiftMaxRpm = 2020;
constexpr int kIdShiftRpmRange = 2021;
constexpr int kIdWarmUpMinRpm = 2022;
constexpr int kIdWarmUpMaxRpm = 2023;
constexpr int kIdGear = 2026;
constexpr int kIdShiftPotential = 2027;
constexpr int kIdStaging = 2030;
constexpr int kIdPerfectLaunchRange = 2031;
constexpr int kIdPerfectLaunch = 2032;
constexpr int kIdStalled = 2033;
constexpr int kIdIsTargeted = 2034;
constexpr int kIdFacingWrongWay = 2035;
constexpr int kIdDrivingCameraActive = 2037;
constexpr int kIdBusted = 2039;
constexpr int kIdEngineBlown = 2040;
constexpr int kIdNosInUse = 2049;
constexpr int kIdNosBarEngaged = 2050;     // second parameter: the bar
constexpr int kIdNosBarsAvailable = 2051;
constexpr int kIdSecondNosBarLocked = 2052;
constexpr int kIdNosBarAvailable = 2053;   // second parameter: the bar
constexpr int kIdPowersliding = 2054;
constexpr int kIdPowerslideChain = 2055;
constexpr int kIdDrafting = 2056;
constexpr int kIdAirborne = 2057;
constexpr int kIdTimeLimit = 3004;  // first parameter: the event hash
constexpr int kIdNumLaps = 3005;
constexpr int kIdNumRacers = 3007;
constexpr int kIdTimeLimited = 3016;
constexpr int kIdRunningEventHash = 3018;
constexpr int kIdGaugesOn = 5023;  // per player
constexpr int kIdControllerType = 5033;  // per player
constexpr int kIdScoreOn = 5026;   // per player
constexpr int kIdWidescreen = 5057;
constexpr int kIdCanDisplayWorldMap = 9010;
constexpr int kIdPursuitDuration = 11000;  // per player, seconds
constexpr int kIdPursuitExists = 11003;

// The text shown as set by code, not the label's.
constexpr unsigned long kTextAsSet = 0x2;

inline void RunScript(FEObject* object, const char* script, bool forced)
{
    FE::Object::SetScript(object, FEHashUpper(script), forced);
}
inline bool ScriptIs(FEObject* object, const char* script) { return FE::Object::IsScriptSet(object, FEHashUpper(script)); }
// Runs the script unless it is the one already set.
inline void RunScriptOnce(FEObject* object, const char* script, bool forced)
{
    if (object != nullptr && !ScriptIs(object, script)) RunScript(object, script, forced);
}

// A data id read as an int or a float; `fallback` when it is not answered.
inline int ReadInt(int id, int fallback, int param1 = -1, int param2 = -1)
{
    int value = fallback;
    return gTheDALManager.GetInt(id, value, param1, param2) ? value : fallback;
}
inline float ReadFloat(int id, float fallback, int param1 = -1, int param2 = -1)
{
    float value = fallback;
    return gTheDALManager.GetFloat(id, value, param1, param2) ? value : fallback;
}

// The world clock runs while it is neither 0 nor the largest value.
inline bool WorldTimerRunning()
{
    const s64 now = TimeManager::WorldTimer.mOSTime;
    return now != 0 && static_cast<u64>(now) != ~0ull;
}
inline float WorldSecondsSince(const Timer& then)
{
    Timer elapsed;
    elapsed.mOSTime = TimeManager::WorldTimer.mOSTime - then.mOSTime;
    return elapsed.GetSeconds();
}

// The index per-player data ids take: the player's settings index, else the
// HUD's player number.
int PlayerIndex(IPlayer* player, int playerNumber);
// The player's racer in the running race; null without one.
GRacerInfo* RacerOf(IPlayer* player);
// Whether the player's racer has finished the race (any finish).
bool HasFinished(IPlayer* player);
// The car of the racer in first place; null when there is none.
ISimable* LeaderCar();
void PlaySound(unsigned long key, ISimable* car);
// Whether a message's car handle is the player's own car.
bool IsPlayersCar(IPlayer* player, HSIMABLE car);

// The layered image of that name hash; null when it is another kind.
FEMultiImage* FindMultiImage(const char* package, unsigned int hash);
// The string of that name hash, made to show the text code sets.
FEString* FindTextAsSet(const char* package, unsigned int hash);
// The localised text of the label in the string (null skipped).
void PrintLabel(FEString* string, unsigned int label);
// "%d" of the value in the string and its shadow (either may be null).
void PrintNumber(FEString* string, FEString* shadow, int value);
// Shows the first `level` of the heat-step images and hides the others, each
// unless it already runs that script; whether the last step came up now.
bool ShowHeatSteps(FEImage* const* steps, int count, int level);

}  // namespace HudUtil
