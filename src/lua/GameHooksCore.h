// The core game hooks every script state gets: table shuffling, debug
// output and checks, and the gameplay event timers.
#pragma once

#include <lua5.1/lua.hpp>

namespace GameHooksCore {

// Table.Randomize(t): shuffles t[1..n] in place; a non-table is ignored.
int Table_Randomize(lua_State* state);

namespace Debug {
void Debug_Print(const char* text);
// A false condition stops the game with the script's message.
void Debug_Assert(bool condition, const char* message);
}  // namespace Debug

namespace Game {
// Starts or restarts the named timer; the assertion "result" when none is free.
void SetTimer(const char* name, float interval);
void KillTimer(const char* name);
}  // namespace Game

}  // namespace GameHooksCore
