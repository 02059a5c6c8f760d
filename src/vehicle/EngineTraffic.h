// The traffic car's engine: a simple engine with an automatic gearbox that
// hands a drive torque to the traffic suspension.
#pragma once

#include "physics/PhysicsInfo.h"
#include "vehicle/EngineTrafficBase.h"

// Adds a drive torque and a clutch speed to the gearbox, tuning and rpm kept in EngineLight.
// OnTaskSimulate stores the torque and GetDriveTorque only hands it out, so a reader gets the
// value of the last completed step. The nitrous and induction queries answer with constants, and
// the nitrous setters do nothing.
class EngineTraffic : public EngineLight {
public:
    explicit EngineTraffic(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    void Reset() override;
    void OnTaskSimulate(float dt) override;

    // ---- ITransmission
    float GetDriveTorque() const override { return mDriveTorque; }
    float GetMaxTractionForce() const override { return 0.0001f; }
    float GetSpeedometer() const override;
    float GetMaxSpeedometer() const override;

    // ---- IEngine
    float GetPeakTorqueRPM() const override { return mPeakTorqueRPM; }
    float GetMaxHorsePower() const override { return mMaxHP; }
    float GetTorquePoint(float rpm) const override;
    void MatchSpeed(float speed) override;
    bool HasNOS() const override { return false; }
    float GetNOSCapacity() const override { return 0.0f; }
    void ChargeNOS(float) override {}
    void EmptyNOS() override {}
    float GetMaxNOSBottle() const override { return 0.0f; }
    bool IsNOSEngaged() const override { return false; }
    bool IsPowerslideNOSEngaged() const override { return false; }
    using EngineLight::IsPowerslideNOSEngaged;  // the per-bar form stays visible
    bool IsWarpSpeedNOSEngaged() const override { return false; }
    void DisengagePowerslideNOS() override {}
    float GetNOSFlowRate() const override { return 0.0f; }

    // A traffic car has no induction.
    Physics::Info::eInductionType InductionType() const { return Physics::Info::INDUCTION_NONE; }
    float GetInductionPSI() const { return 0.0f; }
    float InductionSpool() const { return 0.0f; }
    float GetMaxInductionPSI() const { return 0.0f; }

private:
    // Private and not virtual: it hides the base version, which it calls by its qualified name.
    void CalcShiftPoints();
    void DoShifting(float dt);
    float GetDifferentialAngularVelocity() const;
    bool IsUpsideDown() const;

    // Torque after gear ratio, final drive and efficiency; negative ratios make it push backwards.
    // Zero during a gear change or when revving freely.
    float mDriveTorque;
    // The engine speed in rad/s that the wheels impose through the current gear; idle speed when
    // nothing is coupled.
    float mClutchVelocity;
    // In N m. Zero means the shift points have not been worked out yet.
    float mPeakTorque;
};
