// Object boxes (see LuaBoxes.h).
#include "lua/LuaBoxes.h"

#include <cstring>

#include "gameplay/GRuntimeInstance.h"
#include "sim/interfaces/ISimable.h"

namespace LuaBoxes {

// Stores one pointer-sized word in a Lua userdata and reads it back. A lookup yields an object
// only after the word passes a liveness check: instances by metatable and address, simulation
// objects by handle.
void PushBox(lua_State* state, const void* word, const char* meta)
{
    void* box = lua_newuserdata(state, sizeof(word));
    std::memcpy(box, &word, sizeof(word));
    if (meta == nullptr) return;
    luaL_getmetatable(state, meta);
    lua_setmetatable(state, -2);
}

void PushBoxOrNil(lua_State* state, const void* word, const char* meta)
{
    if (word != nullptr)
        PushBox(state, word, meta);
    else
        lua_pushnil(state);
}

void* BoxedWord(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(void*)) return nullptr;
    void* word;
    std::memcpy(&word, lua_touserdata(state, index), sizeof(word));
    return word;
}

bool HasMetatable(lua_State* state, int index, const char* meta)
{
    // lua_getmetatable pushes nothing when it fails, so this early return leaves the stack
    // balanced; past it, two values must be popped.
    if (lua_type(state, index) != LUA_TUSERDATA || !lua_getmetatable(state, index)) return false;
    luaL_getmetatable(state, meta);
    const bool same = lua_istable(state, -1) && lua_rawequal(state, -1, -2);
    lua_pop(state, 2);
    return same;
}

GRuntimeInstance* BoxedInstance(lua_State* state, int index)
{
    // A box can outlive its instance, so the address is checked as a bare word before it is cast.
    void* word = HasMetatable(state, index, kInstanceMeta) ? BoxedWord(state, index) : nullptr;
    return GRuntimeInstance::IsLiveInstance(word) ? static_cast<GRuntimeInstance*>(word) : nullptr;
}

ISimable* BoxedSimable(lua_State* state, int index)
{
    return ISimable::FindInstance(static_cast<HSIMABLE>(BoxedWord(state, index)));
}

void PushSimable(lua_State* state, ISimable* simable)
{
    PushBoxOrNil(state, simable != nullptr ? simable->GetInstanceHandle() : nullptr, kSimableMeta);
}

}  // namespace LuaBoxes
