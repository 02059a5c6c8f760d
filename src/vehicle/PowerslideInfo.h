// The running state of a car's drift: its direction and target slip angle,
// the forward-speed assist, the winding down, chaining, the AI's choice of
// drift and the smoothing windows of the drift controller.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/tune/AverageWindow.h"
#include "core/tune/PidError.h"
#include "gameplay/GCurveTagManager.h"
#include "gameplay/PickupSpinoutType.h"

namespace GRace {
// The AI's drift choices in a curve, per skill level.
enum AIPowerslideTypeSkill {
    kAIPowerslideTypeSkill_EasyLeft = 0,
    kAIPowerslideTypeSkill_MedLeft = 1,
    kAIPowerslideTypeSkill_HardLeft = 2,
    kAIPowerslideTypeSkill_EasyRight = 3,
    kAIPowerslideTypeSkill_MedRight = 4,
    kAIPowerslideTypeSkill_HardRight = 5,
    kAIPowerslideTypeSkill_None = 6,
};
}  // namespace GRace

// Damping curves the drift applies.
enum PowerslideDamping {
    ePowerslideAngVelDampingCountersteering,
    ePowerslideAngVelDampingSteering,
    ePowerslideAngVelDampingConstantSteer,
    ePowerslideAngVelDampingEnding,
    ePowerslideAngVelDampingEnded,
    ePowerslideAngVelDampingBrakeDrift,
    ePowerslideLinVelDampingDriftIntensity,
};

extern float Tweak_DriftInputSmoothWindow;
extern float Tweak_DriftAvgRearTractionSmoothWindow;
extern float Tweak_DriftLatErrorSmoothWindow;

struct PowerslideInfo {
    // The tuning of the collection (a missing one reads zeros).
    explicit PowerslideInfo(unsigned int collectionKey);
    PowerslideInfo(const PowerslideInfo&) = delete;
    PowerslideInfo& operator=(const PowerslideInfo&) = delete;

    void InitPowerslide(float initRearTraction, float initStartSpeed);
    void EndPowerslide();
    void Reset();

    GCurveTagManager::GCurveTagInfoPowerslide curveTagInfo;
    GRace::AIPowerslideTypeSkill AITypeSkill = GRace::kAIPowerslideTypeSkill_None;
    float targetSlipAngle = 0.0f;
    float dir = 0.0f;  // +1 drifting left, -1 right
    float assistLastError = 0.0f;
    float assistErrorSum = 0.0f;
    float assistForwardSpeed = 0.0f;  // m/s
    float timeSinceLowTraction = 0.0f;
    float time = 0.0f;  // seconds in the drift
    float smoothStopRate = 0.0f;
    float failsafeStopTime = 0.0f;
    float lastInput = 0.0f;
    bool inputOppositeDir = false;
    float absSteerInput = 0.0f;
    bool hasDriftedThisCurve = false;
    float talentFactor = 0.0f;
    int exitReason = 0;  // PowerslideExitReason
    float trajBending = 0.0f;
    bool stopPowerslide = false;
    float chainingDir = 0.0f;
    int chainTimes = 0;
    float smoothEndTime = 0.0f;
    bool hasSetExcludeFlags = false;
    float dumbFactor = 0.0f;
    float AIDriftSkill = 0.0f;
    float AIDriftInput = 0.0f;
    float AIDriftInputRampupTime = 0.0f;
    float AIBoostBonusForDrifting = 0.0f;
    bool AIBestAIShouldBeDrifting = false;
    float AISmoothStopInputTime = 0.0f;
    float AIDriftDownforceMult = 0.0f;
    AverageWindow input;
    AverageWindow avgRearTraction;
    AverageWindow latError;
    bool hasStartedBoostingAfterDrift = false;
    bool wasBoostingBeforeDrift = false;
    float boostTime = 0.0f;
    PidError latAssistError;
    Attrib::Gen::powerslide attrib;

private:
    void ClearDrift();
};
