// The core game hooks (see GameHooksCore.h).
#include "lua/GameHooksCore.h"

#include "core/Korb.hpp"
#include "core/random/bRandom.h"
#include "gameplay/GManager.h"

namespace GameHooksCore {

// n passes over the sequence, each swapping every entry with one chosen
// uniformly from the whole sequence.
int Table_Randomize(lua_State* state)
{
    if (!lua_istable(state, 1)) return 0;
    const int n = static_cast<int>(lua_objlen(state, 1));
    for (int pass = 0; pass < n; ++pass) {
        for (int j = 1; j < n; ++j) {
            const int k = bRandom(n) + 1;
            if (k == j) continue;
            lua_rawgeti(state, 1, j);
            lua_rawgeti(state, 1, k);
            lua_rawseti(state, 1, j);
            lua_rawseti(state, 1, k);
        }
    }
    return 0;
}

namespace Debug {

void Debug_Print(const char*) {}

void Debug_Assert(bool condition, const char* message)
{
    if (!condition) bAssertFailMsg("%s", KORB_FILE, __LINE__, message != nullptr ? message : "message");
}

}  // namespace Debug

namespace Game {

void SetTimer(const char* name, float interval)
{
    const bool result = GManagerBase::Get()->SetTimer(name, interval);
    bAssertMsg(result, "result");
}

void KillTimer(const char* name) { GManagerBase::Get()->KillTimer(name); }

}  // namespace Game

}  // namespace GameHooksCore
