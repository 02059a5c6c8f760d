// The drift controller and the drift's helpers: the rear traction held on the
// target slip angle, the forward-speed assist, damping, the trajectory
// bending towards the inside of the curve and the nitrous reward.
#include <cmath>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "core/umath/UVector3.h"
#include "sim/Sim.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IRigidBody.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/Suspension.h"

// Corrects a drift step by step through forces on the body and the grip of the rear tyres.
// DoPowerslideForces turns the slip angle error into rear traction, pushes the car along the track
// towards a wanted speed and ends with linear damping. The helpers share mPowerslideInfo:
// trajectory bending, for one, writes the dumbFactor that weakens that damping. Each gain pair
// below holds the AI value first and the player's second.
float Tweak_DriftRearTractionAssistPGain[2] = {100.0f, 50.0f};
float Tweak_DriftRearTractionAssistIGain[2] = {0.1f, 0.1f};
float Tweak_DriftRearTractionAssistDGain[2] = {5.0f, 2.0f};

using namespace Handling;

namespace {

// Limits of the rear traction in DoPowerslideForces: the floor is -0.75 when a drift starts,
// -0.375 after 0.75 s and 0 from 1.5 s on, while the ceiling stays at 4.
constexpr float kDriftMinRearTractionStart = -0.75f;
constexpr float kDriftMinRearTractionEnd = 0.0f;
constexpr float kDriftMinRearTractionEndTime = 1.5f;
constexpr float kDriftMaxRearTraction = 4.0f;
constexpr float kDumbAngleLow = 0.959915f;   // 55 degrees
constexpr float kDumbAngleHigh = 1.22171f;   // 70 degrees

using Curve = const float& (Attrib::Gen::powerslide::*)(unsigned int) const;

// A powerslide curve stored as value 1, input 1, intensity, value 2, input 2.
DampingCurve PowerslideCurve(const Attrib::Gen::powerslide& t, Curve field)
{
    // The constructor wants the intensity last although it is stored third, hence the index order
    // 0, 1, 3, 4, 2.
    return DampingCurve((t.*field)(0), (t.*field)(1), (t.*field)(3), (t.*field)(4), (t.*field)(2));
}

Curve CurveOf(PowerslideDamping type)
{
    switch (type) {
    case ePowerslideAngVelDampingCountersteering: return &Attrib::Gen::powerslide::DriftCounterSteerAngVelDamping;
    case ePowerslideAngVelDampingSteering:
    case ePowerslideAngVelDampingConstantSteer: return &Attrib::Gen::powerslide::DriftSteerAngVelDamping;
    case ePowerslideAngVelDampingEnding: return &Attrib::Gen::powerslide::DriftEndingAngVelDamping;
    case ePowerslideAngVelDampingEnded: return &Attrib::Gen::powerslide::DriftEndedAngVelDamping;
    case ePowerslideAngVelDampingBrakeDrift: return &Attrib::Gen::powerslide::DriftBrakeDriftLinVelDamping;
    case ePowerslideLinVelDampingDriftIntensity:
    default: return &Attrib::Gen::powerslide::DriftCounterSteerLinVelDamping;
    }
}

}  // namespace

