// A drawn car's motion on top of its simulated body: the render matrix, the
// road's rumble, the body's pitch and roll, the engine's shake, and how they
// are put together into the body and engine matrices.
#include <cmath>

#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "cars/RideInfo.h"
#include "core/Korb.hpp"
#include "render/eMath.h"
#include "sound/SndCamera.h"

bool EnableBodyAnimation = true;

namespace {

constexpr float kGravity = 9.8f;
constexpr float kPi = 3.1415927f;
constexpr float kInchesToMetres = 0.0254f;
// The body's spring: natural frequency (rad/s) of a critically damped
// response, and the pitch and roll per g of acceleration (radians).
constexpr float kBodySpringRate = 8.0f;
constexpr float kBodyAnglePerG = 0.1f;
constexpr float kMaxBodyG = 1.5f;
// The explicit spring is stepped no longer than this, so a long frame stays stable.
constexpr float kMaxSpringStep = 0.05f;

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A damped spring pulled towards target: the value settles on the target
// without overshooting and never leaves the finite numbers.
void SpringTowards(float& x, float& v, float target, float dt)
{
    for (float left = dt; left > 0.0f; left -= kMaxSpringStep) {
        const float step = left < kMaxSpringStep ? left : kMaxSpringStep;
        v += (kBodySpringRate * kBodySpringRate * (target - x) - 2.0f * kBodySpringRate * v) * step;
        x += v * step;
    }
    if (!std::isfinite(x) || !std::isfinite(v)) x = v = 0.0f;
}

// Heading, pitch and roll of a matrix's forward and side rows (radians).
UMath::Vector3 AnglesOf(const bMatrix4& m)
{
    return UMath::Vector3{std::atan2(m.v0.y, m.v0.x), std::asin(Clamp(m.v0.z, -1.0f, 1.0f)),
                          std::asin(Clamp(m.v1.z, -1.0f, 1.0f))};
}

unsigned short ToAngle(float radians)
{
    return static_cast<unsigned short>(static_cast<int>(radians * CarRenderConn::kAngleUnitsPerRadian));
}

}  // namespace

void CarRenderConn::BuildRenderMatrix(float dt)
{
    if (!mWorldRef.IsLocked()) return;
    const bMatrix4& world = *mWorldRef.mMatrix;
    const bVector3& velocity = *mWorldRef.mVelocity;
    if (dt > 0.0f) {
        const UMath::Vector3 now = AnglesOf(world), before = AnglesOf(mLastWorldMatrix);
        const float k = 6.2831855f / dt;
        mRenderInfo->mAngularVelocity = bVector3(k * (now.x - before.x), k * (now.y - before.y), k * (now.z - before.z));
        mRenderInfo->mAcceleration = bVector3((velocity.x - mLastVelocity.x) / dt, (velocity.y - mLastVelocity.y) / dt,
                                              (velocity.z - mLastVelocity.z) / dt);
        mRenderInfo->mVelocity = velocity;
    }
    mLastVelocity = velocity;
    mLastWorldMatrix = world;
    VehicleRenderConn::GetRenderMatrix(&mPose->mRenderMatrix);
    mPose->mRenderMatrix.v3.z -= 0.03f;
}

// Road noise: each tyre on the ground rumbles up and down with a sine whose
// frequency and amplitude the surface gives for the car's speed; their sum
// lifts the body, the front against the back pitches it and the left
// against the right rolls it.
void CarRenderConn::UpdateRoadNoise(float, float speed, const RenderConn::Pkt_Car_Service& data)
{
    mRoadNoise = UMath::Vector3{0.0f, 0.0f, 0.0f};
    if (Tweak_DisableRoadNoise || isCulledByViewports() || !TestVisibility(kDetailDistance)) return;
    for (int i = 0; i < 4; ++i) {
        if ((data.mGroundState & (1 << i)) == 0) continue;
        const SimSurface& surface = mTireState[i]->mSurface;
        if (!surface.IsValid()) continue;
        const int level = data.mDamageLevel;
        // A surface without a record for this damage level has no rumble
        // for it (the records are the surface data's, the level the car's).
        if (level < 0 || static_cast<unsigned int>(level) >= surface.Num_RenderNoise()) continue;
        const RoadNoiseRecord& r = surface.RenderNoise(static_cast<unsigned int>(level));
        const float t = r.MaxSpeed > r.MinSpeed ? Clamp((speed - r.MinSpeed) / (r.MaxSpeed - r.MinSpeed), 0.0f, 1.0f)
                                                : (speed >= r.MinSpeed ? 1.0f : 0.0f);
        const float frequency = r.FrequencyMinSpeed + t * (r.FrequencyMaxSpeed - r.FrequencyMinSpeed);
        const float amplitude = r.AmplitudeMinSpeed + t * (r.AmplitudeMaxSpeed - r.AmplitudeMinSpeed);
        const float h = amplitude * std::sin(mAnimTime * frequency + 1.7f * static_cast<float>(i));
        mRoadNoise.x += 0.25f * h;
        mRoadNoise.y += (i < 2 ? 0.5f : -0.5f) * h;
        mRoadNoise.z += (i == 0 || i == 3 ? 0.5f : -0.5f) * h;
    }
}

