// The car render connection: construction, the per-frame fetch and update.
#include "cars/CarRenderConn.h"

#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderInfo.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "camera/Camera.h"
#include "render/DisplayFrame.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

Sim::Connection::Prototype gCarRenderConn(UCrc32("CarRenderConn"), CarRenderConn::Construct);

// Frames a traffic car stays faded after it was last out of sight.
constexpr unsigned int kFadeFrames = 16;

}  // namespace

CarRenderConn::Pose::Pose()
{
    eIdentity(&mRenderMatrix);
    eIdentity(&mEngineMatrix);
    for (int i = 0; i < 4; ++i) {
        eIdentity(&mTireMatrices[i]);
        eIdentity(&mBrakeMatrices[i]);
        eIdentity(&mRotorMatrices[i]);
    }
}

Sim::Connection* CarRenderConn::Construct(const Sim::ConnectionData& data)
{
    const auto* open = Sim::Packet::Cast<RenderConn::Pkt_Car_Open>(data.pkt);
    if (open == nullptr) return nullptr;
    const CarType type = CarPartDB.GetCarType(open->mModelHash);
    if (type < 0 || type >= NUM_CARTYPES) return nullptr;
    return new (kMemCategory_Render, "CarRenderConn", 0) CarRenderConn(data, type, open);
}

CarRenderConn::CarRenderConn(const Sim::ConnectionData& data, CarType type, const RenderConn::Pkt_Car_Open* open)
    : VehicleRenderConn(data, type), mUsage(open->mUsage)
{
    mPose = new (kMemCategory_Render, "CarRenderConn::Pose", 0) Pose;
    const CarTypeInfo* info = GetCarTypeInfo(type);
    char name[sizeof(info->CarTypeName) + 1] = {};
    for (unsigned int i = 0; info != nullptr && i < sizeof(info->CarTypeName) && info->CarTypeName[i] != 0; ++i)
        name[i] = info->CarTypeName[i];
    const Attrib::Gen::ecar attributes(
        Attrib::FindCollectionWithDefault(Attrib::Gen::ecar::ClassKey(), Attrib::StringToLowerCaseKey(name)), 0);
    for (int i = 0; i < 4; ++i) {
        mTireState[i] = new (kMemCategory_Render, "CarRenderConn::TireState", 0) TireState;
        const UMath::Vector4& offset = attributes.TireOffsets(static_cast<unsigned int>(i));
        mTirePositions[i] = bVector4(offset.x, offset.y, offset.z, 0.0f);
        mTireRadius[i] = offset.w > 0.1f ? offset.w : 0.1f;
    }
    Load(open->mWorldID, mUsage, !open->mSpoolLoad, open->mCustomizations, open->mLowRez);
    SetFlag(F_PLAYER, mUsage == CarRenderUsage_Player);
}

CarRenderConn::~CarRenderConn()
{
    for (TireState*& tyre : mTireState) {
        delete tyre;
        tyre = nullptr;
    }
    delete mPose;
    mPose = nullptr;
}

void CarRenderConn::OnLoaded(CarRenderInfo* info)
{
    VehicleRenderConn::OnLoaded(info);
    info->InitEmitterPositions(mTirePositions);
}

void CarRenderConn::OnFetch(float dt)
{
    LockWorld();
    RenderConn::Pkt_Car_Service packet(!isCulledByViewports(), mDistanceToView);
    if (Service(&packet)) {
        SetFlag(F_HIDDEN, false);
        Update(packet, dt);
    } else {
        Hide(true);
    }
}

void CarRenderConn::Hide(bool hide)
{
    SetFlag(F_HIDDEN, hide);
    if (!hide) return;
    mAnimTime = 0.0f;
    for (TireState* tyre : mTireState) {
        tyre->KillSkids();
        tyre->KillFX();
    }
    mHide = true;
}

