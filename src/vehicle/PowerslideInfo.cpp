// The drift's running state: start, end and reset.
#include "vehicle/PowerslideInfo.h"

// Clears and seeds the state of a drift at its start, its end and on a full reset. All three go
// through ClearDrift and then set the fields in which they differ, so the order matters: a value
// written before ClearDrift may be lost.
float Tweak_DriftInputSmoothWindow = 0.3f;
float Tweak_DriftAvgRearTractionSmoothWindow = 0.3f;
float Tweak_DriftLatErrorSmoothWindow = 2.0f;

namespace {
constexpr float kSampleRate = 60.0f;
}

PowerslideInfo::PowerslideInfo(unsigned int collectionKey)
    : input(Tweak_DriftInputSmoothWindow, kSampleRate),
      avgRearTraction(Tweak_DriftAvgRearTractionSmoothWindow, kSampleRate),
      latError(Tweak_DriftLatErrorSmoothWindow, kSampleRate),
      latAssistError(20, 20, 60.0f),
      attrib(collectionKey, 0)
{
    Reset();
}

// What a drift start and a drift end both clear.
void PowerslideInfo::ClearDrift()
{
    curveTagInfo.isInZone = curveTagInfo.wasInZone = false;
    assistLastError = assistErrorSum = 0.0f;
    timeSinceLowTraction = time = smoothStopRate = failsafeStopTime = 0.0f;
    lastInput = absSteerInput = 0.0f;
    inputOppositeDir = false;
    talentFactor = 0.0f;
    input.Reset(0.0f);
    avgRearTraction.Reset(0.0f);
    latError.Reset(0.0f);
    latAssistError.Reset(0.0f);
    AISmoothStopInputTime = 0.0f;
    hasStartedBoostingAfterDrift = wasBoostingBeforeDrift = false;
    boostTime = 0.0f;
}

void PowerslideInfo::InitPowerslide(float initRearTraction, float initStartSpeed)
{
    ClearDrift();
    // Recorded after the clearing, so the average starts from the car's actual rear traction.
    avgRearTraction.Record(initRearTraction, 0.0f);
    assistForwardSpeed = initStartSpeed;
    smoothEndTime = 0.0f;
    // Cleared at a start but not at an end, so the reason for leaving a drift can still be read
    // afterwards.
    exitReason = 0;
}

void PowerslideInfo::EndPowerslide()
{
    ClearDrift();
    avgRearTraction.Record(0.0f, 0.0f);
    assistForwardSpeed = 0.0f;
    chainingDir = 0.0f;
    chainTimes = 0;
    dir = targetSlipAngle = 0.0f;
    stopPowerslide = false;
    AIBoostBonusForDrifting = AIDriftSkill = 0.0f;
    dumbFactor = 0.0f;
    // A start sets this to zero; only an end loads it from the tuning.
    smoothEndTime = attrib.DriftSmoothEndTime();
}

void PowerslideInfo::Reset()
{
    // The start path is used because it leaves smoothEndTime at zero.
    InitPowerslide(0.0f, 0.0f);
    chainingDir = 0.0f;
    chainTimes = 0;
    dir = targetSlipAngle = 0.0f;
    stopPowerslide = false;
    AIDriftSkill = AIDriftInput = AIDriftInputRampupTime = AIBoostBonusForDrifting = 0.0f;
    AIBestAIShouldBeDrifting = false;
    AIDriftDownforceMult = 0.0f;
    smoothEndTime = 0.0f;
    // EndPowerslide leaves this flag alone.
    hasSetExcludeFlags = false;
    dumbFactor = 0.0f;
    // None is not zero: a zeroed value would mean an easy left drift.
    AITypeSkill = GRace::kAIPowerslideTypeSkill_None;
}