// Body animation: a critically damped spring (natural frequency 8 rad/s)
// pulls the body's pitch and roll towards a target of the longitudinal and
// lateral acceleration in g (a tenth of a radian per g, at most 1.5 g), plus
// the packet's extra and animated pitch and roll. A landing after all four
// wheels left the ground kicks the pitch by the landing strength and
// squashes the body over the landing time, and the body hops up by as much
// as the landing strength (m) over the jump time; NOS coming on stretches it.
void CarRenderConn::UpdateBodyAnimation(float dt, const RenderConn::Pkt_Car_Service& data)
{
    if (dt <= 0.0f) return;
    const bool airborne = (data.mGroundState & 0xF) == 0;
    if (!airborne && (mLastGroundState & 0xF) == 0 && mLastGroundState != 0xFFFFFFFFu && mLandingTime < 0.0f)
        mLandingTime = 0.0f;
    if (mLandingTime >= 0.0f) {
        mLandingTime += dt;
        if (mLandingTime > mBALandingAnimTime) mLandingTime = -1.0f;
    }
    // The body hops back up off its springs over the jump time.
    const bool hopping = mLandingTime >= 0.0f && mLandingTime < mBALandingJumpTime;
    mWheelHop = hopping ? mBALandingStrength * std::sin(kPi * mLandingTime / mBALandingJumpTime) : 0.0f;
    const float stretchTarget = data.mNos ? 1.0f : 0.0f;
    mStretch += Clamp(stretchTarget - mStretch, -dt / mBANOSDoPreBoost, dt / mBANOSDoPreBoost);
    if (!EnableBodyAnimation || !TestVisibility(kAnimationDistance) || isCulledByViewports()) return;
    const bMatrix4& m = mPose->mRenderMatrix;
    const bVector3& a = mRenderInfo->mAcceleration;
    const float ahead = (a.x * m.v0.x + a.y * m.v0.y + a.z * m.v0.z) / kGravity;
    const float side = (a.x * m.v1.x + a.y * m.v1.y + a.z * m.v1.z) / kGravity;
    float pitchTarget = -kBodyAnglePerG * Clamp(ahead, -kMaxBodyG, kMaxBodyG) + data.mExtraBodyPitch + data.mAnimatedCarPitch;
    const float rollTarget = kBodyAnglePerG * Clamp(side, -kMaxBodyG, kMaxBodyG) + data.mExtraBodyRoll + data.mAnimatedCarRoll;
    if (mLandingTime >= 0.0f && mLandingTime < mBALandingJumpTime) pitchTarget += mBALandingStrength;
    SpringTowards(mBodyPitch, mBodyPitchRate, pitchTarget, dt);
    SpringTowards(mBodyRoll, mBodyRollRate, rollTarget, dt);
}

// Engine animation: the engine rocks with its torque and a vibration that
// dies away by 0.95 a step, tips on each shift and shakes while the
// perfect-launch timer runs.
void CarRenderConn::UpdateEngineAnimation(float dt, const RenderConn::Pkt_Car_Service& data)
{
    if (mPerfectLaunchTimer > 0.0f) mPerfectLaunchTimer = mPerfectLaunchTimer > dt ? mPerfectLaunchTimer - dt : 0.0f;
    if (mBlowOffTimer > 0.0f) mBlowOffTimer = mBlowOffTimer > dt ? mBlowOffTimer - dt : 0.0f;
    if (!TestVisibility(kDetailDistance) || isCulledByViewports()) return;
    mEnginePower = data.mEnginePower;
    mEngineTorqueAngle = 0.02f * data.mEnginePower;
    mEngineVibrationAngle = mEngineVibrationAngle * 0.95f + 0.005f * std::sin(mAnimTime * 60.0f) * data.mEngineSpeed;
    mShiftPitchAngle = 0.05f * mShifting;
    if (mShifting != 0.0f) {
        mShifting *= 0.9f;
        if (std::fabs(mShifting) < 0.01f) mShifting = 0.0f;
    }
    mEnginePitchAngle = mShiftPitchAngle + 0.01f * mPerfectLaunchTimer * std::sin(mAnimTime * 40.0f) +
                        0.004f * data.mAnimatedCarShake * std::sin(mAnimTime * 31.0f);
}

