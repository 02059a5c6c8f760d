// The binding templates: one thunk per native signature converts each script
// argument by its parameter type, calls, and turns the result into a Lua
// value by its return type. A function's address rides in its closure as a
// light userdata; a member pointer in a full userdata.
#pragma once

#include <cstring>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "lua/LuaBindery.h"
#include "lua/LuaBoxes.h"
#include "lua/LuaCompat.h"

class GCareer;
class GRaceStatus;
class GRacerInfo;
class GRuntimeInstance;
class IPlayer;
class ISimable;

namespace LuaBinding {

// ---- script argument -> parameter ----------------------------------------------------
// A missing or mistyped argument converts to 0, false or null.

template <typename T>
struct Arg;

template <>
struct Arg<bool> {
    static bool Get(lua_State* state, int index) { return lua_toboolean(state, index) != 0; }
};
// Truncated toward zero, saturating at the type's limits.
template <>
struct Arg<int> {
    static int Get(lua_State* state, int index) { return LuaCompat::ToInt32(lua_tonumber(state, index)); }
};
template <>
struct Arg<float> {
    static float Get(lua_State* state, int index) { return static_cast<float>(lua_tonumber(state, index)); }
};
// A number is given as its text.
template <>
struct Arg<const char*> {
    static const char* Get(lua_State* state, int index) { return lua_tostring(state, index); }
};
template <>
struct Arg<GRuntimeInstance*> {
    static GRuntimeInstance* Get(lua_State* state, int index) { return LuaBoxes::BoxedInstance(state, index); }
};
template <>
struct Arg<ISimable*> {
    static ISimable* Get(lua_State* state, int index) { return LuaBoxes::BoxedSimable(state, index); }
};
// Scripts have no players to pass.
template <>
struct Arg<IPlayer*> {
    static IPlayer* Get(lua_State*, int) { return nullptr; }
};

// The object a method is called on: argument 1 must be a live box of its
// class, otherwise the call is refused with a Lua argument error (a call
// written with a dot, or a box of an object that is gone).
template <typename C>
C* Self(lua_State* state);
template <>
GRaceStatus* Self<GRaceStatus>(lua_State* state);
template <>
GRacerInfo* Self<GRacerInfo>(lua_State* state);
template <>
GCareer* Self<GCareer>(lua_State* state);
template <>
ISimable* Self<ISimable>(lua_State* state);

template <typename... A, std::size_t... I>
std::tuple<A...> Args(lua_State* state, int first, std::index_sequence<I...>)
{
    (void)state;  // unused by signatures without parameters
    // Braced initialisation converts the arguments in order.
    return std::tuple<A...>{Arg<A>::Get(state, first + static_cast<int>(I))...};
}

}  // namespace LuaBinding

// ---- result -> script value ------------------------------------------------------------

// Any other pointer (a trigger, say): a box without a metatable, null included.
template <typename T>
struct ReturnValue;
template <typename T>
struct ReturnValue<T*> {
    static int Translate(lua_State* state, T* value)
    {
        LuaBoxes::PushBox(state, value, nullptr);
        return 1;
    }
};
template <>
struct ReturnValue<bool> {
    static int Translate(lua_State* state, bool value)
    {
        lua_pushboolean(state, value);
        return 1;
    }
};
// Scripts see single-precision numbers.
template <>
struct ReturnValue<int> {
    static int Translate(lua_State* state, int value)
    {
        LuaCompat::PushNumber(state, static_cast<float>(value));
        return 1;
    }
};
template <>
struct ReturnValue<float> {
    static int Translate(lua_State* state, float value)
    {
        LuaCompat::PushNumber(state, value);
        return 1;
    }
};
template <>
struct ReturnValue<const char*> {
    static int Translate(lua_State* state, const char* value)
    {
        if (value != nullptr)
            lua_pushstring(state, value);
        else
            lua_pushnil(state);
        return 1;
    }
};
template <>
struct ReturnValue<ISimable*> {
    static int Translate(lua_State* state, ISimable* value)
    {
        LuaBoxes::PushSimable(state, value);
        return 1;
    }
};
template <>
struct ReturnValue<GRuntimeInstance*> {
    static int Translate(lua_State* state, GRuntimeInstance* value)
    {
        LuaBoxes::PushBoxOrNil(state, value, LuaBoxes::kInstanceMeta);
        return 1;
    }
};
template <>
struct ReturnValue<GRacerInfo*> {
    static int Translate(lua_State* state, GRacerInfo* value)
    {
        LuaBoxes::PushBoxOrNil(state, value, LuaBoxes::kRacerInfoMeta);
        return 1;
    }
};

