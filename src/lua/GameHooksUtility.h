// The script utilities that belong to no hook family: text formatting, table
// walking, metatables, running activities and the small queries of `Game`.
#pragma once

#include <lua5.1/lua.hpp>

class GActivity;
class GRuntimeInstance;

namespace GameHooksUtility {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// The instance as an activity; null for anything else.
GActivity* AsActivity(GRuntimeInstance* instance);

// The n-th argument as a string; a script error for a value that is neither
// string nor number.
const char* GetArg(lua_State* state, int n);

// SPrintf(id, ...): the localised text of id filled with up to five strings.
int SPrintf(lua_State* state);
// PrintValue(v): walks a table; prints nothing.
int PrintValue(lua_State* state);
// GetMetatable(v): the metatable of the last argument, else the argument.
int GetMetatable(lua_State* state);

void Activity_Run(GRuntimeInstance* activity);
void MiniMap_AddEngagedRace(GRuntimeInstance* activity);
bool Debug_IsDebugScriptActive();
float Game_GetSimTime();
bool Game_IsSplitScreen();
const char* Game_GetLocalizedString(const char* id);
// The text is kept in one 32-character buffer that the next call overwrites.
const char* Game_LocaliseAmount(int amount);
void Game_ReloadWorld(GRuntimeInstance* activity);
bool Game_IsInfiniteTimeCheatOn();
void Game_DisablePause();
void Game_EnablePause();
void Game_SetCareerContext();
bool Game_SetTimeOfDay(GRuntimeInstance* activity);
void Game_SetChanceOfRain(float chance);
const char* Game_GetDynaIntroMovie(GRuntimeInstance* activity);
const char* Game_GetDynaIntroNIS(GRuntimeInstance* activity);
const char* Game_GetDynaOutroMovie(GRuntimeInstance* activity);
const char* Game_GetDynaOutroNIS(GRuntimeInstance* activity);
void Game_PlayIntroInstruction(GRuntimeInstance* activity);
void Game_GenerateTrackMap();

}  // namespace GameHooksUtility
