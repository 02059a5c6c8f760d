// PID steering and speed control.
#include "ai/AIVehiclePid.h"

#include <algorithm>
#include <cmath>

#include "ai/AITuningCurves.h"
#include "core/memory/MemoryOperators.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

using AI::Math::FlatUnit;

namespace {

// OnSteering scales GetMaxSteering() by this, which puts the lock in radians so it can be compared
// with angles from atan2.
constexpr float kTwoPi = 6.2831855f;
constexpr float kRadToDeg = 57.29578f;

// (a x b).y
float CrossY(const UMath::Vector3& a, const UMath::Vector3& b) { return a.z * b.x - a.x * b.z; }

// Gives the constructor its tuning key from the car's first pidvalues entry. The count is tested
// before index 0 is read; no vehicle or an empty list gives key 0.
unsigned int PidValuesKey(const IVehicle* vehicle)
{
    if (vehicle == nullptr) return 0;
    const Attrib::Gen::pvehicle& pv = vehicle->GetVehicleAttributes();
    return pv.Num_pidvalues() > 0 ? pv.pidvalues(0).GetCollectionKey() : 0;
}

}  // namespace

// Each minimum equals its maximum, so the clamps set by ApplySteeringTuning(true) pin a drag car
// to P = 2.5 and I = D = 0. The statics are read again on each PID steering step, so a changed
// value takes hold on the next one.
float AIVehiclePid::DragPidMinPCoefficient = 2.5f;
float AIVehiclePid::DragPidMaxPCoefficient = 2.5f;
float AIVehiclePid::DragPidMinICoefficient = 0.0f;
float AIVehiclePid::DragPidMaxICoefficient = 0.0f;
float AIVehiclePid::DragPidMinDCoefficient = 0.0f;
float AIVehiclePid::DragPidMaxDCoefficient = 0.0f;
bool AIVehiclePid::Tweak_ForceKnownPIDCoefficients = false;

AIVehiclePid::AIVehiclePid(const BehaviorParams& bp, float rate, float offset, Sim::TaskMode mode)
    : AIVehicle(bp, rate, offset, mode), mPidValues(PidValuesKey(GetVehicle()), 0)
{
    pBodyError = new (kMemCategory_AI, "PidError", 0) PidError(5, 5, 30.0f);
    pHeadingError = new (kMemCategory_AI, "PidError", 0) PidError(5, 5, 30.0f);
    pVelocityError = new (kMemCategory_AI, "PidError", 0) PidError(4, 4, 30.0f);
    pSteeringController =
        new (kMemCategory_AI, "AdaptivePIDControllerComplicated", 0) AdaptivePIDControllerComplicated(eMIT_RULE, 0.1f);
    pThrottleBrakeController =
        new (kMemCategory_AI, "AdaptivePIDControllerSimple", 0) AdaptivePIDControllerSimple(eMIT_RULE, 0.1f, 4, 4);
    pSteeringController->TimeSlice = 0.1f;
    // Has to follow the allocations, because it writes through pSteeringController with values
    // read from mPidValues.
    ApplySteeringTuning(false);
}

AIVehiclePid::~AIVehiclePid()
{
    delete pBodyError;
    delete pHeadingError;
    delete pVelocityError;
    delete pSteeringController;
    delete pThrottleBrakeController;
}

void AIVehiclePid::Reset()
{
    // OnGasBrake adds its correction to the previous mThrottleBrake, so a value left here would
    // carry the old pedal position past the reset.
    mThrottleBrake = 0.0f;
    mPidInputControls.Clear();
    AIVehicle::Reset();
}

void AIVehiclePid::SetPidControlSteering(float v)
{
    // Like the three setters below, this passes the value on unclamped and keeps a copy in
    // mPidInputControls; keeping it in range is up to the caller.
    SetControlSteering(v);
    mPidInputControls.fSteering = v;
}

void AIVehiclePid::SetPidControlGas(float v)
{
    SetControlGas(v);
    mPidInputControls.fGas = v;
}

void AIVehiclePid::SetPidControlBrake(float v)
{
    SetControlBrake(v);
    mPidInputControls.fBrake = v;
}

void AIVehiclePid::SetPidControlHandBrake(float v)
{
    SetControlHandBrake(v);
    mPidInputControls.fHandBrake = v;
}