void Suspension::DoPowerslideForces(const State& state)
{
    PowerslideInfo& info = mPowerslideInfo;
    const Attrib::Gen::powerslide& t = info.attrib;
    const float dt = state.time;
    const int who = IsPlayerCar() ? 1 : 0;

    // The sign of the target makes a positive error mean too much slip in either drift direction:
    // target -0.5 and slip -0.7 give -0.2 * -1 = 0.2. Too much slip thus raises the rear traction
    // below.
    const float error = (state.slipangle - info.targetSlipAngle) * UMath::Signum(info.targetSlipAngle);
    // A stored error of exactly zero counts as no history, so a controller starting from zero
    // gives no derivative spike. The test on dt keeps a zero step from dividing by zero.
    const float derivative = info.assistLastError == 0.0f || !(dt > 0.0f) ? 0.0f : (error - info.assistLastError) / dt;
    info.assistLastError = error;
    // Adds one raw error per call without dt, so the weight of the integral gain depends on the
    // step rate.
    info.assistErrorSum += error;
    const float command = Tweak_DriftRearTractionAssistPGain[who] * error +
                          Tweak_DriftRearTractionAssistIGain[who] * info.assistErrorSum +
                          Tweak_DriftRearTractionAssistDGain[who] * derivative;
    // The rear may lose all grip at first; the floor rises to none within 1.5 s.
    const float lower = UMath::Lerp(kDriftMinRearTractionStart, kDriftMinRearTractionEnd,
                                    UMath::Ramp(info.time, 0.0f, kDriftMinRearTractionEndTime));
    // For the player an error of 0.02 on a first step commands 50 * 0.02 + 0.1 * 0.02 = 1.002;
    // with mTractionModeVars[0] at 1 the result is 1 - 0.1 + 1.002 = 1.902.
    mTractionModeVars[1] = UMath::Clamp(mTractionModeVars[0] - 0.1f + command, lower, kDriftMaxRearTraction);
    info.avgRearTraction.Record(mTractionModeVars[1], Sim::GetTime());

    const float errorSpeed = UMath::Clamp(info.assistForwardSpeed - state.speed, -200.0f, 200.0f);
    const bool kick = info.hasStartedBoostingAfterDrift;
    const float blend = UMath::Ramp(kick ? info.boostTime : info.time, 0.0f,
                                    kick ? t.DriftLongAssistBoostKickPGainBlendtime() : t.DriftLongAssistPGainBlendtime());
    const float minSteer = UMath::Lerp(kick ? t.DriftLongAssistBoostKickPGainMinSteerInit() : t.DriftLongAssistPGainMinSteerInit(),
                                       t.DriftLongAssistPGainMinSteer(), blend);
    const float maxSteer = UMath::Lerp(kick ? t.DriftLongAssistBoostKickPGainMaxSteerInit() : t.DriftLongAssistPGainMaxSteerInit(),
                                       t.DriftLongAssistPGainMaxSteer(), blend);
    const float gain = minSteer + info.absSteerInput * (maxSteer - minSteer);
    // The throttle factor does not drop under 0.5, so half of the assist remains with the pedal
    // released.
    if (mRB != nullptr)
        mRB->ResolveForce(
            Scaled(mTrackCenterDirection, errorSpeed * gain * VU0_floatmax(state.gas_input, 0.5f)));

    info.latError.Record(DoPowerslideLateralError(state), Sim::GetTime());
    info.latAssistError.Record(info.latError.fAverage, dt, false, false);

    const float minSlip = who ? t.DriftMinSlipAngle() : t.AIDriftMinSlipAngle();
    const float maxSlip = who ? t.DriftMaxSlipAngle() : t.AIDriftMaxSlipAngle();
    // Without throttle, or with a slip angle under the minimum, nothing is damped here. Full
    // throttle, a slip halfway between the limits and dumbFactor 1 give 1 * 0.5 / (1 + 3) = 0.125.
    DoPowerslideLinearVelocityDamping(
        state, state.gas_input * UMath::Ramp(std::fabs(state.slipangle), minSlip, maxSlip) / (1.0f + 3.0f * info.dumbFactor),
        ePowerslideLinVelDampingDriftIntensity);
}

float Suspension::DoPowerslideLateralError(const State& state) const
{
    const UMath::Vector3 offset = Diff(mTrackCenterPosition, Row(state.matrix.v3));
    const float dist = LengthXZ(offset);
    const float dir = mPowerslideInfo.dir;
    return (dir > 0.0f && mRightSideOfTrack) || (dir < 0.0f && !mRightSideOfTrack) ? -dist : dist;
}

// The curve is read at the sideways speed alone, but the force opposes the whole local velocity.
// The mass factor makes the effect independent of weight: damping 0.5 at a speed of 10 decelerates
// by 5.
void Suspension::DoPowerslideLinearVelocityDamping(const State& state, float mult, PowerslideDamping type)
{
    if (mRB == nullptr) return;
    const DampingCurve curve = PowerslideCurve(mPowerslideInfo.attrib, CurveOf(type));
    const float damping = curve.intensity * mult * curve.graph.GetValue(std::fabs(state.local_vel.x));
    const UMath::Vector3 local = Scaled(state.local_vel, -damping * state.mass);
    mRB->ResolveForce(ToWorld(state.matrix, local, false));
}

void Suspension::DoPowerslideAngularVelocityDamping(const State& state, PowerslideDamping type)
{
    const Attrib::Gen::powerslide& t = mPowerslideInfo.attrib;
    const bool steering = type == ePowerslideAngVelDampingSteering || type == ePowerslideAngVelDampingConstantSteer;
    const bool countering = type == ePowerslideAngVelDampingCountersteering;
    if (!IsPlayerCar() && (steering || countering)) {
        // AI drifts use the mean of both curves, easing off over their first second.
        const DampingCurve a = PowerslideCurve(t, &Attrib::Gen::powerslide::DriftSteerAngVelDamping);
        const DampingCurve b = PowerslideCurve(t, &Attrib::Gen::powerslide::DriftCounterSteerAngVelDamping);
        // Falls from 1 to 0.75 at half a second and stays at 0.5 from one second on.
        const float ease = 1.0f - 0.5f * UMath::Ramp(mPowerslideInfo.time, 0.0f, 1.0f);
        const DampingCurve mean(0.5f * (a.points[1].y + b.points[1].y), 0.5f * (a.points[1].x + b.points[1].x),
                                0.5f * (a.points[2].y + b.points[2].y), 0.5f * (a.points[2].x + b.points[2].x),
                                0.5f * (a.intensity + b.intensity) * ease);
        ApplyAngularVelocityDamping(state, mean.graph, std::fabs(state.local_angular_vel.y), mean.intensity, false);
        return;
    }
    const DampingCurve curve = PowerslideCurve(t, CurveOf(type));
    ApplyAngularVelocityDamping(state, curve.graph, std::fabs(state.local_angular_vel.y), curve.intensity, false);
}

