// The game hooks that put police into a race and steer the pursuit rules:
// cops spawned near a racer out of the player's sight, cop spawners and
// roadblocks fired by triggers, lock-outs, threat ranges and resets between
// attempts, and the scripted cars and traffic spawners of the gameplay data.
#pragma once

#include <lua5.1/lua.hpp>

#include "core/umath/UMathTypes.h"

class GRuntimeInstance;
class ISimable;

// Read by the police AI: the cops stay on the road once a pursuit is over.
extern bool gCopsStickAround;

namespace GameHooksPolice {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// Radius of the out-of-sight spawn of `Game.SpawnCop`, and the number of
// places tried before the spawn is given up.
constexpr float kSpawnCopRadius = 100.0f;
constexpr int kOutOfSightTries = 10;

// Whether a world position lies behind the first player's camera; false
// while that view has no camera.
bool IsBehindCamera(const UMath::Vector3& position);

void Game_SpawnCopNearRacer(int racer, float radius, bool inPursuit);
void Game_SpawnCop(GRuntimeInstance* instance, const char* name, bool inPursuit, bool inRoadblock,
                   bool botherOnly1stRacer);
void Game_SpawnPatrolCar();
void Game_SpawnBotherCopCharacter(GRuntimeInstance* instance);
void Game_NoNewPursuitsOrCops();
void Game_AllowNewPursuitsOrCops();
void Game_ForcePursuitStart(float lowThreat, float highThreat);
void Game_ResetCops();
void Game_ResetCopsForRestart(bool kill);
void Game_ResetDidOneCopSpawn();
void Game_ResetDeploymentCount();
void Game_AllCopsFlee();
void Game_SetLowThreat(int threat);
void Game_SetHighThreat(int threat);
void Game_SetCopsStickAroundFlag(bool stay);
void Game_TriggerCopsSpawner(GRuntimeInstance* trigger, ISimable* car);
void Game_TriggerRoadblock(GRuntimeInstance* trigger, ISimable* car);
// Bound under its own name: the script key keeps the prefix.
void Game_NotifyCopMadeALap(ISimable* car);
void Game_NotifyTriggerTrafficSpawnToggle(GRuntimeInstance* marker, ISimable* car);
void Game_NotifyTriggerScriptedCar(GRuntimeInstance* character);
void Game_SpawnCharacter(GRuntimeInstance* character, GRuntimeInstance* marker, GRuntimeInstance* goal, float speed);
void Game_UnspawnAllCharacters();
void Game_PlayBustedSFX();
void Game_PlayEvadedSFX();
void Game_PlayEscapedSFX();
void Game_PlayTotalledSFX();

}  // namespace GameHooksPolice
