// What the traffic and the scripted-car engines share: a plain automatic
// gearbox without clutch or events, the tuning they read and neutral answers
// to every nitrous, staging, sound and boost-bar query.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "physics/BehaviorSpecsPtr.h"
#include "physics/VehicleBehavior.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ITransmission.h"
#include "vehicle/GearboxTypes.h"

class IInput;
class ISuspension;
namespace Attrib { class Collection; }

class EngineLight : public VehicleBehavior, public ITransmission, public IEngine {
public:
    EngineLight(const BehaviorParams& bp, unsigned int numInterfaces);

    void OnBehaviorChange(const UCrc32& mechanic) override;
    // Attribute changes need no work.
    void OnAttributeChange(const Attrib::Collection*, unsigned long) {}

    // ---- ITransmission
    GearID GetGear() const override { return static_cast<GearID>(mGear); }
    GearID GetTopGear() const override;
    bool Shift(GearID gear) override;
    bool IsGearChanging() const override { return mGearShiftTimer > 0.0f; }
    bool IsReversing() const override { return mGear == G_REVERSE; }
    float GetShiftPoint(GearID from, GearID to) const override;
    ShiftStatus GetShiftStatus() const override { return SHIFT_STATUS_NORMAL; }
    ShiftPotential GetShiftPotential() const override { return SHIFT_POTENTIAL_NONE; }

    // ---- IEngine
    bool IsShiftingGear() const { return mGearShiftTimer > 0.0f; }
    bool IsEngineBraking() const { return mEngineBraking; }
    float GetRPM() const override { return mRPM; }
    float GetRedline() const override { return mEngineInfo.RED_LINE(); }
    float GetMaxRPM() const override { return mEngineInfo.MAX_RPM(); }
    float GetMinRPM() const override { return mEngineInfo.IDLE(); }
    float GetMinHorsePower() const override;
    float GetHorsePower() const override;
    float GetAudioRPM() const override { return 0.0f; }
    float GetAudioLoad() const override { return 0.0f; }
    float GuessWheelAngularSpeed(float, float) override { return 0.0f; }
    bool GetMissedLaunch() const override { return false; }
    float GetStagingRPMRange() override { return 0.0f; }
    void SetStagingRPMRange(float) override {}
    float OverRevStagingRumbleStrength() override { return 0.0f; }
    bool DoWheelie() override { return false; }
    float GetStagingMaxNitro() const override { return mEngineInfo.STAGING_MAX_NITRO(); }
    float GetStagingNitroFillRate() const override { return mEngineInfo.STAGING_NITRO_FILL_RATE(); }
    float GetStagingNitroEmptyRate() const override { return mEngineInfo.STAGING_NITRO_EMPTY_RATE(); }
    float GetStagingGreenAreaSmokeDensity() const override { return mEngineInfo.STAGING_GREEN_AREA_SMOKE_DENSITY(); }
    bool IsBoostBarAvailable(int) const override { return false; }
    int GetNbBoostBarAvailable() const override { return 0; }
    bool GetPowerslideNOSSwapping(int) const override { return false; }
    bool IsPowerslideNOSEngaged(int) const override { return false; }
    int GetNumberOfPowerslideNOSEngaged() const override { return 0; }
    bool IsPowerslideNOSLocked() const override { return false; }
    void SetPowerslideNOSBoostDischarge(float) override {}
    void SetInvisiblePowerslideNOSBoost(float) override {}
    void SetPowerslideNOSLockBarsDelay(float) override {}
    void ToggleUnlimitedNOS() override {}
    void NotifyDrafting(float) override {}
    bool IsDrafting() override { return false; }
    void EmptyPowerslideNOS() override {}
    void ChargePowerslideNOS(float) override {}
    void ChargeWarpSpeedNOS(float) override {}
    bool IsPressingGas() const override { return false; }
    float GetNOSBoost() const override { return 1.0f; }
    float GetPowerslideNOSBoost() const override { return 1.0f; }
    float GetWarpSpeedNOSBoost() const override { return 1.0f; }
    float GetPowerslideNOSCapacity() const override { return 0.0f; }
    float GetPowerslideNOSCapacity(int) const override { return 0.0f; }
    float GetWarpSpeedNOSCapacity() const override { return 0.0f; }
    const Attrib::Gen::nos& GetNOSAttributes() override { return mNoNOS; }

    // The engine's torque (N m) at an rpm.
    virtual float GetTorquePoint(float rpm) const = 0;

protected:
    // The gearbox as the engines share it.
    void AutoShift(bool checkWheels);
    void CalcShiftPoints(const Attrib::Gen::induction& induction);
    // The engine's own braking torque against a torque at an rpm.
    float GetBrakingTorque(float torque, float rpm) const;
    float MinW() const;
    float MaxW() const;
    // The gear that carries a positive road speed: the lowest forward gear whose
    // top speed reaches it, else the top gear; G_FIRST when no gear has a ratio.
    GearID GearForSpeed(float speed, float radius) const;
    // The engine speed of a wheel speed (rad/s) in a gear.
    float CoupledW(float wheelW, int gear) const;

    int mGear;
    float mGearShiftTimer;
    float mThrottle;
    float mShiftUpRPM[G_MAX];
    float mShiftDownRPM[G_MAX];
    float mAngularVelocity;
    bool mEngineBraking;
    IInput* mIInput;
    ISuspension* mSuspension;
    BehaviorSpecsPtr<Attrib::Gen::engine> mEngineInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mTranyInfo;
    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    float mRPM;
    float mPeakTorqueRPM;
    float mMaxHP;
    Attrib::Gen::nos mNoNOS;
};
