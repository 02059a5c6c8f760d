// The suspension of the cars the local player does not drive: AI racers,
// roadblock cops, ghosts and remote cars. A lighter tyre than the player's,
// simpler steering and drive, springs, dampers and anti-roll bars, a steer
// away from walls met head-on, and the base's common step on top.
#pragma once

#include "core/Debugable.h"
#include "physics/Wheel.h"
#include "sim/SimCollision.h"
#include "vehicle/Suspension.h"

class GArcadeStatus;
class ICheater;

class SuspensionSimple : public Suspension, public Sim::Collision::IListener, public Debugable {
public:
    static constexpr unsigned int MAX_TIRES = 4;

    // One tyre: its forces come from the slip angle, the wheel spin and the
    // load inside a friction circle; the wheel spin is kept well enough for
    // skid marks, smoke and audio.
    class Tire : public Wheel {
    public:
        Tire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes);

        // Start of a step, before the drive adds its torque.
        void BeginFrame(float max_slip, float grip_boost, float traction_boost);
        // The tyre on the ground; returns the lateral force.
        float UpdateLoaded(float lat_vel, float fwd_vel, float body_speed, float load, float dT,
                           float drag_reduction, float lat_factor, float grip_scale, float static_grip,
                           float dynamic_grip, GArcadeStatus& vehicleArcadeStatus);
        // The tyre off the ground.
        void UpdateFree(float dT);
        void MatchSpeed(float speed);
        void Stop();
        void Reset();

        float mRadius;
        float mBrake;
        float mEBrake;
        float mAV;
        float mLoad;
        float mLateralForce;
        float mLongitudeForce;
        float mAppliedTorque;
        float mTractionBoost;
        float mSlip;
        float mLateralSpeed;
        int mWheelIndex;
        float mRoadSpeed;
        const Attrib::Gen::tires* mSpecs;
        const Attrib::Gen::brakes* mBrakes;
        float mSlipAngle;  // turns
        int mAxleIndex;
        float mTraction;
        bool mBrakeLocked;
        bool mAllowSlip;
        float mLastTorque;
        float mAngularAcc;
        float mMaxSlip;
        float mGripBoost;

    private:
        // The surface whose grip applies: the default one with golden tyres.
        const SimSurface& GripSurface(const GArcadeStatus& status);
    };

    SuspensionSimple(const BehaviorParams& bp);
    ~SuspensionSimple() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnDebugDraw() override {}
    // ---- Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info& info) override;
    // Tuning changes need nothing: the records are read each step.
    void OnAttributeChange(const Attrib::Collection*, unsigned long) {}

    // ---- ISuspension: the wheel answers
    unsigned int GetNumWheels() const override { return MAX_TIRES; }
    float GetWheelTraction(unsigned int i) const override { return GetWheel(i).mTraction; }
    const UMath::Vector3& GetWheelForce(unsigned int i) const override { return GetWheel(i).mForce; }
    const UMath::Vector3& GetWheelPos(unsigned int i) const override { return GetWheel(i).mPosition; }
    const UMath::Vector3& GetWheelLocalPos(unsigned int i) const override { return GetWheel(i).mLocalArm; }
    UMath::Vector3 GetWheelCenterPos(unsigned int i) const override;
    float GetWheelLoad(unsigned int i) const override { return GetWheel(i).mLoad; }
    void ApplyVehicleEntryForces(bool, const UMath::Vector3&, bool) override {}
    float GetWheelRoadHeight(unsigned int i) const override { return GetWheel(i).mNormal.w; }
    bool IsWheelOnGround(unsigned int i) const override { return GetWheel(i).mCompression > 0.0f; }
    float GetCompression(unsigned int i) const override { return GetWheel(i).mCompression; }
    float GetWheelSlip(unsigned int i, bool) const override { return GetWheel(i).mSlip; }
    float GetToleratedSlip(unsigned int i) const override { return GetWheel(i).mMaxSlip; }
    float GetWheelSkid(unsigned int i, bool useVisualSkid) const override;
    float GetWheelSlipAngle(unsigned int i) const override { return GetWheel(i).mSlipAngle; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int i) const override { return GetWheel(i).mNormal; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool actual) const override;
    const UMath::Vector3& GetWheelVelocity(unsigned int i) const override { return GetWheel(i).mVelocity; }
    int GetNumWheelsOnGround() const override { return static_cast<int>(mNumWheelsOnGround); }
    float GetWheelAngularVelocity(int i) const override { return GetWheel(static_cast<unsigned int>(i)).mAV; }
    void SetWheelAngularVelocity(int i, float w) override;
    float GetWheelSteer(unsigned int i) const override;
    float GetWheelRadius(unsigned int i) const override { return GetWheel(i).mRadius; }
    float GetMaxSteering() const override { return mMaxSteering / 360.0f; }
    void MatchSpeed(float speed) override;

    // Each axle's spring, damper and anti-roll tuning in metres and newtons.
    struct AxleSprings {
        float shock[2], spring[2], sway[2], travel[2], ride[2], progression[2];
    };
    static AxleSprings ReadSprings(const Attrib::Gen::chassis& chassis);
    // Each axle's damper shaping: extension rate, valving speed and digression.
    struct AxleDampers {
        float shock_ext[2], valving[2], digression[2];
    };
    static AxleDampers ReadDampers(const Attrib::Gen::chassis& chassis);
    // A damper of one rate both ways, without digression.
    static AxleDampers SingleRate(const AxleSprings& springs)
    {
        return AxleDampers{{springs.shock[0], springs.shock[1]}, {0.0f, 0.0f}, {1.0f, 1.0f}};
    }
    // The load on a tyre of axle a from its spring, its digressive damper
    // (none past the blowout force) and its anti-roll force.
    static float SpringLoad(const AxleSprings& springs, const AxleDampers& dampers, int a, float newC, float oldC,
                            float dT, float sway, float blowout);
    // The anti-roll forces of the four tyres from their last compressions.
    static void SwayForces(const AxleSprings& springs, Wheel* const* tires, float* out);
    // A tyre's new compression from its ground contact, within its travel;
    // a tyre sunk past its travel raises maxDelta by the excess.
    static float Compress(const Wheel& tire, float upness, float ride, float travel, float& maxDelta);

    // The tyres' arms from the body's centre: track widths less the tread,
    // the front axle and the wheel base, at the body's half height below.
    static void PlaceTireArms(Wheel* const* tires, const Attrib::Gen::chassis& chassis,
                              const Attrib::Gen::tires& tireInfo, float height);

protected:
    void CreateTires();
    Tire& GetWheel(unsigned int i) const;
    void DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left);
    void DoWallSteer(State& state);
    void DoDriveForces(State& state);
    void DoWheelForces(State& state);
    void DoAerobatics(State& state);

    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    BehaviorSpecsPtr<Attrib::Gen::chassis> mSuspensionInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mDrivetrainInfo;
    ICheater* mCheater;
    float mFrictionBoost;
    float mDraft;
    bool mPowerSliding;
    float mWheelSteer[2];  // radians, front left and front right
    float mYawControlMultiplier;
    unsigned int mNumWheelsOnGround;
    float mAgainstWall;  // signed head-on wall contact, 0 = none
    float mMaxSteering;  // degrees
    float mTimeInAir;
    float mSleepTime;
    bool mDriftPhysics;
    Tire* mTires[MAX_TIRES];
    State mSimpleState;  // this behaviour's own snapshot of the step
};
