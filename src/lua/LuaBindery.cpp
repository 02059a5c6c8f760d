// The bindery (see LuaBindery.h) and the object checks of method calls.
#include "lua/LuaBindery.h"

#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GCareer.h"
#include "gameplay/GRaceStatus.h"
#include "lua/GameHooksAwards.h"
#include "lua/GameHooksCinematics.h"
#include "lua/GameHooksCore.h"
#include "lua/GameHooksHud.h"
#include "lua/GameHooksPolice.h"
#include "lua/GameHooksRaceFlow.h"
#include "lua/GameHooksRacerControl.h"
#include "lua/GameHooksRacerPlacement.h"
#include "lua/GameHooksRacerQueries.h"
#include "lua/GameHooksTriggers.h"
#include "lua/GameHooksUtility.h"
#include "lua/LuaBinding.h"
#include "lua/LuaObjectMethods.h"
#include "sim/interfaces/ISimable.h"

// Builds the tables and metatables through which scripts reach game code, and resolves the object
// of a method call. BindToGameCode sets up the core functions and the box metatables, then
// BindCustomMethods lets each hook family add its own. GetGlobalTable and SetInGlobalTable bracket
// one binding: the first starts from an empty stack, the caller pushes a name and a function, and
// the second stores them and empties the stack again. At call time the Self specialisations accept
// argument 1 only if its metatable fits and its object is live.
LuaBindery* LuaBindery::fObj = nullptr;

void LuaBindery::Init()
{
    bAssertMsg(fObj == nullptr, "fObj == NULL");
    fObj = new (kMemCategory_Lua, "LuaBindery", 0) LuaBindery;
    bAssertMsg(fObj != nullptr, "fObj");
}

void LuaBindery::Shutdown()
{
    bAssertMsg(fObj != nullptr, "fObj");
    delete fObj;
    fObj = nullptr;
}

LuaBindery* LuaBindery::Get()
{
    bAssertMsg(fObj != nullptr, "fObj");
    return fObj;
}

