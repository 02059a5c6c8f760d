// Object boxes: the four-byte full userdata that stand for game objects in
// scripts. A box of a runtime instance, the race status, a racer or the
// career holds the object's address; a box of a simulation object holds its
// handle, so a box kept after the object is gone finds nothing.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;
class ISimable;

namespace LuaBoxes {

inline constexpr char kSimableMeta[] = "ISimable";
inline constexpr char kInstanceMeta[] = "GRuntimeInstance";
inline constexpr char kRaceStatusMeta[] = "GRaceStatus";
inline constexpr char kRacerInfoMeta[] = "GRacerInfo";
inline constexpr char kCareerMeta[] = "GCareer";

// A new box holding `word`, with the metatable registered under `meta`
// (none for a null name or when nothing is registered there).
void PushBox(lua_State* state, const void* word, const char* meta);
// As PushBox, but nil for a null word.
void PushBoxOrNil(lua_State* state, const void* word, const char* meta);
// The word a full userdata of at least four bytes holds; null for any other value.
void* BoxedWord(lua_State* state, int index);
// Whether the value at `index` is a userdata carrying the metatable
// registered under `meta`.
bool HasMetatable(lua_State* state, int index, const char* meta);
// The live runtime instance in a "GRuntimeInstance" box; null for any other
// value and for a box whose instance is gone.
GRuntimeInstance* BoxedInstance(lua_State* state, int index);

// The live simulation object whose handle a box holds; null for any other
// value and once the object is gone.
ISimable* BoxedSimable(lua_State* state, int index);
// A new "ISimable" box holding the object's handle; nil for null.
void PushSimable(lua_State* state, ISimable* simable);

}  // namespace LuaBoxes
