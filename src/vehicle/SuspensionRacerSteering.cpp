// The player's steering: the gamepad curve with its speed limit and slide
// correction, the steering wheels' two modes, the reduction after a hard
// hit, the assist and the split into left and right wheel headings.
#include <algorithm>
#include <cmath>

#include "core/Korb.hpp"
#include "core/math/bVector.h"
#include "core/tune/Graph.h"
#include "core/tune/Table.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "platform/input/ISteeringWheel.h"
#include "sim/Sim.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/HandlingMath.h"
#include "vehicle/SuspensionRacer.h"

float Tweak_SteeringInputWindow = 0.1f;

namespace {

constexpr float kSamplesPerSecond = 60.0f;
constexpr float kTopTableSpeed = 160.0f;
// Braking and handbraking open the steering up to this much more.
constexpr float BrakeSteeringRangeMultiplier = 1.45f;
// The speed from which a hard hit cuts the steering fully (119 mph).
constexpr float kPostCollisionFullSpeed = 53.19657f;

// Against forward speed (m/s): the steering range of the stick and of the
// wheel (degrees), and how much braking widens it.
const float kSteeringRange[10] = {40.0f, 20.0f, 10.0f, 5.5f, 4.5f, 3.25f, 2.9f, 2.9f, 2.9f, 2.9f};
const float kSteeringWheelRange[10] = {45.0f, 15.0f, 11.0f, 8.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
const float kSteeringSpeed[10] = {1.0f, 1.0f, 1.0f, 0.56f, 0.5f, 0.35f, 0.3f, 0.3f, 0.3f, 0.3f};
// Against the averaged stick: a held stick opens the range.
const float kSteeringRangeCoeff[6] = {1.0f, 1.0f, 1.1f, 1.2f, 1.25f, 1.35f};
const Table SteeringRangeTable(kSteeringRange, 10, 0.0f, kTopTableSpeed);
const Table SteeringWheelRangeTable(kSteeringWheelRange, 10, 0.0f, kTopTableSpeed);
const Table SteeringSpeedTable(kSteeringSpeed, 10, 0.0f, kTopTableSpeed);
const Table SteeringRangeCoeffTable(kSteeringRangeCoeff, 6, 0.0f, 1.0f);
// Seconds after a hard hit against the share of the steering range given back.
const bVector2 kPostCollisionPoints[] = {bVector2(0.0f, 0.2f), bVector2(0.2f, 0.5f), bVector2(0.5f, 0.7f),
                                         bVector2(0.7f, 1.0f)};
const Graph PostCollisionSteerReductionTable(kPostCollisionPoints, 4);

bool HasNaN(const UMath::Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

}  // namespace

SuspensionRacer::Steering::Steering()
    : Previous(0.0f),
      Wheels{0.0f, 0.0f},
      Maximum(0.0f),
      LastMaximum(0.0f),
      LastInput(0.0f),
      InputAverage(Tweak_SteeringInputWindow, kSamplesPerSecond),
      CollisionTimer(0.0f),
      WallNoseTurn(0.0f),
      WallSideTurn(0.0f),
      YawControl(1.0f)
{
}

void SuspensionRacer::Steering::Reset(float maximum)
{
    Maximum = LastMaximum = maximum;
    Previous = Wheels[0] = Wheels[1] = LastInput = 0.0f;
    InputAverage.Reset(0.0f);
    CollisionTimer = WallNoseTurn = WallSideTurn = 0.0f;
    YawControl = 1.0f;
}

void SuspensionRacer::DoSteering(Suspension::State& state, UMath::Vector3& right, UMath::Vector3& left)
{
    DoSteeringInputOverride(state);
    UMath::Vector4 left4, right4;
    if (mHumanAI != nullptr && mHumanAI->IsPlayerSteering()) {
        mTrueSteer = DoHumanSteering(state);
        ComputeAckerman(mTrueSteer, state, &left4, &right4);
        // The wheels shown are the driver's; the physical ones include the assist.
        if (IsPowersliding()) {
            mSteering.Wheels[0] = mSteering.Wheels[1] =
                DoSteeringGetVisualWheelAngles(state, 0.5f * (left4.w + right4.w));
        } else {
            mSteering.Wheels[0] = left4.w;
            mSteering.Wheels[1] = right4.w;
        }
        DoComputeAssist(state, mTrueSteer);
        ComputeAckerman(mTrueSteer, state, &left4, &right4);
    } else {
        mTrueSteer = DoAISteering(state);
        ComputeAckerman(mTrueSteer, state, &left4, &right4);
        mSteering.Wheels[0] = left4.w;
        mSteering.Wheels[1] = right4.w;
    }
    right = Handling::Row(right4);
    left = Handling::Row(left4);
    if (std::isnan(mSteering.Wheels[0])) bAssertFail("!UMath::IsNaN(mSteering.Wheels[0])", KORB_FILE, __LINE__);
    if (std::isnan(mSteering.Wheels[1])) bAssertFail("!UMath::IsNaN(mSteering.Wheels[1])", KORB_FILE, __LINE__);
    if (std::isnan(mTrueSteer)) bAssertFail("!UMath::IsNaN(mTrueSteer)", KORB_FILE, __LINE__);
    if (HasNaN(right)) bAssertFail("!UMath::IsNaN(right)", KORB_FILE, __LINE__);
    if (HasNaN(left)) bAssertFail("!UMath::IsNaN(left)", KORB_FILE, __LINE__);
}

float SuspensionRacer::DoAISteering(Suspension::State& state)
{
    mSteering.Maximum = mTireInfo.MAX_STEERING() * mTireInfo.STEERING_SCALE();
    return state.steer_input * mSteering.Maximum / 360.0f;
}

float SuspensionRacer::DoHumanSteering(Suspension::State& state)
{
    float input = state.steer_input;
    float previous = mSteering.Previous;
    if (previous >= 180.0f) previous -= 360.0f;

    SteeringType type = kGamePad;
    ISimable* owner = GetIOwner();
    IPlayer* player = owner != nullptr ? owner->GetPlayer() : nullptr;
    ISteeringWheel* device = player != nullptr ? player->GetSteeringDevice() : nullptr;
    if (device != nullptr && device->IsConnected()) type = static_cast<SteeringType>(device->GetSteeringType());

    const float maxSteering = mTireInfo.MAX_STEERING();
    float angle = 0.0f;
    if (type == kWheelSpeedInsensitive) {
        angle = input * maxSteering;
    } else if (type == kWheelSpeedSensitive) {
        angle = std::clamp(input * CalculateMaxSteering(state, type), -maxSteering, maxSteering);
    } else {
        input = std::copysign(std::pow(std::fabs(input), 1.15f), input);
        if (std::fabs(input) >= 0.1f) {
            const float sa = 360.0f * state.slipangle;
            const float yawAcc =
                state.time > 0.0f ? (state.angular_vel.y - state.prev_angular_vel) / (60.0f * state.time) : 0.0f;
            const float v = state.local_vel.z;
            // The limit shrinks with speed so that the front grips at any pace.
            float max = maxSteering;
            if (v > 0.1f) max = 360.0f * VU0_Atan2(mTireInfo.STEER_LIMIT_SPEED(), v);
            else if (v < -0.1f) max = 360.0f * VU0_Atan2(mTireInfo.STEER_LIMIT_SPEED_REVERSE(), -v);
            max = std::clamp(max, -maxSteering, maxSteering);

            // Counter-steering may follow the slide beyond the limit.
            bool correcting;
            if (input < 0.0f) {
                max = -max;
                correcting = sa < 0.0f;
                if (sa < max) max = sa;
                max = std::clamp(max, -maxSteering, maxSteering);
                angle = -input * max;
            } else {
                correcting = sa > 0.0f;
                if (sa > max) max = sa;
                max = std::clamp(max, -maxSteering, maxSteering);
                angle = input * max;
            }
            if (IsPlayerCar() && mNumWheelsOnGround == 0) correcting = false;
            if (angle * previous < 0.0f) previous = 0.0f;
            // While sliding with the stick, walk a fifth of the limit a step
            // towards the yaw the stick asks for.
            if (correcting) {
                const float step = 0.2f * std::fabs(max);
                angle = input * mTireInfo.TARGET_ANGULAR_ACC_SCALE() > yawAcc ? previous + step : previous - step;
                if (angle * previous < 0.0f) angle = 0.0f;
                angle = max > 0.0f ? std::min(angle, max) : std::max(angle, max);
            }
        }
    }

    angle *= mTireInfo.STEERING_SCALE();
    mSteering.LastInput = input;
    mSteering.Previous = angle;
    mSteering.InputAverage.Record(input, Sim::GetTime());
    return angle / 360.0f;
}

float SuspensionRacer::CalculateMaxSteering(Suspension::State& state, SteeringType type)
{
    const float v = state.local_vel.z;
    const float maxSteering = mTireInfo.MAX_STEERING();
    if (type == kWheelSpeedInsensitive) return maxSteering;
    float max = type == kWheelSpeedSensitive ? SteeringWheelRangeTable.GetValue(v) : SteeringRangeTable.GetValue(v);

    // Braking opens the range, most at low speed.
    const float tb = 1.0f - 0.5f * ((1.0f + state.gas_input) - 0.5f * (state.brake_input + state.ebrake_input));
    max *= 1.0f + BrakeSteeringRangeMultiplier * tb * SteeringSpeedTable.GetValue(v);
    const float average = std::fabs(mSteering.InputAverage.fAverage);
    max *= SteeringRangeCoeffTable.GetValue(average);

    IVehicle* vehicle = GetVehicle();
    const Physics::Tunings* tunings = vehicle != nullptr ? vehicle->GetTunings() : nullptr;
    if (tunings != nullptr) max *= 1.0f + 0.2f * tunings->Value[0];

    // After a hard hit the range comes back along the graph, sooner at low speed.
    if (mSteering.CollisionTimer > 0.0f) {
        const float secs = 1.0f - mSteering.CollisionTimer;
        if (secs > 0.0f && secs < 1.0f) {
            const float k = PostCollisionSteerReductionTable.GetValue(secs);
            const float s = 1.0f - std::min(v / kPostCollisionFullSpeed, 1.0f);
            max *= k + (1.0f - k) * s;
        }
    }

    // A sliding rear may be followed up to the steering's end stop; a held
    // stick keeps the range from shrinking.
    const float yawL = 360.0f * mTires[2]->mSlipAngle;
    const float yawR = 360.0f * mTires[3]->mSlipAngle;
    const float input = state.steer_input;
    if (input > 0.0f && yawR > 0.0f) max = std::min(std::max(max, yawR), maxSteering);
    else if (input < 0.0f && yawL < 0.0f) max = std::min(std::max(max, -yawL), maxSteering);
    else if (average >= 0.5f) max = std::max(max, mSteering.LastMaximum);

    mSteering.LastMaximum = std::min(max, maxSteering);
    return mSteering.LastMaximum;
}
