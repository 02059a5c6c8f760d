// The Lua scripting runtime and its companions (post office, game-code
// bindings, attribute accessors), as the gameplay activity starts them.
// Interim: singletons that exist between Init and Shutdown; there is no Lua
// state yet (null) and binding records its calls.
#pragma once


struct lua_State;

class LuaRuntimeBase {
public:
    static LuaRuntimeBase* Get();  // null when none
    lua_State* mState = nullptr;
};

namespace LuaRuntime {
void Init();
void Shutdown();
}

class LuaPostOffice {
public:
    static void Init();
    static void Shutdown();
    static LuaPostOffice* Get();
};

class LuaBindery {
public:
    static void Init();
    static void Shutdown();
    static LuaBindery* Get();
    void BindToGameCode(lua_State* state) { mLastBound = state; ++mBinds; }
    lua_State* mLastBound = nullptr;
    int mBinds = 0;
};

class LuaAttributes {
public:
    static void Init();
    static void Shutdown();
    static LuaAttributes* Get();
    void BindAccessors(lua_State* state) { mLastBound = state; ++mBinds; }
    lua_State* mLastBound = nullptr;
    int mBinds = 0;
};

#include "events/Dudaza.h"

// The handles of the message subscriptions made for the scripts.
struct DudazaHandlerVector {
    static constexpr int kCapacity = 120;
    Dudaza::HHANDLER mHandles[kCapacity] = {};
    int mCount = 0;
};

// Subscribes one handler per message with static data on the "Gameplay" port.
// Interim: there are no script functions to deliver to, so nothing is subscribed.
void BindMessagesToLua(DudazaHandlerVector& handlers);