void AIVehiclePid::ApplySteeringTuning(bool drag)
{
    AdaptivePIDControllerComplicated& c = *pSteeringController;
    const Attrib::Gen::pidvalues& p = mPidValues;
    for (int t = 0; t < 3; ++t) c.TuningThreshold[t] = p.TuningThreshold();
    c.AdaptationGain[eP_TERM] = p.PAdaptationGain();
    c.AdaptationGain[eI_TERM] = p.IAdaptationGain();
    c.AdaptationGain[eD_TERM] = p.DAdaptationGain();
    if (drag) {
        c.SetCoefficientClamp(eP_TERM, DragPidMinPCoefficient, DragPidMaxPCoefficient);
        c.SetCoefficientClamp(eI_TERM, DragPidMinICoefficient, DragPidMaxICoefficient);
        c.SetCoefficientClamp(eD_TERM, DragPidMinDCoefficient, DragPidMaxDCoefficient);
    } else {
        c.SetCoefficientClamp(eP_TERM, p.KpMin(), p.KpMax());
        c.SetCoefficientClamp(eI_TERM, p.KiMin(), p.KiMax());
        c.SetCoefficientClamp(eD_TERM, p.KdMin(), p.KdMax());
    }
}

void AIVehiclePid::OnSteering(float dt)
{
    const IVehicle* vehicle = GetVehicle();
    const bool drag = vehicle != nullptr && vehicle->GetDriverStyle() == STYLE_DRAG;
    if (GetReverseOverride() != 0.0f) {
        AIVehicle::OnSteering(dt);
        return;
    }
    // Leaving here keeps the previous steering, whereas the standstill return further down leaves
    // the wheels centred, since the zero is written in between.
    if ((mDriveFlags & kDriveSteer) == 0 || mISuspension == nullptr || mCollisionBody == nullptr) return;
    SetPidControlSteering(0.0f);

    const float speed = HorizontalSpeed();
    if (mDriveSpeed == 0.0f && speed < 0.2f) return;

    const UMath::Vector3& position = GetPosition();
    const UMath::Vector3 d = FlatUnit({mDest.x - position.x, 0.0f, mDest.z - position.z});
    const UMath::Vector3 f = FlatUnit(mCollisionBody->GetForwardVector());
    const float maxSteer = kTwoPi * mISuspension->GetMaxSteering();

    // Slow: a shaped rule on the angle to the target.
    if (speed > 1.0f && speed < SteeringPidMinSpeedForAdaptation) {
        const float a = d.x * f.x + d.z * f.z;
        const float b = -(d.x * -f.z + d.z * f.x);
        float steer;
        if (a > 0.0f) {
            // With an angle of 0.3 and a lock of 0.6 rad, v is 0.5 and the steering 0.5^1.2, about
            // 0.44. Small angles are softened while full lock stays at 1.
            const float angle = std::atan2(b, a);
            const float v = maxSteer > 0.0f ? std::clamp(angle / maxSteer, -1.0f, 1.0f) : 0.0f;
            steer = (v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f)) * std::pow(std::fabs(v), 1.2f);
        } else {
            steer = b > 0.0f ? -1.0f : 1.0f;
        }
        SetPidControlSteering(steer);
        return;
    }

    // The direction of motion blends in from the body's over the first metre a second.
    UMath::Vector3 m{0.0f, 0.0f, 0.0f};
    if (speed > 0.01f) m = FlatUnit(mCollisionBody->GetLinearVelocity());
    // At 0.25 m/s the motion is three quarters body direction and one quarter velocity; from 1 m/s
    // on it is velocity alone. This keeps the jittery velocity direction of a nearly still car
    // from deciding the error.
    const float t = std::clamp(speed, 0.0f, 1.0f);
    const UMath::Vector3 motion = FlatUnit({f.x * (1.0f - t) + m.x * t, 0.0f, f.z * (1.0f - t) + m.z * t});

    // Rounding can push the cross product of two unit vectors slightly past 1, where asin would
    // return NaN, hence the clamp.
    pBodyError->Record(std::asin(std::clamp(CrossY(f, d), -1.0f, 1.0f)), dt, false, false);
    pHeadingError->Record(std::asin(std::clamp(CrossY(motion, d), -1.0f, 1.0f)), dt, false, false);

    const float P = pBodyError->fCurrentError;
    const float I = std::clamp(pBodyError->GetErrorIntegral(), -0.5f, 0.5f);
    const float D = std::clamp(pBodyError->aDerivative.fAverage, -10.0f, 10.0f);
    // P = -0.2 with D = -1 gives +1, as the error is growing on the negative side; P = 0.2 with D
    // = -1 gives -1, as it is shrinking.
    const float rate = P * D >= 0.0f ? std::fabs(D) : -std::fabs(D);  // positive while the error grows
    AdaptivePIDControllerComplicated& c = *pSteeringController;
    c.CurrentTermValue[eP_TERM] = P;
    c.CurrentTermValue[eI_TERM] = I;
    c.CurrentTermValue[eD_TERM] = D;
    c.TimeSlice = 0.1f;
    ApplySteeringTuning(drag);

    // The model error: how much faster the heading error moves than the
    // model expects, in degrees per second.
    const float model = HeadingErrorModelGraph.GetValue(std::fabs(kRadToDeg * P));
    c.Update(model, kRadToDeg * rate, dt, -99999.0f, Sim::GetTime());

    // Must stay between Update and GetOutput: the tables then replace the adapted coefficients
    // before the output is taken.
    if (Tweak_ForceKnownPIDCoefficients) {
        c.Coefficient[eP_TERM] = PidProportionalTable.GetValue(speed);
        c.Coefficient[eI_TERM] = PidIntegralTable.GetValue(speed);
        c.Coefficient[eD_TERM] = PidDerivativeTable.GetValue(speed);
    }

    // The division turns the controller's angle into a fraction of full lock. A car with no
    // steering range gets 0 instead of a division by zero.
    float steer = maxSteer > 0.0f ? c.GetOutput() / maxSteer : 0.0f;
    const float k = GetOverSteerCorrection(steer);
    // OnGasBrake reads this flag to choose full throttle with the handbrake. The slow rule returns
    // before this line and leaves the flag as it was.
    mSteeringBehind = false;
    if (TransmissionReversing()) {
        if (vehicle != nullptr && vehicle->GetSpeed() < 0.0f) steer = steer < 0.0f ? 1.0f : -1.0f;
        else steer = 0.0f;
    } else if (GetControlHandBrake() == 0.0f) {
        steer *= k;
    }
    SetPidControlSteering(std::clamp(steer, -1.0f, 1.0f));
}

