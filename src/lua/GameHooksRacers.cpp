// What the racer hooks share (see GameHooksRacers.h).
#include "lua/GameHooksRacers.h"

#include "core/Korb.hpp"
#include "gameplay/GTrigger.h"

namespace GameHooksRacers {

GRacerInfo* CheckedRacer(int racerLuaIndex)
{
    bAssertMsg(racerLuaIndex > 0, "racerLuaIndex > 0");
    return racerLuaIndex > 0 ? RacerAt(racerLuaIndex - 1) : nullptr;
}

int RacerIndexOf(const ISimable* car)
{
    // Only records in use are searched, so a car left in a later one is not found. Without a race
    // the count is 0 and fObj is not dereferenced.
    for (int i = 0; i < RacerCount(); ++i)
        if (GRaceStatus::fObj->mRacerInfo[i].mIsimable == car) return i;
    return -1;
}

GTrigger* AsTrigger(GRuntimeInstance* instance)
{
    // The type is tested first because static_cast checks nothing itself.
    return instance != nullptr && instance->GetType() == kGameplayObjType_Trigger ? static_cast<GTrigger*>(instance)
                                                                                  : nullptr;
}

}  // namespace GameHooksRacers
