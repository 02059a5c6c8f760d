// The runtime's game-code bindings and attribute accessors.
// Interim: singletons that exist between Init and Shutdown; binding records
// its calls, also in the call log.
#pragma once

#include "core/CallLog.h"

struct lua_State;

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
