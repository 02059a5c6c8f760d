// The one place where the game meets the Lua library's calling conventions.
// The game's script code was written against an older interface (a tagged
// allocator hook, a settable collector threshold, light-userdata functions,
// buffer execution); these helpers give those services on the library we link.
#pragma once

#include <lua5.1/lua.hpp>

namespace LuaCompat {

// Creates a state whose every allocation goes through the runtime's
// LuaRealloc / LuaFree hooks. Null when the state cannot be had.
lua_State* OpenState();

// Bytes the interpreter holds at the moment.
unsigned int GetGCCount(lua_State* state);
// A full collection.
void CollectGarbage(lua_State* state);

// Numbers handed to scripts carry single precision, as the game always did.
inline void PushNumber(lua_State* state, float value) { lua_pushnumber(state, static_cast<double>(value)); }

// Number -> integer conversions: truncation toward zero, saturating at the
// type's limits; NaN gives 0; unsigned forms give 0 for negatives.
int ToInt32(double value);
unsigned int ToUInt32(double value);
long long ToInt64(double value);
unsigned long long ToUInt64(double value);

// A native function as light userdata (addresses are 32 bits here).
void PushLightUserFunc(lua_State* state, lua_CFunction function);
// The byte length of the userdata at `index`: a light userdata counts as the
// four bytes of its address.
unsigned int UserDataLen(lua_State* state, int index);
// Instructions a script may run in one call before it is stopped, far above
// what any of the game's scripts runs in a frame: a script that loops without
// end fails with an error instead of holding the game (and its power button).
constexpr int kScriptInstructionBudget = 10000000;
// lua_pcall under the instruction budget, counted from the outermost call.
int PCallBounded(lua_State* state, int nargs, int nresults);
// Loads and runs a chunk under the budget; `name` is the chunk name in Lua's
// messages. An error is popped, and its text kept in `message` when one is
// given (else reported). Returns the library's status (0 for success).
int DoBuffer(lua_State* state, const char* buffer, unsigned int size, const char* name, char* message = nullptr,
             unsigned int messageSize = 0);

}  // namespace LuaCompat
