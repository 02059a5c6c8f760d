// The racing engine's induction (turbo or supercharger spool and boost) and
// the signals the engine sound plays: rpm and load, exaggerated along the
// car's curves while drifting, in the air and burning out.
#include <cmath>

#include "core/umath/UMath.h"
#include "physics/PhysicsInfo.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/EngineRacer.h"
#include "vehicle/VehicleCommon.h"

namespace {

using VehicleCommon::kRadToRPM;
constexpr float kPsiPerSecond = 20.0f;
constexpr float kBurnoutTopSpeed = 8.9406f;  // 20 mph
constexpr float kLoadCurveTopSpeed = 53.6436f;  // 120 mph

// A cubic Bezier of the four control values, the second element of each row.
float BezierY(float t, const UMath::Matrix4& curve)
{
    const float s = 1.0f - t;
    return s * s * s * curve.v0.y + 3.0f * t * s * s * curve.v1.y + 3.0f * t * t * s * curve.v2.y +
           t * t * t * curve.v3.y;
}

float SplineLerp(float t, const UMath::Matrix4& curve, float a, float b)
{
    return a + (b - a) * UMath::Clamp(BezierY(UMath::Clamp(t, 0.0f, 1.0f), curve), 0.0f, 1.0f);
}

// One sound signal's curves for drifting, the air and burnouts, the value
// they lead to, and its bounds.
struct Signal {
    const UMath::Matrix4& slide;
    const UMath::Matrix4& air;
    const UMath::Matrix4& burnout;
    float target, lo, hi;
};

// What the car does this step; the first case that holds shapes the signal.
struct Shaping {
    bool sliding, inAir, firstAirStep, burningOut;
    float angle, airRamp, burnoutRamp;

    // In the air the signal runs from its value at take-off, kept in airStart.
    float Shape(float value, float& airStart, const Signal& s) const
    {
        if (sliding) {
            value = SplineLerp(angle, s.slide, value, s.target);
        } else if (inAir) {
            if (firstAirStep) airStart = UMath::Clamp(value, s.lo, s.hi);
            value = SplineLerp(airRamp, s.air, airStart, s.target);
        } else if (burningOut) {
            value = SplineLerp(burnoutRamp, s.burnout, value, s.target);
        }
        return UMath::Clamp(value, s.lo, s.hi);
    }
};

// Moves value towards target by at most step.
float Approach(float value, float target, float step)
{
    if (value < target) return std::fmin(value + step, target);
    return std::fmax(value - step, target);
}

}  // namespace

Physics::Info::eInductionType EngineRacer::InductionType() const
{
    return Physics::Info::InductionType(mInductionInfo);
}

void EngineRacer::DoInduction(const Physics::Tunings* tunings, float dt)
{
    const Physics::Info::eInductionType type = InductionType();
    if (type == Physics::Info::INDUCTION_NONE) {
        mSpool = mInductionBoost = mPSI = 0.0f;
        return;
    }
    float desired = UMath::Ramp(mThrottle, 0.0f, 0.5f);
    const float rpm = mAngularVelocity * kRadToRPM;
    if (IsGearChanging()) desired = 0.0f;
    if (type == Physics::Info::INDUCTION_TURBO_CHARGER &&
        rpm < Physics::Info::InductionRPM(mEngineInfo, mInductionInfo, tunings))
        desired = 0.0f;

    const float time = mSpool > desired ? mInductionInfo.SPOOL_TIME_DOWN() : mInductionInfo.SPOOL_TIME_UP();
    mSpool = time <= 1e-6f ? desired : Approach(mSpool, desired, dt / time);
    mSpool = UMath::Clamp(mSpool, 0.0f, 1.0f);

    float target_psi = 0.0f;
    mInductionBoost = Physics::Info::InductionBoost(mEngineInfo, mInductionInfo, rpm, mSpool, tunings, &target_psi);
    mPSI = Approach(mPSI, target_psi, kPsiPerSecond * dt);
}

void EngineRacer::UpdateAudioSignals(float dt)
{
    IVehicle* vehicle = GetVehicle();
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    const IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    if (mSuspension == nullptr || mTransmission == nullptr || mIInput == nullptr || body == nullptr) return;

    const Attrib::Gen::pvehicle& car = VehicleAttributes();
    const float gas = mIInput->GetControlGas();
    const float speed = body->GetSpeed();
    const float minLoad = car.AUDIO_MIN_LOAD(), maxLoad = car.AUDIO_MAX_LOAD();
    const float idle = mEngineInfo.IDLE(), top = mEngineInfo.MAX_RPM();

    if (mIInput->GetControlBrake() != 0.0f && gas != 0.0f && speed <= kBurnoutTopSpeed)
        mAudioBurnoutTime += dt;
    else
        mAudioBurnoutTime = 0.0f;

    const float airTime = mSuspension->GetAirTime();
    if (airTime > 0.0f)
        mAudioAirTime = UMath::Clamp(mAudioAirTime + 2.0f * (gas - 0.5f) * dt, 1e-6f, 100.0f);
    else
        mAudioAirTime = 0.0f;

    // A car without drive has no load to show (and no division by zero).
    const float current = 9.81f * mSuspension->GetGForces().z;
    const float mass = body->GetMass();
    const float maximum = mass > 0.0f ? mTransmission->GetMaxTractionForce() / mass : 0.0f;
    const float share = maximum > 0.0f ? UMath::Clamp(current / maximum, 0.0f, 1.0f) : 0.0f;
    mAudioLoad = gas * share * BezierY(UMath::Ramp(speed, 0.0f, kLoadCurveTopSpeed), car.AUDIO_SPEED_LOAD_CURVE());

    Shaping shaping;
    shaping.sliding = mSuspension->IsPowersliding();
    shaping.angle = shaping.sliding ? mSuspension->GetPowerslideAngle() : 0.0f;
    shaping.inAir = mAudioAirTime > 0.0f;
    shaping.firstAirStep = mAudioLastAirTime == 0.0f;
    shaping.airRamp = UMath::Ramp(mAudioAirTime, 0.0f, car.AUDIO_AIR_RAMP_TIME());
    shaping.burningOut = mAudioBurnoutTime > 0.0f;
    shaping.burnoutRamp = UMath::Ramp(mAudioBurnoutTime, 0.0f, car.AUDIO_BURNOUT_RAMP_TIME());

    const Signal load{car.AUDIO_POWERSLIDE_LOAD_CURVE(), car.AUDIO_AIR_LOAD_CURVE(), car.AUDIO_BURNOUT_LOAD_CURVE(),
                      minLoad, minLoad, maxLoad};
    mAudioLoad = shaping.Shape(mAudioLoad, mAudioAirStartLoad, load);
    const Signal rpm{car.AUDIO_POWERSLIDE_RPM_CURVE(), car.AUDIO_AIR_RPM_CURVE(), car.AUDIO_BURNOUT_RPM_CURVE(),
                     top, idle, top};
    mAudioRPM = shaping.Shape(mRPM, mAudioAirStartRPM, rpm);
    mAudioLastAirTime = airTime;
}
