// The race status as scripts see it: the "RaceStatus" global and the racer
// set-up the race scripts call on it.
#pragma once

struct lua_State;

namespace GameHooksRaceStatus {

void Bind(lua_State* state);

}  // namespace GameHooksRaceStatus
