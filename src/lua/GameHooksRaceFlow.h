// The game hooks that carry a race through its life as the race activity's
// script sees it: binding the activity, starting the race and its timers,
// launching the cars, finishing racers and handing their cars to the AI,
// ending and abandoning the race, and the post-race flow with its screens.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;
class ISimable;

namespace GameHooksRaceFlow {

// Binds every hook below under its script name.
void Bind(lua_State* state);

// Race time at which the pending lead-change message of an outrun race is
// shown; 0 when none is pending.
extern float Outrun_flashTime;

// The message script of the rival's lead-change flasher.
constexpr int kScriptOutrunRival = static_cast<int>(0x5230FAF6u);

void Game_SetRaceActivity(GRuntimeInstance* activity);
void Game_StartRace(GRuntimeInstance* activity);
void Game_StartRaceTimers();
void Game_NotifyCountdownDone();
// A null car stands for the first local player's car.
void Game_NotifyRaceFinished(ISimable* car);
void Game_RaceOverCarBehaviour();
void Game_ResetHumanAIState();
void Game_SetRaceEnded();
void Game_RaceDone();
void Game_AbandonRace();
void Game_EnterPostRaceFlow();
void Game_CareerPostRaceFlow();
bool Game_PlayerWon();
void Game_ChallengeComplete(ISimable* car);
void Game_OutrunWinnerCheck();
// `racer` counts from 0 and is 0 or 1.
void Game_OutrunWinnerSet(int racer);
void FE_ShowLosingPostRaceScreen();
void FE_ShowAcquisitionScreen();
void Game_HideRaceOverSummary();
void Game_PlayTutorial();
bool Game_AllowFinishLine(int racer);

void FE_ShowWinningPostRaceScreen();
// The results screen, once a race whatever `won` says.
void FE_ShowPostRaceScreen(bool won);
// The AI racers drive free once the race is done.
void Game_SetAIRacersRoaming();

}  // namespace GameHooksRaceFlow
