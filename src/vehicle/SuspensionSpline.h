// The suspension of a car that a cinematic or spline moves. The scene sets
// the car's position and heading every step; springs and dampers seat the
// body on the ground beneath, the tyres only pitch and roll it, and the
// scene's brake locks, burnouts, steering and body animations (a pitch dip,
// a roll dip and a shake) show on the car.
#pragma once

#include "sim/interfaces/INISCarControl.h"
#include "vehicle/SuspensionTrafficBase.h"

// The aerodynamic share of scene-driven cars; at 0 or below they get none.
extern float gNIS_AeroDynamics;

// A tyre that rolls with the road, or with the road plus the burnout on a
// driven wheel, and stands still under a brake lock.
class SuspensionSplineTire : public Wheel {
public:
    SuspensionSplineTire(float radius, int index);

    void UpdateFree(float dT);
    void UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT);
    void MatchSpeed(float speed);
    float Traction() const { return mLocked ? 0.0f : 1.0f; }

    bool mLocked;
    float mBurnout;  // extra surface speed of a driven wheel (m/s)
    float mRadius;
    float mAV;
    float mSlip;
    float mRoadSpeed;
    float mSlipAngle;  // turns
    float mLateralSpeed;
    float mLoad;
};

class SuspensionSpline : public LightSuspension<SuspensionSplineTire>, public INISCarControl {
public:
    using Tire = SuspensionSplineTire;

    explicit SuspensionSpline(const BehaviorParams& bp);
    ~SuspensionSpline() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    // Advances the body animations by dT.
    virtual void NISCarTweaks(float dT);

    // ---- INISCarControl
    float GetBurnout() const override { return mBurnout; }
    void SetBurnout(float speed) override { mBurnout = speed; }
    void SetBrakeLock(bool front, bool rear) override;
    void SetConstraintAngle(float degrees) override;
    void SetSteering(float steering, float weight) override;
    bool SetNISPosition(const UMath::Matrix4& position, bool initial, float dT) override;
    void RestoreState() override;
    void FullAnimationControl(int mode) override { mFullAnimationControl = mode; }
    bool IsUnderFullAnimationControl() override { return mFullAnimationControl == 1; }
    void SetAnimPitch(float dip, float length) override;
    void SetAnimRoll(float dip, float length) override;
    void SetAnimShake(float dip, float cycleRate, float ramp, float length) override;
    float GetAnimPitch() const override { return mAnimatedPitch; }
    float GetAnimRoll() const override { return mAnimatedRoll; }
    float GetAnimShake() const override { return mAnimatedShake; }

    // Whether an axle takes the burnout under a drivetrain of this front share.
    static bool IsDriven(float split, bool front) { return front ? split != 0.0f : split != 1.0f; }

    // The body's half-width and half-length, for the pointers given.
    void GetWheelBase(float* width, float* length) const;

    // ---- ISuspension: the answers of its own
    float GetToleratedSlip(unsigned int i) const override
    {
        GetWheel(i);
        return 0.5f;
    }
    float GetWheelSlipAngle(unsigned int i) const override { return GetWheel(i).mSlipAngle; }
    float GetWheelSteer(unsigned int i) const override
    {
        GetWheel(i);
        return i < 2 ? mSteering : 0.0f;
    }
    float GetMaxSteering() const override { return mMaxSteering; }

protected:
    void DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left);
    void DoWheelForces(State& state);
    // Clamps the body's pitch and roll to the constraint around the scene's
    // tilt and gives it the scene's heading.
    void FollowTilt(const UMath::Matrix4& position);

    BehaviorSpecsPtr<Attrib::Gen::transmission> mDrivetrainInfo;
    float mMaxSteering;  // turns
    float mSteering;     // turns
    float mNISSteering;  // turns
    float mNISSteeringWeight;
    float mTimeInAir;
    float mBurnout;
    bool mBrakeLockFront;
    bool mBrakeLockRear;
    float mConstraint;  // degrees
    UMath::Matrix4 mNISPosition;
    float mAnimatedPitchLength, mAnimatedPitch, mAnimatedPitchDelta, mAnimatedPitchTime;
    float mAnimatedRollLength, mAnimatedRoll, mAnimatedRollDelta, mAnimatedRollTime;
    float mAnimatedShakeLength, mAnimatedShakeCycleRate, mAnimatedShakeRamp, mAnimatedShake, mAnimatedShakeDelta,
        mAnimatedShakeTime;
    int mFullAnimationControl;
    State mSplineState;  // this behaviour's own snapshot of the step
};
