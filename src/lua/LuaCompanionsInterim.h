// The runtime's companions as the gameplay activity starts them.
// Interim: singletons that exist between Init and Shutdown; binding records
// its calls, the post office subscribes nothing and its directory of script
// posts is empty.
#pragma once

#include "events/Dudaza.h"

struct lua_State;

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

// The handles of the message subscriptions made for the scripts.
struct DudazaHandlerVector {
    static constexpr int kCapacity = 120;
    Dudaza::HHANDLER mHandles[kCapacity] = {};
    int mCount = 0;
};

// Subscribes one handler per message with static data on the "Gameplay" port.
void BindMessagesToLua(DudazaHandlerVector& handlers);

// One entry of the directory of script posts: a message kind and the native
// function that posts it.
struct GMessageKindCallback {
    unsigned int MessageKind;
    int (*Callback)(lua_State*);
};
// The directory entry of `kind`, or null.
const GMessageKindCallback* HandleMessageIndex(unsigned int kind);
