// The game objects scripts hold: the race status and career globals, the
// methods of the race status, its racer records, the career and simulation
// objects, and the debug-script entry kept for the scripts that call it.
#pragma once

#include <lua5.1/lua.hpp>

namespace LuaObjectMethods {

// Binds the objects and methods, and Debug.ExecuteDebugScript. The race
// status and career boxes keep the objects that exist now.
void Bind(lua_State* state);

// Debug.ExecuteDebugScript: no results and no effect.
int Debug_ExecuteDebugScript(lua_State* state);

}  // namespace LuaObjectMethods