void CarRenderConn::Update(const RenderConn::Pkt_Car_Service& data, float dt)
{
    CarRenderInfo* info = mRenderInfo;
    if (mState < S_Loaded || info == nullptr) return;
    info->SetDamageInfo(data.mDamageInfo);
    info->mDeltaTime = dt;
    info->mOnLights = data.mLights;
    info->mBrokenLights = data.mBrokenLights;
    info->mFlashing = data.mFlashing;
    info->UpdateFlashing();
    info->NOSstate = data.mNos ? 1 : 0;
    info->mSteeringL = static_cast<unsigned short>(static_cast<int>(mSteering[0] * kAngleUnitsPerRadian));
    info->mSteeringR = static_cast<unsigned short>(static_cast<int>(mSteering[1] * kAngleUnitsPerRadian));
    info->mGoldenTires = data.mGoldenTires;
    info->mCullPixels = data.mPixels;
    info->mDistanceTraveled = data.mDistanceTraveled;
    const bVector3* velocity = mWorldRef.IsLocked() ? mWorldRef.mVelocity : nullptr;
    const float speed = velocity != nullptr ? std::sqrt(velocity->x * velocity->x + velocity->y * velocity->y +
                                                        velocity->z * velocity->z)
                                            : 0.0f;
    mAnimTime += dt;
    while (mAnimTime >= kAnimTimeWrap) mAnimTime -= kAnimTimeWrap;
    info->AnimTime = mAnimTime;
    info->UpdateCarFX(dt);
    info->NOSFade += (data.mNosLevel > 1 ? 3.0f : -3.0f) * dt;
    info->NOSFade = info->NOSFade < 0.0f ? 0.0f : info->NOSFade > 1.0f ? 1.0f : info->NOSFade;
    info->mRestrictedViewID = data.mPlayerID;
    UpdateParts(data);
    BuildRenderMatrix(dt);
    if (!isCulledByViewports()) {
        UpdateSteering(data);
        UpdateIcon(data);
    }
    UpdateTires(dt, speed, data);
    mWheelieFactor = data.mWheelieFactor;
    mCullDistance = data.mCullDistance;
    mPlayerCarID = data.mPlayerID;
    for (int i = 0; i < 5; ++i) {
        mWorldHeights[i] = data.mWorldHeights[i];
        mWorldNormals[i] = data.mWorldNormals[i];
    }
    UpdateBodyAnimation(dt, data);
    UpdateEngineAnimation(dt, data);
    mDoContrailEffect = false;
    if ((mFlags & F_PLAYER) != 0) UpdateContrails(speed, data.mNos);
    UpdateBackFire(dt, data.mNosLevel, data.mPowerslideNos, data.mNosCapacity, speed);
    UpdateRenderMatrix(dt);
    VehicleRenderConn::Update(dt);
}

void CarRenderConn::UpdateParts(const RenderConn::Pkt_Car_Service& data)
{
    for (int word = 0; word < 3; ++word) {
        const unsigned int changed = data.mPartState[word] ^ mPartState[word];
        if (changed == 0) continue;
        for (int bit = 0; bit < 32; ++bit) {
            if ((changed & (1u << bit)) == 0) continue;
            const int slot = word * 32 + bit;
            if ((data.mPartState[word] & (1u << bit)) != 0)
                VehicleRenderConn::HidePart(static_cast<CAR_PART_ID>(slot));
            else
                mRenderInfo->HideCarPart(slot, false);
        }
        mPartState[word] = data.mPartState[word];
    }
}

void CarRenderConn::UpdateSteering(const RenderConn::Pkt_Car_Service& data)
{
    for (int i = 0; i < 2; ++i) mSteering[i] = 0.25f * data.mSteering[i] + 0.75f * mSteering[i];
}

void CarRenderConn::UpdateIcon(const RenderConn::Pkt_Car_Service& data)
{
    switch (data.mIconStatus) {
    case kCarIconStatus_Activated:
    case kCarIconStatus_ActivationAllowed: mIconColour = 0x9bff41ffu; break;
    case kCarIconStatus_Disabled: mIconColour = 0x646464ffu; break;
    default: bAssertMsg(false, "unknown icon status %d", static_cast<int>(data.mIconStatus)); break;
    }
    mIconScale = data.mIconScale;
}

void CarRenderConn::BuildRenderMatrix(float dt)
{
    if (!mWorldRef.IsLocked()) return;
    const bMatrix4& world = *mWorldRef.mMatrix;
    const bVector3& velocity = *mWorldRef.mVelocity;
    if (dt > 0.0f) {
        mRenderInfo->mAcceleration = bVector3((velocity.x - mLastVelocity.x) / dt, (velocity.y - mLastVelocity.y) / dt,
                                              (velocity.z - mLastVelocity.z) / dt);
        mRenderInfo->mVelocity = velocity;
    }
    mLastVelocity = velocity;
    VehicleRenderConn::GetRenderMatrix(&mPose->mRenderMatrix);
    (void)world;
    mPose->mRenderMatrix.v3.z -= 0.03f;
}

