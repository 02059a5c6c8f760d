// The engine of drag-race cars: a racing engine whose gearbox judges every
// up-shift against the gear's optimal shift window. A perfect shift gives a
// fading torque boost and drift nitrous; a good, early or missed one costs
// nitrous. Over-revving heats the engine until it blows, and a blown engine
// ends the driver's race after a countdown.
#pragma once

#include "sim/interfaces/IDragEngine.h"
#include "sim/interfaces/IDragTransmission.h"
#include "vehicle/EngineRacer.h"

class EngineDragster : public EngineRacer, public IDragEngine, public IDragTransmission {
public:
    static constexpr float kBoostTime = 3.0f;         // seconds a shift boost lasts
    static constexpr float kPerfectBoostScale = 0.75f;  // boost of a perfect shift per unit of bonus
    static constexpr float kAIBoostScale = 0.375f;      // boost of an AI shift per unit of gear-changing skill
    static constexpr float kHeatRate = 0.45f;           // heat a second while over-revving
    static constexpr float kCoolRate = 0.1f;            // cooling a second otherwise
    static constexpr float kHeatTorqueLoss = 0.75f;     // torque lost by a hot engine ...
    static constexpr float kHeatFullLoss = 0.6f;        // ... all of it from this heat on

    explicit EngineDragster(const BehaviorParams& bp);
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dt) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- gearbox and engine damage
    bool SportShift(GearID) override { return false; }
    void Blow() override { BlowEngine(); }
    void Repair() override;

    // ---- IEngine, IDragTransmission, IDragEngine
    float GetPerfectShiftRange() const override;
    float GetShiftBoost() const override;
    float GetOverRev() const override { return mOverrev; }
    float GetHeat() const override;

    // The width (rpm) of the optimal shift window into a gear.
    float GetOptimalShiftRange(GearID gear) const;
    // The bonus an up-shift at rpm from gear to next would earn: 1 at the
    // window's start falling towards 0 at the up-shift point, -1 at or above it.
    float CalcPotentialShiftBonus(float rpm, GearID gear, GearID next) const;

    float GetPotentialBonus() const { return mPotentialBonus; }
    float GetPerfectShiftTime() const { return mPerfectShiftTime; }
    float GetBoost() const { return mBoost; }
    bool IsShortShift() const { return mShortShift; }
    float GetBlownEngineDeathTimer() const { return mBlownEngineDeathTimer; }

protected:
    ShiftStatus OnGearChange(GearID gear) override;
    bool UseRevLimiter() const override;
    ShiftPotential UpdateShiftPotential(GearID gear, float rpm) override;
    float GetEngineTorque(float rpm) const override;

    // Blows the engine unless it is blown already; true when it blew now.
    bool BlowEngine();
    void ComputeEngineHeat(float dt);

    bool mHasChangedIntoGear[G_MAX];
    float mPotentialBonus;
    float mPerfectShiftTime;
    float mBoost;
    float mOverrev;
    bool mShortShift;
    float mHeat;
    float mBlownEngineDeathTimer;
    ISuspension* mSuspension;
};
