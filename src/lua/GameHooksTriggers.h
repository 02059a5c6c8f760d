// The game hooks that work the world's gameplay triggers (enabling them,
// their icons and effects, dropping them to the ground, firing them by hand,
// engage and gate zones) and answer whether races are unlocked.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;
class GTrigger;

namespace GameHooksTriggers {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// The loaded trigger made from the instance's collection; null for none.
GTrigger* TriggerOf(GRuntimeInstance* instance);

void Game_ShowTriggerIcon(GRuntimeInstance* trigger);
void Game_HideTriggerIcon(GRuntimeInstance* trigger);
void Game_EnableTrigger(GRuntimeInstance* instance, bool enabled, bool particleEffects);
// The instance must have a trigger.
void Game_EnableTriggerIcon(GRuntimeInstance* instance, bool shown);
// Nothing changes where the world has no ground below the trigger.
void Game_SetTriggerOnGround(GRuntimeInstance* trigger);
// As if the first local player's car had driven in; that car is required.
void Game_FireTriggerForPlayer(GRuntimeInstance* trigger);
void Game_PreRaceResetTriggers();
void Game_SpawnIcons();
void Game_EnterEngagableTrigger(GRuntimeInstance* instance);
void Game_ExitEngagableTrigger(GRuntimeInstance* instance);
void Game_EnterGateZone(GRuntimeInstance* instance, const char* text1, const char* text2);
void Game_ExitGateZone(GRuntimeInstance* instance, const char* text1, const char* text2);
bool Game_IsRaceUnlocked(GRuntimeInstance* activity);
bool Game_IsTargetRaceUnlocked(GRuntimeInstance* instance);
void Game_NotifyWantedEventProgress(GRuntimeInstance* activity, bool success);
// The name travels in the message by pointer: it is kept in a small table
// of names that outlives the script's string.
void Game_NotifyMilestoneProgress(const char* milestone, float value);

}  // namespace GameHooksTriggers