void CarRenderConn::UpdateTires(float dt, float speed, const RenderConn::Pkt_Car_Service& data)
{
    (void)speed;
    for (int i = 0; i < 4; ++i) {
        // The wheel turns with its road speed, no more than the largest step
        // a frame can show without the spokes seeming to turn backwards.
        float turn = data.mWheelSpeed[i] * dt / mTireRadius[i];
        if (turn > mMaxWheelRenderDeltaAngle) turn = mMaxWheelRenderDeltaAngle;
        if (turn < -mMaxWheelRenderDeltaAngle) turn = -mMaxWheelRenderDeltaAngle;
        mWheelSpin[i] = static_cast<unsigned short>(mWheelSpin[i] + static_cast<int>(turn * kAngleUnitsPerRadian));
        bMatrix4& tyre = mPose->mTireMatrices[i];
        bMatrix4& brake = mPose->mBrakeMatrices[i];
        eIdentity(&tyre);
        eIdentity(&brake);
        eRotateY(&tyre, &tyre, mWheelSpin[i]);
        if (i < 2) {
            const auto steer = static_cast<unsigned short>(static_cast<int>(mSteering[i] * kAngleUnitsPerRadian));
            bMatrix4 steering;
            eCreateRotationZ(&steering, steer);
            eMulMatrix(&tyre, &tyre, &steering);
            brake = steering;
        }
        bVector4 pos = mTirePositions[i];
        pos.z += data.mCompressions[i];
        pos.w = 1.0f;
        tyre.v3 = brake.v3 = pos;
        mPose->mRotorMatrices[i] = brake;
        mTireState[i]->mBoost.update(dt);
    }
}

bool CarRenderConn::TestVisibility(float distance) const
{
    if (IsViewAnchor()) return true;
    return mLastVisibleFrame + 1 >= mLastRenderFrame && mLastVisibleFrame != 0 && mDistanceToView <= distance;
}

// Body animation: a critically damped spring (natural frequency 8 rad/s)
// pulls the body's pitch and roll towards a target of the longitudinal and
// lateral acceleration in g (a tenth of a radian per g), plus the packet's
// extra and animated pitch and roll; the spring settles to rest when the
// target stays still, and a step never exceeds the target's range.
void CarRenderConn::UpdateBodyAnimation(float dt, const RenderConn::Pkt_Car_Service& data)
{
    if (dt <= 0.0f || !TestVisibility(80.0f)) return;
    const bMatrix4& m = mPose->mRenderMatrix;
    const bVector3& a = mRenderInfo->mAcceleration;
    const float ahead = (a.x * m.v0.x + a.y * m.v0.y + a.z * m.v0.z) / 9.8f;
    const float side = (a.x * m.v1.x + a.y * m.v1.y + a.z * m.v1.z) / 9.8f;
    auto clampg = [](float g) { return g > 1.5f ? 1.5f : g < -1.5f ? -1.5f : g; };
    const float pitchTarget = -0.1f * clampg(ahead) + data.mExtraBodyPitch + data.mAnimatedCarPitch;
    const float rollTarget = 0.1f * clampg(side) + data.mExtraBodyRoll + data.mAnimatedCarRoll;
    constexpr float w = 8.0f;
    const float step = dt > 0.05f ? 0.05f : dt;  // keeps the explicit spring stable on long frames
    auto spring = [&](float& x, float& v, float target) {
        v += (w * w * (target - x) - 2.0f * w * v) * step;
        x += v * step;
        if (!std::isfinite(x) || !std::isfinite(v)) x = v = 0.0f;
    };
    spring(mBodyPitch, mBodyPitchRate, pitchTarget);
    spring(mBodyRoll, mBodyRollRate, rollTarget);
}

