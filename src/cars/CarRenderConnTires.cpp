// A drawn car's wheels each frame: their spin, steering and suspension, a
// blown tyre's wobble, and the traces each tyre leaves.
#include <cmath>

#include "cars/CarRenderConn.h"
#include "cars/CarRenderInfo.h"
#include "render/eMath.h"

namespace {

// A blown tyre's wobble of the body: amplitudes in degrees and the two
// frequencies (rad/s) of its sine terms.
constexpr float kDegrees = 3.1415927f / 180.0f;
constexpr float kFlatPitchAmplitude = 0.15f * kDegrees;
constexpr float kFlatRollAmplitude = 0.2f * kDegrees;
constexpr float kFlatShakeAmplitude = 0.3f * kDegrees;
constexpr float kFlatFastRate = 37.7f;
constexpr float kFlatSlowRate = 24.0f;
// The wobble keeps its own phase (of the fast term): 377 turns of the fast
// term are 240 of the slow one, so the phase wraps there without either
// jumping, where the animation clock's ten-second wrap would jump the slow one.
constexpr float kFlatWobbleWrap = 377.0f * 6.2831855f;
// The car FX index a gathered pick-up starts.
constexpr int kPickUpGatheredFX = 4;

bool IsLeftWheel(int wheel) { return wheel == 0 || wheel == 3; }

}  // namespace

void CarRenderConn::UpdateTires(float dt, float speed, const RenderConn::Pkt_Car_Service& data)
{
    const bool near = TestVisibility(kDetailDistance);
    const bMatrix4& body = mPose->mRenderMatrix;
    const bVector3* velocity = mWorldRef.IsLocked() ? mWorldRef.mVelocity : nullptr;
    bVector3 heading(body.v0.x, body.v0.y, body.v0.z);
    if (speed > 0.0f && velocity != nullptr) heading = bVector3(velocity->x / speed, velocity->y / speed, velocity->z / speed);
    // A gathered pick-up starts its car effect, or starts it over (its
    // progress back up) when another is gathered while it runs.
    const int fx = mRenderInfo != nullptr ? mRenderInfo->mFxIndex : 0;
    const float progress = mRenderInfo != nullptr ? mRenderInfo->mFxProgress : 0.0f;
    const bool poof = fx == kPickUpGatheredFX && (mLastFxIndex != kPickUpGatheredFX || progress > mLastFxProgress);
    mLastFxIndex = fx;
    mLastFxProgress = progress;
    mExtraBodyAngle = UMath::Vector2{0.0f, 0.0f};
    if ((data.mBlowOuts & 0xF) != 0) {
        mFlatTireAngle += kFlatFastRate * dt;
        if (mFlatTireAngle >= kFlatWobbleWrap) mFlatTireAngle -= kFlatWobbleWrap;
    } else {
        mFlatTireAngle = 0.0f;
    }
    const float slowPhase = mFlatTireAngle * (kFlatSlowRate / kFlatFastRate);

    for (int i = 0; i < 4; ++i) {
        TireState* tyre = mTireState[i];
        // The wheel turns with its road speed, no more than the largest step
        // a frame can show without the spokes seeming to turn backwards.
        float turn = data.mWheelSpeed[i] * dt / mTireRadius[i];
        if (turn > mMaxWheelRenderDeltaAngle) turn = mMaxWheelRenderDeltaAngle;
        if (turn < -mMaxWheelRenderDeltaAngle) turn = -mMaxWheelRenderDeltaAngle;
        mWheelSpin[i] = static_cast<unsigned short>(mWheelSpin[i] + static_cast<int>(turn * kAngleUnitsPerRadian));
        bMatrix4& tyreMatrix = mPose->mTireMatrices[i];
        bMatrix4& brake = mPose->mBrakeMatrices[i];
        eIdentity(&tyreMatrix);
        eIdentity(&brake);
        eRotateY(&tyreMatrix, &tyreMatrix, mWheelSpin[i]);
        if (i < 2) {
            bMatrix4 steering;
            eCreateRotationZ(&steering, static_cast<unsigned short>(static_cast<int>(mSteering[i] * kAngleUnitsPerRadian)));
            eMulMatrix(&tyreMatrix, &tyreMatrix, &steering);
            brake = steering;
        }
        // The suspension's compression raises the hub from its rest place.
        bVector4 hub = mTirePositions[i];
        hub.z += data.mCompressions[i];
        hub.w = 1.0f;
        tyreMatrix.v3 = brake.v3 = hub;
        mPose->mRotorMatrices[i] = brake;

        const bool flat = (data.mBlowOuts & (1 << i)) != 0;
        if (mRenderInfo != nullptr) mRenderInfo->SetWheelWobble(static_cast<unsigned int>(i), flat);
        if (flat) {
            mExtraBodyAngle.x += kFlatPitchAmplitude * std::sin(mFlatTireAngle);
            mExtraBodyAngle.y += kFlatRollAmplitude * std::sin(slowPhase) +
                                 kFlatShakeAmplitude * std::sin(mFlatTireAngle + static_cast<float>(i));
        }

        // The tyre in the world: the ground under it, then its traces.
        bMatrix4 wheel;
        eMulMatrix(&wheel, &tyreMatrix, &body);
        tyre->mPrevTirePos = tyre->mTirePos;
        tyre->mTirePos = bVector4(wheel.v3.x, wheel.v3.y, wheel.v3.z, 1.0f);
        tyre->UpdateWorld(mWCollider, false, flat, data.mSurfaces[i]);
        const bool onGround = (data.mGroundState & (1 << i)) != 0;
        if (near) {
            const float width = mRenderInfo != nullptr
                                    ? mRenderInfo->WheelWidths[i < 2 ? 0 : 1] * mRenderInfo->WheelWidthScales[i]
                                    : 0.0f;
            tyre->DoSkids(width, &heading, &wheel, data.mTireSkid[i], onGround, data.mPlayerID);
            tyre->DoFX(dt, speed, velocity, &wheel, data.mTireSkid[i], data.mTireSlip[i], data.mBurnEffect[i], onGround,
                       data.mPressingGas, data.mTireSmoke);
            if (ShouldWheelHaveWheelWell(i)) tyre->UpdateWheelWellForces(&wheel, turn / (dt > 0.0f ? dt : 1.0f));
            tyre->UpdatePoof(dt, &wheel, poof);
        } else {
            tyre->KillSkids();
            tyre->KillFX();
        }
        tyre->DoBoost(data.mNosLevel, mRenderInfo != nullptr ? mRenderInfo->NOSFade : 0.0f, mTireRadius[i],
                      IsLeftWheel(i), dt);
    }
}