// The body is tilted by the spring's pitch and roll, the blown tyres' tilt
// and the road's rumble, and raised by the wheel hop, the rumble and the
// ride's drop. The wheels keep to the road: their matrices take the tilt
// back, and the body rises when a wheel would sink below the ground.
void CarRenderConn::UpdateRenderMatrix(float)
{
    if (!TestVisibility(kAnimationDistance) || isCulledByViewports()) return;
    bMatrix4& body = mPose->mRenderMatrix;
    const bVector4 position = body.v3;
    const float pitch = mBodyPitch + mExtraBodyAngle.x + mRoadNoise.y;
    const float roll = mBodyRoll + mExtraBodyAngle.y + mRoadNoise.z;
    bMatrix4 tilt;
    eIdentity(&tilt);
    eRotateY(&tilt, &tilt, ToAngle(pitch));
    eRotateX(&tilt, &tilt, ToAngle(roll));
    const float drop = mRideInfo != nullptr ? mRideInfo->mRideHeightDrop * kInchesToMetres : 0.0f;
    float lift = mWheelHop + mRoadNoise.x - drop;

    bMatrix4 untilt;
    eInvertTransformationMatrix(&untilt, &tilt);
    for (int i = 0; i < 4; ++i)
        for (bMatrix4* m : {&mPose->mTireMatrices[i], &mPose->mBrakeMatrices[i], &mPose->mRotorMatrices[i]})
            eMulMatrix(m, m, &untilt);

    // Keep every wheel's bottom above the ground under it.
    body.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    eMulMatrix(&body, &tilt, &body);
    body.v3 = position;
    for (int i = 0; i < 4; ++i) {
        if (mWorldHeights[i] == -1.0f || mWorldHeights[i] == 0.0f) continue;
        bMatrix4 hub;
        eMulMatrix(&hub, &mPose->mTireMatrices[i], &body);
        const float sink = mWorldHeights[i] - (hub.v3.z + lift - mTireRadius[i]);
        if (sink > 0.0f && sink < mTireRadius[i]) lift += sink;
    }
    body.v3.x += lift * body.v2.x;
    body.v3.y += lift * body.v2.y;
    body.v3.z += lift * body.v2.z;

    // The engine rocks about its own axes inside the body.
    bMatrix4 rock;
    eIdentity(&rock);
    eRotateX(&rock, &rock, ToAngle(mEngineTorqueAngle + mEngineVibrationAngle));
    eRotateY(&rock, &rock, ToAngle(mEnginePitchAngle));
    eMulMatrix(&mPose->mEngineMatrix, &rock, &body);
}

void CarRenderConn::ApplyBodyAnimation(bMatrix4* matrix, bool stretch, bool scale) const
{
    if (matrix == nullptr) return;
    // NOS stretches the body along and across; a landing squashes it.
    float length = 1.0f, width = 1.0f, height = 1.0f;
    if (stretch) {
        length += mBAStretchLength * mStretch;
        width -= mBAStretchSide * mStretch;
    }
    if (scale && mLandingTime >= 0.0f && mBALandingAnimTime > 0.0f) {
        const float squash = std::sin(kPi * mLandingTime / mBALandingAnimTime);
        height -= mBAScaleHeight * squash;
        length += mBAScaleLength * squash;
    }
    for (float* v : {&matrix->v0.x, &matrix->v0.y, &matrix->v0.z}) *v *= length;
    for (float* v : {&matrix->v1.x, &matrix->v1.y, &matrix->v1.z}) *v *= width;
    for (float* v : {&matrix->v2.x, &matrix->v2.y, &matrix->v2.z}) *v *= height;
}
