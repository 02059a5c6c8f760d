// The race-start parameters' defaults and the one global record.
#include "gameplay/RaceParameters.h"

// Gives the race set-up record its default values, both on construction and whenever the game flow
// asks for them again.
RaceParameters TheRaceParameters;

// The constructor does nothing but call this and the fields have no initialisers, so a new field
// must be set here too; otherwise it would keep the previous race's value after a reset.
void RaceParameters::InitWithDefaults()
{
    TrackNumber = 1000;
    TrackDirection = eDIRECTION_FORWARD;
    TrafficDensity = eTRAFFICDENSITY_HIGH;
    TrafficOncoming = 0.5f;
    AIDemoMode = false;
    ReplayDemoMode = false;
    RaceType = 0;
    Point2Point = 0;
    RollingStartSpeed = 0.0f;
    NumLapsInRace = 2;
    NumPlayerCars = 1;
    NumAICars = 7;
    NumOnlinePlayerCars = 0;
    NumOnlineAICars = 0;
    // The four start positions come out as 5, 6, 7 and 8.
    for (int i = 0; i < 4; ++i) {
        PlayerStartPosition[i] = static_cast<signed char>(5 + i);
        BoostScale[i] = 1.0f;
        PlayerDriverNumber[i] = -1;
    }
    DamageEnabled = true;
    HandlingMode = HANDLING_MODE_EXTREME;
    FinishLineNumber = 0;
    bDragRaceFlag = false;
    bShortRaceFlag = false;
    bOnlineRace = false;
    bCarShowFlag = false;
    bChronovelOn = true;
    nMaxCops = 0;
    CopStrength = eOPPONENTSTRENGTH_LOW;
    DriftOpponentScoreMultiplier = 1.0f;
    OpponentStrength = eOPPONENTSTRENGTH_LOW;
    Boost = 1;
    NumDriverInfo = 0;
    TimeTrialTime = Timer();
    bCareerEventRace = false;
}
