// The suspension of a trailer: four wheels on springs, dampers and anti-roll
// bars, no steering, drive or sleep; a cornering curve over the slip angle
// inside a friction circle, a drag that grows with the square of the speed,
// and a centre of gravity that drops to the hitch height while towed.
#pragma once

#include "core/tune/Table.h"
#include "vehicle/SuspensionTrafficBase.h"

namespace Dynamics { class IEntity; }

// The trailer tyre's cornering force per newton of load from 0 to 12 degrees of slip.
extern float TrailerCorneringForceTable[7];
extern Table TrailerCorneringForce;

class SuspensionTrailerTire : public LightTire {
public:
    using LightTire::LightTire;
    void UpdateLoaded(float lat_vel, float fwd_vel, float load, float dT);
};

class SuspensionTrailer : public LightSuspension<SuspensionTrailerTire> {
public:
    using Tire = SuspensionTrailerTire;

    explicit SuspensionTrailer(const BehaviorParams& bp);
    ~SuspensionTrailer() override;
    static Behavior* Construct(const BehaviorParams& bp);

    // ---- Behavior
    void Reset() override;
    void OnTaskSimulate(float dT) override;
    void OnBehaviorChange(const UCrc32& mechanic) override;

    // ---- ISuspension: the answers of its own
    float GetWheelSlipAngle(unsigned int i) const override;
    float GetWheelSteer(unsigned int) const override { return 0.0f; }
    float GetMaxSteering() const override { return 0.0f; }

protected:
    // The base's state, then the controls and centre of gravity of a towed
    // or a standing trailer.
    void ComputeState(float dT, State& state);
    void DoSimpleAero(State& state);
    void DoWheelForces(State& state);
    bool IsHitched() const;

    BehaviorSpecsPtr<Attrib::Gen::brakes> mBrakeInfo;
    Dynamics::IEntity* mIDynamicsEntity;
    float mTimeInAir;
    State mTrailerState;  // this behaviour's own snapshot of the step
};
