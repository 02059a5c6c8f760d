// The runtime's game-code bindings and attribute accessors.
// Interim: singletons that exist between Init and Shutdown; binding records
// its calls, also in the call log.
#pragma once

#include <lua5.1/lua.hpp>

#include "core/CallLog.h"


class LuaBindery {
public:
    static void Init();
    static void Shutdown();
    static LuaBindery* Get();
    void BindToGameCode(lua_State* state)
    {
        mLastBound = state;
        ++mBinds;
        CallLog::Record("LuaBindery::BindToGameCode");
    }
    // Gives the value on top of the stack the metatable registered under
    // `name` (none when no such metatable was registered).
    void AttachMetatable(lua_State* state, const char* name)
    {
        luaL_getmetatable(state, name);
        lua_setmetatable(state, -2);
    }
    lua_State* mLastBound = nullptr;
    int mBinds = 0;
};

class LuaAttributes {
public:
    static void Init();
    static void Shutdown();
    static LuaAttributes* Get();
    void BindAccessors(lua_State* state)
    {
        mLastBound = state;
        ++mBinds;
        CallLog::Record("LuaAttributes::BindAccessors");
    }
    lua_State* mLastBound = nullptr;
    int mBinds = 0;
};
