// The script bindings of the messages, made from the message catalogue for
// every message with static data (the scriptable ones):
//   <Message>_PostMessage_LuaBinding(state): the script global <Message>(port,
//     field 1, ..., field n); enqueues the message on the port, on event queue 0
//   <Message>_BuildMessageTable(state, message): pushes the message's table,
//     one entry per field keyed by the field name without its leading "f"
//   <Message>_HandleMessage_LuaBinding(message): the bus handler on
//     "Gameplay" that routes the message to the scripts
#pragma once

#include "events/messages/Messages.h"
#include "lua/LuaPostOffice.h"

// Number of scriptable messages.
constexpr unsigned int kNumScriptMessages = 114;

#define DUDAZA_LUA_DECLARE_DATA(C)                                        \
    int C##_PostMessage_LuaBinding(lua_State* state);                     \
    void C##_BuildMessageTable(lua_State* state, const Dudaza::Message* message); \
    void C##_HandleMessage_LuaBinding(const C& message);
#define DUDAZA_LUA_DECLARE_NODATA(C)
#define DUDAZA_MESSAGE0(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#define DUDAZA_MESSAGE1(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#define DUDAZA_MESSAGE2(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#define DUDAZA_MESSAGE3(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#define DUDAZA_MESSAGE4(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#define DUDAZA_MESSAGE5(C, k, d, ...) DUDAZA_LUA_DECLARE_##d(C)
#include "events/messages/MessageTable.def"
#include "events/messages/MessageTableEnd.h"
#undef DUDAZA_LUA_DECLARE_DATA
#undef DUDAZA_LUA_DECLARE_NODATA