// The table is read raw: the globals lookup would turn a name beginning with
// E or M into an event or message function.
void LuaBindery::GetGlobalTable(lua_State* state, const char* tableName)
{
    bAssertMsg(lua_gettop(state) == 0, "lua_gettop( luaState ) == 0");
    if (tableName == nullptr) return;
    lua_pushstring(state, tableName);
    lua_rawget(state, LUA_GLOBALSINDEX);
    if (lua_isnil(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_pushstring(state, tableName);
        // The copy is used up by the store into the globals, which leaves the new table itself on
        // the stack for the caller.
        lua_pushvalue(state, -2);
        lua_settable(state, LUA_GLOBALSINDEX);
    }
}

void LuaBindery::SetInGlobalTable(lua_State* state, const char* tableName)
{
    if (tableName != nullptr) {
        // The stack holds table, key, value; the store takes the top two and the pop removes the
        // table. With a null name there is no table below, so a pop would be one too many.
        lua_settable(state, -3);
        lua_pop(state, 1);
    } else {
        lua_settable(state, LUA_GLOBALSINDEX);
    }
    bAssertMsg(lua_gettop(state) == 0, "lua_gettop( luaState ) == 0");
}

void LuaBindery::LoadMetatable(lua_State* state, const char* name)
{
    // luaL_newmetatable pushes the table either way but returns 0 when the name is already
    // registered, so entries added since the first call survive. The caller has to pop the table.
    if (luaL_newmetatable(state, name)) {
        lua_pushstring(state, "__index");
        lua_pushvalue(state, -2);
        lua_settable(state, -3);
        // The extra copy becomes the registry key, and the metatable stays on top as the result.
        lua_pushvalue(state, -1);
        lua_pushstring(state, name);
        lua_settable(state, LUA_REGISTRYINDEX);
    }
}

void LuaBindery::AttachMetatable(lua_State* state, const char* name)
{
    luaL_getmetatable(state, name);
    lua_setmetatable(state, -2);
}

void LuaBindery::BindToGameCode(lua_State* state)
{
    // Randomize is pushed as a plain Lua function, so its binding is written out by hand.
    GetGlobalTable(state, "Table");
    lua_pushstring(state, "Randomize");
    lua_pushcclosure(state, &GameHooksCore::Table_Randomize, 0);
    SetInGlobalTable(state, "Table");

    BindVoidFunction(state, "Print", &GameHooksCore::Debug::Debug_Print, "Debug");
    BindVoidFunction(state, "Assert", &GameHooksCore::Debug::Debug_Assert, "Debug");
    BindVoidFunction(state, "SetTimer", &GameHooksCore::Game::SetTimer, "Game");
    BindVoidFunction(state, "KillTimer", &GameHooksCore::Game::KillTimer, "Game");
    // The boxes that results and singletons carry find their metatables even
    // before a method is bound in them.
    for (const char* name : {LuaBoxes::kInstanceMeta, LuaBoxes::kRaceStatusMeta, LuaBoxes::kRacerInfoMeta,
                             LuaBoxes::kCareerMeta, LuaBoxes::kSimableMeta}) {
        LoadMetatable(state, name);
        // LoadMetatable leaves its table on the stack, and GetGlobalTable asserts that the stack
        // is empty.
        lua_pop(state, 1);
    }
    BindCustomMethods(state);
}

void LuaBindery::BindCustomMethods(lua_State* state)
{
    GameHooksUtility::Bind(state);
    LuaObjectMethods::Bind(state);
    GameHooksRacerQueries::Bind(state);
    GameHooksRacerPlacement::Bind(state);
    GameHooksRacerControl::Bind(state);
    GameHooksRaceFlow::Bind(state);
    GameHooksHud::Bind(state);
    GameHooksTriggers::Bind(state);
    GameHooksAwards::Bind(state);
    GameHooksPolice::Bind(state);
    GameHooksCinematics::Bind(state);
}

// ---- the object of a method call --------------------------------------------------------

namespace {

void* CheckedBox(lua_State* state, const char* meta, bool live)
{
    // The metatable is checked first, so an argument of the wrong kind gets Lua's usual type error
    // and only a dead box gets the "live" message. Both errors leave the function, so a returned
    // word is neither null nor dead.
    luaL_checkudata(state, 1, meta);
    void* word = LuaBoxes::BoxedWord(state, 1);
    if (!live || word == nullptr) luaL_argerror(state, 1, lua_pushfstring(state, "live %s expected", meta));
    return word;
}

}  // namespace

namespace LuaBinding {

template <>
GRaceStatus* Self<GRaceStatus>(lua_State* state)
{
    // The boxed address is compared with the current race status and not followed. The null test
    // matters between races, when fObj is null and a null word would match it.
    void* word = LuaBoxes::BoxedWord(state, 1);
    return static_cast<GRaceStatus*>(
        CheckedBox(state, LuaBoxes::kRaceStatusMeta, word != nullptr && word == GRaceStatus::fObj));
}

template <>
GRacerInfo* Self<GRacerInfo>(lua_State* state)
{
    void* word = LuaBoxes::BoxedWord(state, 1);
    bool live = false;
    if (GRaceStatus* race = GRaceStatus::fObj)
        for (GRacerInfo& racer : race->mRacerInfo) live = live || word == &racer;
    return static_cast<GRacerInfo*>(CheckedBox(state, LuaBoxes::kRacerInfoMeta, live));
}

template <>
GCareer* Self<GCareer>(lua_State* state)
{
    void* word = LuaBoxes::BoxedWord(state, 1);
    // If both sides are null they compare equal, but CheckedBox still refuses a null word.
    return static_cast<GCareer*>(CheckedBox(state, LuaBoxes::kCareerMeta, word == GCareer::Get()));
}

template <>
ISimable* Self<ISimable>(lua_State* state)
{
    ISimable* simable = LuaBoxes::BoxedSimable(state, 1);
    // Called for its errors alone: the pointer returned is the one BoxedSimable resolved, not the
    // boxed word.
    CheckedBox(state, LuaBoxes::kSimableMeta, simable != nullptr);
    return simable;
}

}  // namespace LuaBinding
