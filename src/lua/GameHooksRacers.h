// What the racer hooks share: the race's racers by script number, the first
// local player and its car, and a car's interfaces.
#pragma once

#include "core/com/UCOM.h"
#include "gameplay/GRaceStatus.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"

class GTrigger;

namespace GameHooksRacers {

// The racer record of a 0-based index; null without a race or outside the
// race's records.
inline GRacerInfo* RacerAt(int index)
{
    GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && index >= 0 && index < GRaceStatus::kMaxRacers ? &race->mRacerInfo[index] : nullptr;
}

// Racer n of the scripts, counted from 1; a number below 1 is reported as
// "racerLuaIndex > 0" and gives null.
GRacerInfo* CheckedRacer(int racerLuaIndex);

// The race's racers in use (none without a race).
inline int RacerCount() { return GRaceStatus::fObj != nullptr ? GRaceStatus::fObj->mRacerCount : 0; }

// The racer whose car it is (a null car matches a racer without one); -1 for none.
int RacerIndexOf(const ISimable* car);

inline IPlayer* FirstLocalPlayer() { return IPlayer::First(PLAYER_LOCAL); }
inline ISimable* FirstLocalCar()
{
    IPlayer* player = FirstLocalPlayer();
    return player != nullptr ? player->GetSimable() : nullptr;
}

template <typename T>
T* Query(ISimable* car)
{
    return UCOM::QueryInterface<T>(car);
}

// The trigger of a race-object box; null for anything else.
GTrigger* AsTrigger(GRuntimeInstance* instance);

}  // namespace GameHooksRacers
