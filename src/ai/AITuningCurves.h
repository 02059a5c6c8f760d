// The AI's tuning curves and fixed speeds, built at start-up and never
// changed afterwards.
#pragma once

#include "core/tune/Graph.h"
#include "core/tune/Table.h"

extern Table AiSpeedScaleTable;
extern Table AiSpeedScaleTableDrag;
extern Table AiAccelScaleTable;
extern Table AiAccelScaleTableDrag;
extern Table AiCatchupAccel;
extern Table AIBestLineCorneringScaleTable;
extern Table SimplePhysicsCurveReduction;
extern Table HumanNavLookAheadTable;
extern Table HumanDragNavLookAheadTable;
extern Table CatchupCheatTable;
extern Table PidProportionalTable;
extern Table PidDerivativeTable;
extern Table PidIntegralTable;
// Heading error (degrees) to the rate (degrees per second) at which the
// steering should be closing it.
extern Graph HeadingErrorModelGraph;

// Metres per second.
extern float Tweak_CopMinimumSpeedTier1;
extern float Tweak_CopMinimumSpeedTier2;
extern float Tweak_CopMinimumSpeedTier3;
extern float Tweak_EndPursuitSpeed;
// The share of the speed difference a cop short of its formation slot keeps.
extern float Tweak_SlowPercentage;
extern float COP_MIN_SPEED;
extern float BUST_RACER_IF_BELOW_SPEED;
// Metres from the camera where traffic spawns.
extern float TrafficSpawnCenterDistance;
extern float TrafficMinSpawnDistance;
extern float TrafficMaxSpawnDistance;
