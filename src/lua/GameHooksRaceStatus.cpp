// The race status as scripts see it.
#include "lua/GameHooksRaceStatus.h"

#include "gameplay/GRaceStatus.h"
#include "lua/LuaBindery.h"
#include "lua/LuaBinding.h"
#include "lua/LuaBoxes.h"

namespace GameHooksRaceStatus {

void Bind(lua_State* state)
{
    BindSingleton(state, "RaceStatus", GRaceStatus::fObj, LuaBoxes::kRaceStatusMeta);
    BindVoidMethod(state, LuaBoxes::kRaceStatusMeta, "InitRacers", &GRaceStatus::InitRacers);
}

}  // namespace GameHooksRaceStatus