// Engine animation: the engine rocks with its torque and a vibration that
// dies away by 0.95 a step, tips on each shift and shakes while the
// perfect-launch timer runs.
void CarRenderConn::UpdateEngineAnimation(float dt, const RenderConn::Pkt_Car_Service& data)
{
    if (!TestVisibility(30.0f)) return;
    mEnginePower = data.mEnginePower;
    mEngineTorqueAngle = 0.02f * data.mEnginePower;
    mEngineVibrationAngle = mEngineVibrationAngle * 0.95f + 0.005f * std::sin(mAnimTime * 60.0f) * data.mEngineSpeed;
    mShiftPitchAngle = 0.05f * mShifting;
    if (mShifting != 0.0f) {
        mShifting *= 0.9f;
        if (std::fabs(mShifting) < 0.01f) mShifting = 0.0f;
    }
    if (mPerfectLaunchTimer > 0.0f) mPerfectLaunchTimer = mPerfectLaunchTimer > dt ? mPerfectLaunchTimer - dt : 0.0f;
    if (mBlowOffTimer > 0.0f) mBlowOffTimer = mBlowOffTimer > dt ? mBlowOffTimer - dt : 0.0f;
}

void CarRenderConn::UpdateContrails(float speed, bool nos) { mDoContrailEffect = nos || speed >= 32.0f; }

void CarRenderConn::UpdateBackFire(float dt, int nosLevel, bool powerslide, float, float)
{
    mDoBackFireNosLevel = nosLevel;
    mDoBackFirePowerslide = powerslide;
    if (nosLevel > 0) {
        mBackFireTime += dt;
        mBackFireTimeOff = 0.0f;
        mDoBackFireFadeOut = false;
    } else {
        mBackFireTimeOff += dt;
        mDoBackFireFadeOut = mBackFireTimeOff < 0.5f;
    }
}

void CarRenderConn::UpdateRenderMatrix(float)
{
    if (!TestVisibility(80.0f)) return;
    bMatrix4& body = mPose->mRenderMatrix;
    const bVector4 position = body.v3;
    body.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    bMatrix4 tilt;
    eIdentity(&tilt);
    eRotateY(&tilt, &tilt, static_cast<unsigned short>(static_cast<int>(mBodyPitch * kAngleUnitsPerRadian)));
    eRotateX(&tilt, &tilt, static_cast<unsigned short>(static_cast<int>(mBodyRoll * kAngleUnitsPerRadian)));
    eMulMatrix(&body, &tilt, &body);
    body.v3 = position;
    mPose->mEngineMatrix = body;
}

void CarRenderConn::OnEvent(EventID id)
{
    switch (id) {
    case E_MISS_SHIFT: SetFlag(F_MISSED_SHIFT, true); break;
    case E_UPSHIFT: mShifting = 1.0f; break;
    case E_DOWNSHIFT: mShifting = -1.0f; break;
    default: break;
    }
}

bool CarRenderConn::IsFaded(eView* view)
{
    if (mPlayerCarID >= 0) return view == nullptr || view->PlayerID != mPlayerCarID;
    if (mUsage != CarRenderUsage_AITraffic) return false;
    return eFrameCounter - mLastInvisibleFrame < kFadeFrames && mDistanceToView >= mCullDistance;
}

int CarRenderConn::GetFade(eView* view, bVector2* screen, bVector2* box)
{
    const bVector3 position(mPose->mRenderMatrix.v3.x, mPose->mRenderMatrix.v3.y, mPose->mRenderMatrix.v3.z);
    if (screen != nullptr && view != nullptr) {
        bVector3 s;
        view->GetScreenPosition(&s, &position, nullptr);
        *screen = bVector2(s.x, s.y);
    }
    if (box != nullptr) *box = bVector2(96.0f, 96.0f);
    float distance = mDistanceToView;
    if (view != nullptr && view->GetCamera() != nullptr) {
        const bVector3& eye = view->GetCamera()->CurrentKey.Position;
        const float dx = eye.x - position.x, dy = eye.y - position.y, dz = eye.z - position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    auto clamp255 = [](float v) { return v < 0.0f ? 0 : v > 255.0f ? 255 : static_cast<int>(v); };
    const int byDistance = clamp255(5.0f * (distance - 50.0f));
    const int byTime = clamp255(16.0f * (16.0f - static_cast<float>(eFrameCounter - mLastInvisibleFrame)));
    return byDistance < byTime ? byDistance : byTime;
}
