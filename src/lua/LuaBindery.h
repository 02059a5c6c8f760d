// The bindery: makes game code callable from the gameplay scripts. Free
// functions go into global tables that act as namespaces (`Game.SetTimer`),
// singletons become global boxes with named metatables, and methods live in
// those metatables, called with the colon form. The templates that convert
// arguments and results are in LuaBinding.h.
#pragma once

#include <lua5.1/lua.hpp>

class LuaBindery {
public:
    static void Init();
    static void Shutdown();
    static LuaBindery* Get();
    // The bindery or null, for code that may run without one.
    static LuaBindery* Find() { return fObj; }

    // Needs an empty stack. Pushes globals[tableName], made a new table when
    // it is nil; nothing for a null name.
    void GetGlobalTable(lua_State* state, const char* tableName);
    // table[key] = value from the top two values (the table below them), or
    // globals[key] = value for a null name; the stack is then empty.
    void SetInGlobalTable(lua_State* state, const char* tableName);
    // Pushes the metatable registered under `name`, made on first use with
    // itself as __index; the registry also maps it back to its name, which the
    // table serialisation records for userdata.
    void LoadMetatable(lua_State* state, const char* name);
    // Gives the value on top of the stack the metatable registered under
    // `name` (none when no such metatable was registered).
    void AttachMetatable(lua_State* state, const char* name);

    // The core bindings, then BindCustomMethods.
    void BindToGameCode(lua_State* state);
    // The game hooks and object methods.
    void BindCustomMethods(lua_State* state);

private:
    static LuaBindery* fObj;
};
