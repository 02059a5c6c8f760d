// The hooks race scripts watch the racers through: checkpoint and lap
// notices from the triggers, racers by car or number, who is human, local,
// a cop or a racer, how many are still driving, rankings, distances and a
// car's speed. `Game` racer numbers count from 1; `Game.GetRanking` and the
// second argument of `Game.DistanceDifference` count from 0.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;
class GTrigger;
class ISimable;

namespace GameHooksRacerQueries {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// The racer's split time and the next split; cars that are not racing are ignored.
void Game_NotifyCheckpointReached(ISimable* car, int checkpoint);
// Tells the race's scripts, records the racer's lap time, starts its next
// lap and re-ranks; cars that are not racing only send the message.
void Game_NotifyLapFinished(ISimable* car, int lap);
// Only checks that the script's count agrees with the race.
void Game_SetRacerLapsLeft(int racer, int lapsLeft);
GTrigger* Game_GetNextCheckpoint();
void Game_ActivateCheckpoint(GRuntimeInstance* trigger);
void Game_DeactivateCheckpoint(GRuntimeInstance* trigger);
// 1 + the racer's index; -1 when no racer drives the car.
int Game_GetRacerIndex(ISimable* car);
ISimable* Game_GetRacerElement(int racer);
GRuntimeInstance* Game_GetRacerCharacter(int racer);
bool Game_RacerIsHuman(int racer);
bool Game_PlayerIsLocal(ISimable* car);
bool Game_IsACop(ISimable* car);
bool Game_IsARacer(GRuntimeInstance* unused, ISimable* car);
float Game_GetSimableSpeedKmh(ISimable* car);
bool Game_AllRacersDone();
bool Game_AllHumanPlayersDone();
int Game_HumanPlayersLeft();
int Game_AIPlayersLeft();
bool Game_AllTargetsDestroyed();
int Game_GetRanking(int racerIndex);
// Re-ranks a speed-trap race for a player's car; otherwise `fallback`.
int Game_CalculateRanking(ISimable* car, int fallback);
// Whether racer 0 and the racer are more than `distance` metres apart,
// along the race (a lap ahead counts as level) or in a straight line.
bool Game_DistanceDifference(int distance, int racerIndex, bool byRaceDistance);
float Game_TimePlayerFacingWrongWay(ISimable* car);
void Game_RacerSetProximity(int racer, float distance);
bool Game_PlayerHudExist();
void Game_ClearRacerHitPoints();

}  // namespace GameHooksRacerQueries
