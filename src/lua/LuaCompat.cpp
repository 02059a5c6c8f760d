// The Lua library adapter (see LuaCompat.h).
#include "lua/LuaCompat.h"

#include <cmath>
#include <cstdio>

#include "core/Korb.hpp"
#include "lua/LuaRuntime.h"

namespace {

// The library's single allocation hook: a new size of 0 frees, anything else
// (re)allocates. The library passes no tag; every block is ordinary memory.
void* AllocHook(void*, void* block, size_t oldSize, size_t newSize)
{
    if (newSize == 0) {
        if (block != nullptr) LuaFree(nullptr, block, static_cast<unsigned long>(oldSize));
        return nullptr;
    }
    return LuaRealloc(nullptr, block, static_cast<unsigned int>(oldSize), static_cast<unsigned int>(newSize),
                      LUAALLOC_INVALID);
}

// Calls under the budget that have not returned yet (scripts run on the main thread).
int sBoundedDepth = 0;

void BudgetSpent(lua_State* state, lua_Debug*)
{
    luaL_error(state, "the script ran %d instructions without returning", LuaCompat::kScriptInstructionBudget);
}

template <typename T>
T Saturate(double value, double low, double high, T lowValue, T highValue)
{
    if (std::isnan(value)) return 0;
    if (value <= low) return lowValue;
    if (value >= high) return highValue;
    return static_cast<T>(value);
}

}  // namespace

namespace LuaCompat {

lua_State* OpenState() { return lua_newstate(&AllocHook, nullptr); }

unsigned int GetGCCount(lua_State* state)
{
    return static_cast<unsigned int>(lua_gc(state, LUA_GCCOUNT, 0)) * 1024u +
           static_cast<unsigned int>(lua_gc(state, LUA_GCCOUNTB, 0));
}

void CollectGarbage(lua_State* state) { lua_gc(state, LUA_GCCOLLECT, 0); }

int ToInt32(double value) { return Saturate<int>(value, -2147483648.0, 2147483647.0, -2147483647 - 1, 2147483647); }

unsigned int ToUInt32(double value) { return Saturate<unsigned int>(value, 0.0, 4294967295.0, 0u, 4294967295u); }

long long ToInt64(double value)
{
    // 2^63 is the first double past the largest signed 64-bit value.
    return Saturate<long long>(value, -9223372036854775808.0, 9223372036854775808.0, -9223372036854775807LL - 1,
                               9223372036854775807LL);
}

unsigned long long ToUInt64(double value)
{
    return Saturate<unsigned long long>(value, 0.0, 18446744073709551616.0, 0ULL, 18446744073709551615ULL);
}

void PushLightUserFunc(lua_State* state, lua_CFunction function)
{
    static_assert(sizeof(lua_CFunction) == sizeof(void*), "function addresses fit light userdata");
    lua_pushlightuserdata(state, reinterpret_cast<void*>(function));
}

unsigned int UserDataLen(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TLIGHTUSERDATA) return sizeof(void*);
    return static_cast<unsigned int>(lua_objlen(state, index));
}

int PCallBounded(lua_State* state, int nargs, int nresults)
{
    // Calls made from inside a script share the outer call's budget.
    if (sBoundedDepth++ == 0) lua_sethook(state, &BudgetSpent, LUA_MASKCOUNT, kScriptInstructionBudget);
    const int status = lua_pcall(state, nargs, nresults, 0);
    if (--sBoundedDepth == 0) lua_sethook(state, nullptr, 0, 0);
    return status;
}

int DoBuffer(lua_State* state, const char* buffer, unsigned int size, const char* name, char* message,
             unsigned int messageSize)
{
    int status = luaL_loadbuffer(state, buffer, size, name);
    if (status == 0) status = PCallBounded(state, 0, 0);
    if (status != 0) {
        const char* text = lua_tostring(state, -1);
        if (text == nullptr) text = "(no message)";
        if (message != nullptr && messageSize != 0)
            std::snprintf(message, messageSize, "%s", text);
        else
            bReleasePrintf("Lua error: %s\n", text);
        lua_pop(state, 1);
    }
    return status;
}

}  // namespace LuaCompat
