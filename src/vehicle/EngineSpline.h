// The engine of a car a scene drives along a spline: it only derives a
// believable gear and rpm from the wheel speed for the sound and the
// gauges, and hands the throttle that follows back to the controls.
// Scenes rev it in neutral and switch its nitrous look on.
#pragma once

#include "sim/interfaces/INISCarEngine.h"
#include "vehicle/EngineTrafficBase.h"

class EngineSpline : public EngineLight, public INISCarEngine {
public:
    explicit EngineSpline(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    void Reset() override;
    void OnTaskSimulate(float dt) override;

    // ---- ITransmission
    float GetDriveTorque() const override { return 0.0f; }
    float GetMaxTractionForce() const override { return 0.001f; }
    float GetSpeedometer() const override;
    float GetMaxSpeedometer() const override;

    // ---- IEngine
    float GetPeakTorqueRPM() const override { return mMaxTorqueRPM; }
    float GetMaxHorsePower() const override { return mMaxHP; }
    float GetTorquePoint(float rpm) const override;
    void MatchSpeed(float speed) override;
    bool HasNOS() const override { return mNOSInfo.NOS_CAPACITY() > 0.0f; }
    float GetNOSCapacity() const override { return mNOSCapacity; }
    void ChargeNOS(float amount) override;
    void EmptyNOS() override { mNOSCapacity = 0.0f; }
    float GetMaxNOSBottle() const override { return 2.0f; }
    bool IsNOSEngaged() const override { return mNitro; }
    bool IsPowerslideNOSEngaged() const override { return mNitro; }
    using EngineLight::IsPowerslideNOSEngaged;  // the per-bar form stays visible
    bool IsWarpSpeedNOSEngaged() const override { return mNitro; }
    void DisengagePowerslideNOS() override { mNitro = false; }
    float GetNOSFlowRate() const override { return mNOSInfo.FLOW_RATE(); }

    // ---- INISCarEngine
    void SetNeutralRev(bool on, float fraction, float speed) override;
    void RestoreState() override;
    void SetNitro(bool on) override { mNitro = on; }
    float GuessRPM(float speed, GearID gear) const override;

private:
    float GetDifferentialAngularVelocity() const;
    float MeanWheelRadius() const;

    int mDesiredGear;
    BehaviorSpecsPtr<Attrib::Gen::induction> mInductionInfo;
    BehaviorSpecsPtr<Attrib::Gen::nos> mNOSInfo;
    bool mNeutralRev;
    float mNeutralRevRPM;
    float mNeutralRevSpeed;
    bool mNitro;
    float mNOSCapacity;
    float mMaxTorque;
    float mMaxTorqueRPM;
};
