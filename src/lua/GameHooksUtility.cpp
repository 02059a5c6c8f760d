// The script utilities (see GameHooksUtility.h).
#include "lua/GameHooksUtility.h"

#include <new>

#include "core/Korb.hpp"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GActivity.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "lua/LuaBinding.h"
#include "lua/LuaCheckedFormat.h"
#include "lua/LuaRuntime.h"
#include "main/GameFlowManager.h"
#include "sim/Sim.h"
#include "world/TimeOfDay.h"

namespace GameHooksUtility {

namespace {

// Gives scripts text formatting, a table walk, a metatable query and small hooks that read or
// change the game's state. SPrintf, PrintValue and GetMetatable work on the Lua stack themselves,
// while the other hooks are plain C++ functions that Bind hands to the binding templates.
// Activity_Run and Game_SetTimeOfDay pass their instance through AsActivity and then RaceOf, so a
// wrong object or a missing race ends in null and not in a bad cast.
constexpr int kSPrintfBufferSize = 128;
constexpr int kMaxSPrintfStrings = 5;
constexpr int kLocaliseAmountBufferSize = 32;

// The key and value of each pair in turn, walked the same way; nothing is
// printed. A table nested deeper than tables are kept (one that holds
// itself, say) is not walked further.
void WalkValue(lua_State* state, int depth)
{
    // Needs the value on top of the stack and leaves the stack as it was. The room asked for
    // covers the key, the value and the key copy that one level adds; if Lua cannot grant it, the
    // walk stops here.
    if (!lua_istable(state, -1) || depth >= LuaRuntimeBase::kMaxTableDepth || !lua_checkstack(state, 4)) return;
    lua_pushnil(state);
    while (lua_next(state, -2) != 0) {
        // The key is walked as a copy, and the two pops leave the original on top, because
        // lua_next needs it to find the next pair.
        lua_pushvalue(state, -2);
        WalkValue(state, depth + 1);
        lua_pop(state, 1);
        WalkValue(state, depth + 1);
        lua_pop(state, 1);
    }
}

// The race of an activity, or null when it runs none (or there are no races).
GRaceParameters* RaceOf(GActivity* activity)
{
    return activity != nullptr && GRaceDatabase::Exists() ? GRaceDatabase::Get().GetRaceFromActivity(activity) : nullptr;
}

}  // namespace

GActivity* AsActivity(GRuntimeInstance* instance)
{
    // The type is tested first because the static_cast checks nothing at run time.
    if (instance == nullptr || instance->GetType() != kGameplayObjType_Activity) return nullptr;
    return static_cast<GActivity*>(instance);
}

const char* GetArg(lua_State* state, int n)
{
    const char* arg = luaL_checklstring(state, n, nullptr);
    bAssertMsg(arg != nullptr, "arg != 0");
    return arg;
}

int SPrintf(lua_State* state)
{
    const char* format = GetLocalizedString(FEHashUpper(luaL_checklstring(state, 1, nullptr)));
    // The check above has already raised an error for a missing id, so the count is not negative.
    // With eight arguments it is 7, cut to 5: arguments 2 to 6 are used and the last two ignored.
    int count = lua_gettop(state) - 1;
    if (count > kMaxSPrintfStrings) count = kMaxSPrintfStrings;
    const char* args[kMaxSPrintfStrings] = {};
    for (int i = 0; i < count; ++i) args[i] = GetArg(state, i + 2);
    char text[kSPrintfBufferSize];
    LuaCheckedFormat::FormatStrings(text, sizeof(text), format, args, count);
    lua_pushstring(state, text);
    return 1;
}

int PrintValue(lua_State* state)
{
    if (lua_gettop(state) > 0) WalkValue(state, 0);
    return 0;
}

int GetMetatable(lua_State* state)
{
    const int last = lua_gettop(state);
    if (last == 0) return 0;
    // lua_getmetatable pushes nothing when there is no metatable, so the argument is pushed again
    // and one result is on top either way.
    if (!lua_getmetatable(state, last)) lua_pushvalue(state, last);
    return 1;
}

// A race's data is loaded before its activity starts afresh.
void Activity_Run(GRuntimeInstance* instance)
{
    GActivity* activity = AsActivity(instance);
    bAssertMsg(activity != nullptr, "activity");
    if (activity == nullptr) return;
    if (GRaceParameters* race = RaceOf(activity)) race->BlockUntilLoaded();
    activity->Reset();
    activity->Run();
}

void MiniMap_AddEngagedRace(GRuntimeInstance*) {}

bool Debug_IsDebugScriptActive() { return false; }

float Game_GetSimTime() { return Sim::GetTime(); }

bool Game_IsSplitScreen() { return Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN; }

const char* Game_GetLocalizedString(const char* id) { return GetLocalizedString(FEHashUpper(id)); }

const char* Game_LocaliseAmount(int amount)
{
    static char buffer[kLocaliseAmountBufferSize];
    bSNPrintf(buffer, sizeof(buffer), "%$d", amount);
    return buffer;
}

// When the queue has no room the world is not reloaded.
void Game_ReloadWorld(GRuntimeInstance* activity)
{
    // The event is built in place in memory that the event system hands out, so it is not deleted
    // here.
    if (void* event = EventSys::Event::Allocate(sizeof(EReloadGame), 0)) new (event) EReloadGame(activity);
}

bool Game_IsInfiniteTimeCheatOn() { return bRaceNeverFinish; }
void Game_DisablePause() { DALPauseStates::SetDisablePause(true); }
void Game_EnablePause() { DALPauseStates::SetDisablePause(false); }
void Game_SetCareerContext()
{
    // Without a race status there is no context to set, and the call is ignored.
    if (GRaceStatus::Exists()) GRaceStatus::Get().SetRaceContext(GRace::kRaceContext_Career);
}

// Sets the world to the race's time of day while racing; true when that
// changed it (the script then reloads the world).
bool Game_SetTimeOfDay(GRuntimeInstance* instance)
{
    const GRaceParameters* race = RaceOf(AsActivity(instance));
    if (race == nullptr) return false;
    // The race's own time is only a switch here: a negative one leaves the world alone. The time
    // that is set comes from the sunset flag, so a race with time 0.5 and no sunset sets 0.0, not
    // 0.5.
    if (race->GetTimeOfDay() < 0.0f || TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return false;
    const eTimeOfDay before = GetCurrentTimeOfDay();
    SetCurrentTimeOfDay(race->GetIsSunsetRace() ? 0.9f : 0.0f);
    // Compares eTimeOfDay values, so a new time that falls under the same one returns false.
    return GetCurrentTimeOfDay() != before;
}

void Game_SetChanceOfRain(float) {}
const char* Game_GetDynaIntroMovie(GRuntimeInstance*) { return nullptr; }
const char* Game_GetDynaIntroNIS(GRuntimeInstance*) { return nullptr; }
const char* Game_GetDynaOutroMovie(GRuntimeInstance*) { return nullptr; }
const char* Game_GetDynaOutroNIS(GRuntimeInstance*) { return nullptr; }
void Game_PlayIntroInstruction(GRuntimeInstance*) {}
void Game_GenerateTrackMap() {}

void Bind(lua_State* state)
{
    // These three are registered as plain globals with Lua's own function signature; the hooks
    // below go into the table named last in each call.
    lua_register(state, "SPrintf", &SPrintf);
    lua_register(state, "PrintValue", &PrintValue);
    lua_register(state, "GetMetatable", &GetMetatable);
    BindVoidFunction(state, "Run", &Activity_Run, "Activity");
    BindVoidFunction(state, "AddEngagedRace", &MiniMap_AddEngagedRace, "MiniMap");
    BindFunction(state, "IsDebugScriptActive", &Debug_IsDebugScriptActive, "Debug");
    BindFunction(state, "GetSimTime", &Game_GetSimTime, "Game");
    BindFunction(state, "IsSplitScreen", &Game_IsSplitScreen, "Game");
    BindFunction(state, "GetLocalizedString", &Game_GetLocalizedString, "Game");
    BindFunction(state, "LocaliseAmount", &Game_LocaliseAmount, "Game");
    BindVoidFunction(state, "ReloadWorld", &Game_ReloadWorld, "Game");
    BindFunction(state, "IsInfiniteTimeCheatOn", &Game_IsInfiniteTimeCheatOn, "Game");
    BindVoidFunction(state, "DisablePause", &Game_DisablePause, "Game");
    BindVoidFunction(state, "EnablePause", &Game_EnablePause, "Game");
    BindVoidFunction(state, "SetCareerContext", &Game_SetCareerContext, "Game");
    // The script name differs from the C++ name: scripts call Game.SetCurrentTimeOfDay.
    BindFunction(state, "SetCurrentTimeOfDay", &Game_SetTimeOfDay, "Game");
    BindVoidFunction(state, "SetChanceOfRain", &Game_SetChanceOfRain, "Game");
    BindFunction(state, "GetDynaIntroMovie", &Game_GetDynaIntroMovie, "Game");
    BindFunction(state, "GetDynaIntroNIS", &Game_GetDynaIntroNIS, "Game");
    BindFunction(state, "GetDynaOutroMovie", &Game_GetDynaOutroMovie, "Game");
    BindFunction(state, "GetDynaOutroNIS", &Game_GetDynaOutroNIS, "Game");
    BindVoidFunction(state, "PlayIntroInstruction", &Game_PlayIntroInstruction, "Game");
    BindVoidFunction(state, "GenerateTrackMap", &Game_GenerateTrackMap, "Game");
}

}  // namespace GameHooksUtility
