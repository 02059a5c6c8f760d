// The hooks that take control of racers: damage, staging at the start line,
// forced coasting and stopping, AI goals and the player's navigation aid.
// `Game` racer numbers count from 1; `Game.DestroyRacer` and the `Racer`
// table count from 0.
#pragma once

#include <lua5.1/lua.hpp>

#include "core/umath/UMathTypes.h"

class GRuntimeInstance;
class ISimable;

// Where the player's navigation aid points; the HUD and map read it.
extern UMath::Vector3 gGPSDestination;

// Points the navigation aid at the target (nothing for null); the other
// arguments are not used.
void Game_NavigatePlayerTo(GRuntimeInstance* target, GRuntimeInstance* from, float distance, bool flag);

namespace GameHooksRacerControl {

// Binds every hook below under its script name.
void Bind(lua_State* state);

void Game_ResetPlayerDamage();
void Game_DestroyRacer(int racerIndex);
void Game_ResetTrigger(ISimable* car);
void Game_SetStaging(int racer, int staging);
// Stages every racer, or in a rolling start (not in split screen) puts each
// back on the ground where it is at its speed; a staging makes the AI cars
// rev their engines.
void Game_SetAllStaging(int staging);
// Sends the racer's AI towards the trigger; the player's goal becomes the
// next checkpoint.
void Game_SetRacerGoal(int racer, GRuntimeInstance* trigger);
void Game_MaybeNavPlayer();
void Racer_ForceCoast(int racerIndex);
void Racer_ForceStop(int racerIndex);
void Racer_EndForceStop(int racerIndex);
void Game_UnspawnRacer(int racer);
void Game_ClearPassiveCollisions();

}  // namespace GameHooksRacerControl