void Suspension::DoPowerslideTrajectoryBending(const State& state)
{
    if (!IsPlayerCar()) return;
    PowerslideInfo& info = mPowerslideInfo;
    const Attrib::Gen::powerslide& t = info.attrib;
    const bMatrix4 spline = SplineOf(t, &Attrib::Gen::powerslide::DriftTrajBendingSpline);
    const float dt = state.time;
    const UMath::Vector3 right = Row(state.matrix.v0);
    if (mTractionMode == eTractionModePowersliding) {
        const float input = UMath::GetValueFromSpline(info.absSteerInput, spline) +
                            UMath::Ramp(info.time, t.DriftTrajBendingTimeStart(), t.DriftTrajBendingTimeEnd());
        const float rate = input >= 0.0f ? t.DriftTrajBendingRateIn() : t.DriftTrajBendingRateOut();
        info.trajBending = UMath::Clamp(info.trajBending + dt * rate * input, 0.0f, t.DriftTrajBendingMax());
        // The minus sign puts the offset opposite to dir: dir 1 with a bending of 2 gives 2 units
        // against the car's right vector.
        mTrackCenterPositionOffset = Scaled(right, -info.dir * info.trajBending);
        // At 62.5 degrees, midway between the limits, this is 0.5, which makes DoPowerslideForces
        // divide its damping by 2.5.
        info.dumbFactor = UMath::Ramp(std::fabs(mTrackCarDirAngleVerySmooth.fAverage), kDumbAngleLow, kDumbAngleHigh);
    } else if (mTractionMode == eTractionModeNormal && info.trajBending > 0.0f) {
        // The step that brings the bending down to zero also writes a zero offset; after it the
        // branch condition fails and the offset stays there.
        info.trajBending = UMath::Clamp(
            info.trajBending - dt * t.DriftTrajBendingRelaxRate() * UMath::GetValueFromSpline(0.0f, spline), 0.0f,
            t.DriftTrajBendingMax());
        mTrackCenterPositionOffset = Scaled(right, -info.dir * info.trajBending);
        info.dumbFactor = 0.0f;
    }
}

// Only the size of the input goes through the spline and the sign is put back afterwards, so left
// and right respond alike.
float Suspension::DoPowerslideRemapSteerInput(float steer) const
{
    if (mPowerslideInfo.inputOppositeDir || !mCurrentController.IsValid()) return steer;
    const bMatrix4 spline = SplineOf(mCurrentController, &Attrib::Gen::controller::DriftSteerRemapSpline);
    return UMath::Signum(steer) * UMath::GetValueFromSpline(std::fabs(steer), spline);
}

void Suspension::DoPowerslideGameplay(const State& state)
{
    PowerslideInfo& info = mPowerslideInfo;
    if (mEngine == nullptr) bAssertFail("mIEngine", KORB_FILE, __LINE__);
    if (!(info.AIBoostBonusForDrifting >= 0.0f && info.AIBoostBonusForDrifting <= 10.0f))
        bAssertFail("mPowerslideInfo.AIBoostBonusForDrifting >= 0.0f && mPowerslideInfo.AIBoostBonusForDrifting <= 10.0f",
                    KORB_FILE, __LINE__);
    const Attrib::Gen::powerslide& t = info.attrib;
    info.talentFactor =
        UMath::GetValueFromSpline(info.absSteerInput, SplineOf(t, &Attrib::Gen::powerslide::DriftTalentSpline));
    const unsigned int bars = static_cast<unsigned int>(mEngine->GetNumberOfPowerslideNOSEngaged());
    const unsigned int chains = t.Num_DriftChainBoostAwardRateMult();
    // Long chains keep the last multiplier: with 4 entries a chain of 6 reads index 3. The empty
    // table is handled apart because chains - 1 would wrap round to a huge unsigned number.
    const unsigned int chain =
        chains == 0 ? 0u
                    : static_cast<unsigned int>(UMath::Clamp(static_cast<float>(info.chainTimes), 0.0f,
                                                             static_cast<float>(chains - 1)));
    // The step time turns the rates into an amount for this step. A bonus of 0.5 gives an AI car
    // 1.5 times the player's award.
    const float award = state.time * info.talentFactor * t.DriftBoostAwardRate(bars) *
                        (IsPlayerCar() ? 1.0f : 1.0f + info.AIBoostBonusForDrifting) *
                        t.DriftChainBoostAwardRateMult(chain);
    if (award > 0.0f) mEngine->ChargePowerslideNOS(award);
}
