// The traffic car's suspension: the AI car's springs, dampers and anti-roll
// bars with a cheaper tyre, fixed-angle steering and no assists. Its force
// step runs on every second step with twice the step time, and on every
// fourth step only while the car is out of view; neighbouring cars take
// opposite phases so that the work spreads over the steps.
#pragma once

#include "sim/SimCollision.h"
#include "vehicle/SuspensionSimple.h"
#include "vehicle/SuspensionTrafficBase.h"

// A tyre whose grip grows with its sideways speed up to 1 m/s, held by
// the handbrake into a slide.
class SuspensionTrafficTire : public LightTire {
public:
    SuspensionTrafficTire(float radius, int index, const Attrib::Gen::tires* specs,
                          const Attrib::Gen::brakes* brakes);

    void UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT);
    void UpdateFree(float dT);
    void Stop();

    float mSlipAngle;  // turns
};

class SuspensionTraffic : public LightSuspension<SuspensionTrafficTire>,
                          public Sim::Collision::IListener,
                          public Debugable {
public:
    using Tire = SuspensionTrafficTire;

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

    // ---- ISuspension: the answers of its own
    float GetWheelSlipAngle(unsigned int i) const override { return GetWheel(i).mSlipAngle; }
    float GetWheelSteer(unsigned int i) const override
    {
        GetWheel(i);
        return mLastSteer / 360.0f;
    }
    float GetMaxSteering() const override { return mMaxSteering / 360.0f; }

    // The share of its load a tyre grips with, heading along f on ground of
    // normal n: 1 on level ground, falling with the slope to at least 0.3.
    static float SlopeLoadShare(const UMath::Vector3& f, const UMath::Vector3& n);

protected:
    void DoSteering(State& state, UMath::Vector3& right, UMath::Vector3& left);
    void DoDriveForces(State& state);
    void DoWheelForces(State& state);

    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    BehaviorSpecsPtr<Attrib::Gen::transmission> mDrivetrainInfo;
    unsigned int mUpdateNumber;
    float mLastSteer;  // degrees
    float mMaxSteering;  // degrees
    int mUpdateToggle;
    State mTrafficState;  // this behaviour's own snapshot of the step
};

// The phase the next traffic suspension takes; every construction flips it.
extern int gUpdateToggle;
