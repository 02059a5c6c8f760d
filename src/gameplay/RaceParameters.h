// The race-start parameters: the plain record of the coming race's set-up
// that the world and the game flow read. The front end (or the direct race
// starter) fills the one global instance before the track loads.
#pragma once

#include "core/Timer.h"

enum eTrackDirection { eDIRECTION_FORWARD = 0, eDIRECTION_BACKWARD = 1 };
enum eTrafficDensity { eTRAFFICDENSITY_OFF = 0, eTRAFFICDENSITY_LOW = 1, eTRAFFICDENSITY_MEDIUM = 2, eTRAFFICDENSITY_HIGH = 3 };
enum eHandlingMode { HANDLING_MODE_CLASSIC = 0, HANDLING_MODE_EXTREME = 1 };
enum eOpponentStrength { eOPPONENTSTRENGTH_LOW = 0, eOPPONENTSTRENGTH_MEDIUM = 1, eOPPONENTSTRENGTH_HIGH = 2 };

class RaceParameters {
public:
    RaceParameters() { InitWithDefaults(); }
    // Back to the defaults (one player, seven AI cars, two laps); the game flow
    // runs it each time it begins loading the front end.
    void InitWithDefaults();

    int TrackNumber;
    eTrackDirection TrackDirection;
    eTrafficDensity TrafficDensity;
    float TrafficOncoming;
    bool AIDemoMode;
    bool ReplayDemoMode;
    int RaceType;  // the race context
    int Point2Point;
    float RollingStartSpeed;
    int NumLapsInRace;
    int NumPlayerCars;
    int NumAICars;
    int NumOnlinePlayerCars;
    int NumOnlineAICars;
    signed char PlayerStartPosition[4];
    bool DamageEnabled;
    eHandlingMode HandlingMode;
    int FinishLineNumber;
    bool bDragRaceFlag;
    bool bShortRaceFlag;
    bool bOnlineRace;
    bool bCarShowFlag;
    bool bChronovelOn;
    int nMaxCops;
    eOpponentStrength CopStrength;
    float DriftOpponentScoreMultiplier;
    eOpponentStrength OpponentStrength;
    int Boost;
    float BoostScale[4];
    int PlayerDriverNumber[4];
    int NumDriverInfo;
    Timer TimeTrialTime;
    bool bCareerEventRace;
};

extern RaceParameters TheRaceParameters;
