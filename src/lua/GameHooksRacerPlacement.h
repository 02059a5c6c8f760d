// The hooks that put cars where the race needs them: start positions on the
// grid, warps to triggers, markers and road nodes, the player's saved
// position and resets. `Game` racer numbers count from 1.
#pragma once

#include <lua5.1/lua.hpp>

#include "core/umath/UMathTypes.h"

class GRuntimeInstance;
class IPlayer;
class ISimable;

// The player's position and heading kept by Game.SavePlayerPosition; a
// zero heading means none is kept.
extern UMath::Vector3 SavedPosition_Player;
extern UMath::Vector3 SavedDirection_Player;

// Places the car on grid slot `slot` at the marker and makes that its
// racer's start. Nothing without a race; a null car is reported.
void Game_SetPlayerIndexStartPosition(GRuntimeInstance* marker, ISimable* car, int slot);
// Every racer on the grid at the marker: the humans take the first slots.
void Game_SetPlayersStartPosition(GRuntimeInstance* marker);

namespace GameHooksRacerPlacement {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// Scripts pass no player: a null player is the first local player.
void Game_SetPlayerStartPosition(GRuntimeInstance* marker, IPlayer* player);
void Game_SaveStartPositions();
void Game_RestoreStartPositions();
// Streams the world in at the trigger (with the warp loading screen while
// that takes), then puts every local player's car on its grid slot there.
void Game_WarpPlayerToTrigger(GRuntimeInstance* trigger);
// Puts the car (racer 1's for null) on a road node within 500 m, keeping its
// general direction; nothing when there is none.
void Game_WarpToNearestNavNode(ISimable* car, bool onRaceRoute);
void Game_MoveRacerToMarker(int racer, GRuntimeInstance* marker);
void Game_SavePlayerPosition();
// Nothing before a position was saved.
void Game_RestorePlayerPosition();
// Resets the player's car at the world's reset position.
void Game_ResetPlayer();

}  // namespace GameHooksRacerPlacement
