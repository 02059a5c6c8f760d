// The interim flows' few calls into the screens: see FlowsInterim.h.
#include "frontend/flows/FlowsInterim.h"

#include "main/Startup.h"
#include "menus/ingame/FePostRaceStats.h"

// Moves the flow's racer choice by a step and shows it on the open laps or stats page; without a
// stats screen or racer page the choice stays put.
void FEPostRaceStateManager::StepStatsRacer(int step)
{
    FePostRaceStats* stats = FePostRaceStats::sInstance;
    if (stats == nullptr || stats->mRacerPage == FePostRaceStats::kNoRacerPage) return;
    mPlayerNumber = FePostRaceStats::StepRacer(mPlayerNumber, step);
    if (stats->mRacerPage == FePostRaceStats::kLapsRacerPage)
        stats->SetLapsPlayerNumber(mPlayerNumber);
    else
        stats->SetStatsPlayerNumber(mPlayerNumber);
}