namespace LuaBinding {

template <typename R, typename Call, typename Tuple>
int CallAndTranslate(lua_State* state, Call&& call, Tuple& args)
{
    if constexpr (std::is_void_v<R>) {
        std::apply(call, args);
        return 0;
    } else {
        return ReturnValue<R>::Translate(state, std::apply(call, args));
    }
}

template <typename R, typename... A>
int FunctionThunk(lua_State* state)
{
    R (*function)(A...);
    void* address = lua_touserdata(state, lua_upvalueindex(1));
    static_assert(sizeof(function) == sizeof(address), "function addresses fit light userdata");
    std::memcpy(&function, &address, sizeof(function));
    auto args = Args<A...>(state, 1, std::index_sequence_for<A...>{});
    return CallAndTranslate<R>(state, function, args);
}

template <typename M, typename R, typename C, typename... A>
int MethodThunk(lua_State* state)
{
    M method;
    std::memcpy(&method, lua_touserdata(state, lua_upvalueindex(1)), sizeof(method));
    C* self = Self<C>(state);
    auto args = Args<A...>(state, 2, std::index_sequence_for<A...>{});
    return CallAndTranslate<R>(state, [self, method](A... a) { return std::invoke(method, self, a...); }, args);
}

template <typename R, typename... A>
void BindAnyFunction(lua_State* state, const char* funcName, R (*function)(A...), const char* tableName)
{
    LuaBindery* bindery = LuaBindery::Get();
    bindery->GetGlobalTable(state, tableName);
    lua_pushstring(state, funcName);
    void* address;
    std::memcpy(&address, &function, sizeof(address));
    lua_pushlightuserdata(state, address);
    lua_pushcclosure(state, &FunctionThunk<R, A...>, 1);
    bindery->SetInGlobalTable(state, tableName);
}

template <typename M>
void BindAnyMethod(lua_State* state, const char* className, const char* methodName, M method, lua_CFunction thunk)
{
    LuaBindery::Get()->LoadMetatable(state, className);
    lua_pushstring(state, methodName);
    void* copy = lua_newuserdata(state, sizeof(M));
    std::memcpy(copy, &method, sizeof(M));
    lua_pushcclosure(state, thunk, 1);
    lua_settable(state, -3);
    lua_pop(state, 1);
}

}  // namespace LuaBinding

// ---- registration ----------------------------------------------------------------------

// `tableName`.`funcName` (a global for a null table name) calls `function`.
template <typename R, typename... A>
void BindFunction(lua_State* state, const char* funcName, R (*function)(A...), const char* tableName)
{
    static_assert(!std::is_void_v<R>, "functions without a result bind with BindVoidFunction");
    LuaBinding::BindAnyFunction(state, funcName, function, tableName);
}
template <typename... A>
void BindVoidFunction(lua_State* state, const char* funcName, void (*function)(A...), const char* tableName)
{
    LuaBinding::BindAnyFunction(state, funcName, function, tableName);
}

// `methodName` in the metatable `className`, called as box:methodName(...).
template <typename R, typename C, typename... A>
void BindMethod(lua_State* state, const char* className, const char* methodName, R (C::*method)(A...))
{
    static_assert(!std::is_void_v<R>, "methods without a result bind with BindVoidMethod");
    LuaBinding::BindAnyMethod(state, className, methodName, method,
                              &LuaBinding::MethodThunk<R (C::*)(A...), R, C, A...>);
}
template <typename R, typename C, typename... A>
void BindMethod(lua_State* state, const char* className, const char* methodName, R (C::*method)(A...) const)
{
    static_assert(!std::is_void_v<R>, "methods without a result bind with BindVoidMethod");
    LuaBinding::BindAnyMethod(state, className, methodName, method,
                              &LuaBinding::MethodThunk<R (C::*)(A...) const, R, C, A...>);
}
template <typename C, typename... A>
void BindVoidMethod(lua_State* state, const char* className, const char* methodName, void (C::*method)(A...))
{
    LuaBinding::BindAnyMethod(state, className, methodName, method,
                              &LuaBinding::MethodThunk<void (C::*)(A...), void, C, A...>);
}

// `methodName` in the metatable `className` calls `function` with the box's
// object first, for a method whose script form differs from the member's
// (a static member, or a parameter the script passes as a wider box).
template <typename R, typename C, typename... A>
void BindFunctionAsMethod(lua_State* state, const char* className, const char* methodName, R (*function)(C*, A...))
{
    LuaBinding::BindAnyMethod(state, className, methodName, function,
                              &LuaBinding::MethodThunk<R (*)(C*, A...), R, C, A...>);
}

// The global `globalName` is a box of `object` with the metatable `className`;
// the address is the one given now.
template <typename C>
void BindSingleton(lua_State* state, const char* globalName, C* object, const char* className)
{
    lua_pushstring(state, globalName);
    LuaBoxes::PushBox(state, object, nullptr);
    LuaBindery::Get()->LoadMetatable(state, className);
    lua_setmetatable(state, -2);
    lua_settable(state, LUA_GLOBALSINDEX);
}
