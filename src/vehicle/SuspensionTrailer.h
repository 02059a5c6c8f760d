// The suspension of a trailer: four wheels on springs, dampers and anti-roll
// bars, no steering, drive or sleep; a cornering curve over the slip angle
// inside a friction circle, a drag that grows with the square of the speed,
// and a centre of gravity that drops to the hitch height while towed.
#pragma once

#include "core/tune/Table.h"
#include "vehicle/SuspensionTrafficBase.h"
#include "vehicle/Suspension.h"

namespace Dynamics { class IEntity; }

// The trailer tyre's cornering force per newton of load from 0 to 12 degrees of slip.
extern float TrailerCorneringForceTable[7];
extern Table TrailerCorneringForce;

class SuspensionTrailer : public Suspension {
public:
    static constexpr unsigned int MAX_TIRES = 4;

    class Tire : public LightTire {
    public:
        using LightTire::LightTire;
        void UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT);
    };

    explicit SuspensionTrailer(const BehaviorParams& bp);
    ~SuspensionTrailer() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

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
    float GetWheelSlipAngle(unsigned int i) const override;
    const UMath::Vector4& GetWheelRoadNormal(unsigned int i) const override { return GetWheel(i).mNormal; }
    const SimSurface& GetWheelRoadSurface(unsigned int i, bool) const override { return GetWheel(i).mSurface; }
    const UMath::Vector3& GetWheelVelocity(unsigned int i) const override { return GetWheel(i).mVelocity; }
    int GetNumWheelsOnGround() const override { return static_cast<int>(mNumWheelsOnGround); }
    float GetWheelAngularVelocity(int i) const override { return GetWheel(static_cast<unsigned int>(i)).mAV; }
    void SetWheelAngularVelocity(int, float) override {}
    float GetWheelSteer(unsigned int) const override { return 0.0f; }
    float GetWheelRadius(unsigned int i) const override { return GetWheel(i).mRadius; }
    float GetMaxSteering() const override { return 0.0f; }
    void MatchSpeed(float speed) override;

protected:
    Tire& GetWheel(unsigned int i) const;
    // The base's state, then the controls and centre of gravity of a towed
    // or a standing trailer.
    void ComputeState(float dT, State& state);
    void DoSimpleAero(State& state);
    void DoWheelForces(State& state);
    bool IsHitched() const;

    BehaviorSpecsPtr<Attrib::Gen::tires> mTireInfo;
    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    BehaviorSpecsPtr<Attrib::Gen::chassis> mSuspensionInfo;
    Dynamics::IEntity* mIDynamicsEntity;
    unsigned int mNumWheelsOnGround;
    float mTimeInAir;
    Tire* mTires[MAX_TIRES];
    State mTrailerState;  // this behaviour's own snapshot of the step
};
