// The traffic car's suspension: the AI car's springs, dampers and anti-roll
// bars with a cheaper tyre, fixed-angle steering and no assists. Its force
// step runs on every second step with twice the step time, and on every
// fourth step only while the car is out of view; neighbouring cars take
// opposite phases so that the work spreads over the steps.
#pragma once

#include "vehicle/SuspensionTrafficBase.h"
#include "sim/SimCollision.h"
#include "vehicle/Suspension.h"
#include "vehicle/SuspensionSimple.h"


class SuspensionTraffic : public Suspension, public Sim::Collision::IListener, public Debugable {
public:
    static constexpr unsigned int MAX_TIRES = 4;

    // A tyre whose grip grows with its sideways speed up to 1 m/s, held by
    // the handbrake into a slide.
    class Tire : public LightTire {
    public:
        Tire(float radius, int index, const Attrib::Gen::tires* specs, const Attrib::Gen::brakes* brakes);

        void UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT);
        void UpdateFree(float dT);
        void Stop();

        float mSlipAngle;  // turns
    };

    explicit SuspensionTraffic(const BehaviorParams& bp);
    ~SuspensionTraffic() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;
    void OnDebugDraw() override {}
    // ---- Sim::Collision::IListener
    void OnCollision(const Sim::Collision::Info& info) override;

    // ---- ISuspension: the wheel answers
    unsigned int GetNumWheels() const override { return MAX_TIRES; }
    float GetWheelTraction(unsigned int i) const override { return GetWheel(i).mEBrake > 0.0f ? 0.0f : 1.0f; }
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
    float GetToleratedSlip(unsigned int i) const override
    {
        GetWheel(i);
        return 1.0f;
    }
    float GetWheelSkid(unsigned int i, bool) const override { return GetWheel(i).mLateralSpeed; }
    float GetWheelSlipAngle(unsigned int i) const override { return GetWheel(i).mSlipAngle; }
    const UMath::Vector4& GetWheelRoadNormal(unsigned int i) const override { return GetWheel(i).mNormal; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool) const override { return GetWheel(i).mSurface; }
    const UMath::Vector3& GetWheelVelocity(unsigned int i) const override { return GetWheel(i).mVelocity; }
    int GetNumWheelsOnGround() const override { return static_cast<int>(mNumWheelsOnGround); }
    float GetWheelAngularVelocity(int i) const override { return GetWheel(static_cast<unsigned int>(i)).mAV; }
    void SetWheelAngularVelocity(int, float) override {}
    float GetWheelSteer(unsigned int i) const override
    {
        GetWheel(i);
        return mLastSteer / 360.0f;
    }
    float GetWheelRadius(unsigned int i) const override { return GetWheel(i).mRadius; }
    float GetMaxSteering() const override { return mMaxSteering / 360.0f; }
    void MatchSpeed(float speed) override;

    // The share of its load a tyre grips with, heading along f on ground of
    // normal n: 1 on level ground, falling with the slope to at least 0.3.
    static float SlopeLoadShare(const UMath::Vector3& f, const UMath::Vector3& n);

protected:
    Tire& GetWheel(unsigned int i) const;
    void DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left);
    void DoDriveForces(State& state);
    void DoWheelForces(State& state);

    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    BehaviorSpecsPtr<Attrib::Gen::chassis> mSuspensionInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mDrivetrainInfo;
    unsigned int mUpdateNumber;
    float mLastSteer;  // degrees
    unsigned int mNumWheelsOnGround;
    float mMaxSteering;  // degrees
    Tire* mTires[MAX_TIRES];
    int mUpdateToggle;
    State mTrafficState;  // this behaviour's own snapshot of the step
};

// The phase the next traffic suspension takes; every construction flips it.
extern int gUpdateToggle;
