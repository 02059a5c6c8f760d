// The game hooks of speed traps, speed cameras and awards: which traps
// count, a car crossing a trap, hiding traps every local player has passed,
// speed-camera zones, points and cash with the player's units, and the
// style-score reset.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;
class ISimable;

namespace GameHooksAwards {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// The flasher script and icon of a speed-trap crossing, and the penalty script.
constexpr int kScriptSpeedTrapFlasher = static_cast<int>(0x8AB83EDBu);
constexpr int kScriptPenaltyFlasher = static_cast<int>(0xA6797F23u);
// Localised unit names of crossing speeds, and the two lines of a penalty.
constexpr unsigned int kTextUnitMph = 0xBC911BE3u;
constexpr unsigned int kTextUnitKmh = 0xBC911361u;
constexpr unsigned int kTextPenaltyTitle = 0x862A0519u;
constexpr unsigned int kTextPenaltyBody = 0x89A159A3u;
// The trigger attribute of the heat a speed-camera violation adds.
constexpr unsigned int kSpeedCameraHeatKey = 0xE4620B6Bu;
// Seconds after leaving a speed-camera zone in which entries are ignored.
constexpr float kSpeedCameraRearm = 0.5f;

// Only outside races and pursuits, for a trap the gameplay manager keeps.
bool Game_IsActiveSpeedTrap(GRuntimeInstance* trap);
// `speedKmh` is the crossing speed; `trapReference` names the trap's record.
void Game_NotifySpeedTrapTriggered(GRuntimeInstance* trap, GRuntimeInstance* trapReference, ISimable* car,
                                   float speedKmh);
bool Game_ShouldHideSpeedTrap(GRuntimeInstance* trapReference);
// Enters the camera's zone, or leaves it (counting an obeyed or violated limit).
void Game_TriggerSpeedCameraZone(GRuntimeInstance* trigger, ISimable* car);
// Cars that are not racing get no points but their player still sees the reaction.
void Game_AwardPoints(ISimable* car, float points);
void Game_AwardCash(ISimable* car, float amount);
void Game_AwardPlayerBounty(int amount);
void Game_ResetInTheZone();

}  // namespace GameHooksAwards
