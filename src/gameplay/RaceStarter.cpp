// The race-start parameters and the direct race start (interim; see RaceParameters.h).
#include "database/DALManager.h"
#include "gameplay/RaceParameters.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"

RaceParameters TheRaceParameters;

namespace RaceStarter {

int gNumSkipFEStarts = 0;

void StartSkipFERace()
{
    ++gNumSkipFEStarts;
    TheRaceParameters.NumPlayerCars = SkipFENumPlayerCars;
    DALManager::Get().SetInt(DALManager::kNumLocalRacers, SkipFENumPlayerCars);
    TheRaceParameters.TrackNumber = SkipFETrackNumber;
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND)
        TheGameFlowManager.UnloadFrontend();
    else
        TheGameFlowManager.LoadTrack();
}

}  // namespace RaceStarter