void AIVehiclePid::OnGasBrake(float dt)
{
    if ((mDriveFlags & kDriveGasBrake) == 0) return;
    SetPidControlGas(0.0f);
    SetPidControlBrake(0.0f);
    SetPidControlHandBrake(0.0f);

    const IVehicle* vehicle = GetVehicle();
    const float speed = vehicle != nullptr ? vehicle->GetSpeed() : 0.0f;
    if (vehicle != nullptr && vehicle->IsStaging() == 2) {
        // The skill cap below still applies: a driver of skill 0.5 stages at 0.6, and 0.8 is
        // reached from skill 0.75 up.
        mThrottleBrake = 0.8f;
    } else if (!mReversingSpeed && mSteeringBehind) {
        mThrottleBrake = 1.0f;
        SetPidControlHandBrake(1.0f);
    } else {
        // Positive when the car is too fast, which is why the gains below are negative.
        const float e = speed - mDriveSpeed;
        pVelocityError->Record(e, dt, false, false);
        if (mDriveSpeed < 0.5f) {
            mThrottleBrake = -1.0f;
        } else if (TransmissionReversing()) {
            mThrottleBrake = speed > 1.0f ? -1.0f : 1.0f;
        } else if (speed < -1.0f) {
            mThrottleBrake = -1.0f;
        } else {
            const bool cop = IsDriver(DRIVER_COP);
            const float kp = cop ? -0.01f : -0.4f;
            const float ki = cop ? -0.07f : -0.01f;
            const float kd = cop ? -0.02f : -0.1f;
            // The correction accumulates from call to call. At 1 m/s too slow the proportional
            // part adds 0.4 per call, but only 0.01 for a cop, whose integral part can add up to
            // 0.35. The clamp below limits the stored value too, so it cannot wind up beyond the
            // pedal range.
            mThrottleBrake += kp * e + ki * std::clamp(pVelocityError->GetErrorIntegral(), -5.0f, 5.0f) +
                              kd * std::clamp(pVelocityError->aDerivative.fAverage, -10.0f, 10.0f);
        }
    }
    mPrevDesiredSpeed = mDriveSpeed;
    // A driver of skill 0 never opens the throttle past 20 %; braking is never capped.
    mThrottleBrake = std::clamp(mThrottleBrake, -1.0f, 0.8f * GetSkill() + 0.2f);
    // The sign picks the pedal, so gas and brake are never both pressed: -0.3 gives gas 0 and
    // brake 0.3.
    SetPidControlGas(std::clamp(mThrottleBrake, 0.0f, 1.0f));
    SetPidControlBrake(std::clamp(-mThrottleBrake, 0.0f, 1.0f));
}
