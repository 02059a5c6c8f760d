// A driver with feedback control: a fixed-gain PID on the speed error for
// gas and brake, and an adaptive PID on the heading error for steering.
// Racers, police, pursuers and scripted cars drive with it.
#pragma once

#include "ai/AIVehicle.h"
#include "ai/AdaptivePID.h"
#include "core/tune/PidError.h"

class AIVehiclePid : public AIVehicle {
public:
    AIVehiclePid(const BehaviorParams& bp, float rate, float offset, Sim::TaskMode mode);
    ~AIVehiclePid() override;

    void Reset() override;
    void OnSteering(float dt) override;
    void OnGasBrake(float dt) override;

    void SetPidControlSteering(float v);
    void SetPidControlGas(float v);
    void SetPidControlBrake(float v);
    void SetPidControlHandBrake(float v);

    const AdaptivePIDControllerComplicated& GetSteeringController() const { return *pSteeringController; }
    float GetThrottleBrake() const { return mThrottleBrake; }

    // Below this speed (m/s) the steering follows a shaped angle rule instead.
    static constexpr float SteeringPidMinSpeedForAdaptation = 10.0f;
    static float DragPidMinPCoefficient, DragPidMaxPCoefficient;
    static float DragPidMinICoefficient, DragPidMaxICoefficient;
    static float DragPidMinDCoefficient, DragPidMaxDCoefficient;
    static bool Tweak_ForceKnownPIDCoefficients;

protected:
    // Thresholds, gains and gain ranges of the steering from the car's
    // tuning; a drag car's gains are fixed.
    void ApplySteeringTuning(bool drag);

    PidError* pBodyError;
    PidError* pHeadingError;
    PidError* pVelocityError;
    InputControls mPidInputControls;
    AdaptivePIDControllerComplicated* pSteeringController;
    AdaptivePIDControllerSimple* pThrottleBrakeController;
    float mThrottleBrake = 0.0f;
    float mPrevDesiredSpeed = 0.0f;
    Attrib::Gen::pidvalues mPidValues;
};
