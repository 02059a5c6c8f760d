// The car render connection: construction, the per-frame fetch and update,
// parts, steering, icon, hiding, events and fades.
#include "cars/CarRenderConn.h"

#include <cmath>

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "camera/Camera.h"
#include "cars/CarPartDatabase.h"
#include "cars/CarRenderInfo.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "physics/PhysicsInfo.h"
#include "physics/PhysicsUpgrades.h"
#include "render/DisplayFrame.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "render/eMath.h"

namespace {

// Builds a car's render connection from an open packet and keeps its drawn state in step with the
// simulation. The constructor sets up the pose and wheels before it asks for the model, and
// OnLoaded then creates the effects from the model's emitter positions. On each fetch a service
// packet either feeds Update, which runs the animation steps in a fixed order and ends with the
// finished matrices, or fails and hides the car. Events only set flags and timers that later
// updates use up, and the fade queries read the pose, distances and frame counters left behind.
Sim::Connection::Prototype gCarRenderConn(UCrc32("CarRenderConn"), CarRenderConn::Construct);

// Frames a traffic car stays faded after it was last out of sight.
constexpr unsigned int kFadeFrames = 16;
// The wheel wells' ring: radius a fifth past the front tyre's, set in by 9 cm.
constexpr float kForceFieldRingScale = 1.2f;
constexpr float kForceFieldRingInset = -0.09f;
constexpr float kTwoPi = 6.2831855f;

}  // namespace

// The render matrix can be asked for before an update has filled it, so each matrix starts as
// identity.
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

// Returns null for a packet of another type or a model hash that gives no valid car type, before
// anything is allocated.
Sim::Connection* CarRenderConn::Construct(const Sim::ConnectionData& data)
{
    const auto* open = Sim::Packet::Cast<RenderConn::Pkt_Car_Open>(data.pkt);
    if (open == nullptr) return nullptr;
    const CarType type = CarPartDB.GetCarType(open->mModelHash);
    if (type < 0 || type >= NUM_CARTYPES) return nullptr;
    return new (kMemCategory_Render, "CarRenderConn", 0) CarRenderConn(data, type, open);
}

// mTirePhysics is looked up through mPhysics, so mPhysics must stay declared before it in the
// class: members are initialised in declaration order. The seed's multiplier is odd, so different
// 32-bit world IDs give different seeds, and world ID 0 gives 1.
CarRenderConn::CarRenderConn(const Sim::ConnectionData& data, CarType type, const RenderConn::Pkt_Car_Open* open)
    : VehicleRenderConn(data, type),
      mPhysics(Attrib::FindCollection(Attrib::Gen::pvehicle::ClassKey(), open->mPhysicsKey), 0),
      mTirePhysics(mPhysics.IsValid() ? mPhysics.tires(0).GetCollection() : nullptr, 0),
      mUsage(open->mUsage),
      mRandomSeed(open->mWorldID * 2654435761u + 1u)
{
    mPose = new (kMemCategory_Render, "CarRenderConn::Pose", 0) Pose;
    eIdentity(&mLastWorldMatrix);
    for (int i = 0; i < 4; ++i) {
        mTireState[i] = new (kMemCategory_Render, "CarRenderConn::TireState", 0) TireState;
        const UMath::Vector4& offset = mAttributes.TireOffsets(static_cast<unsigned int>(i));
        mTirePositions[i] = bVector4(offset.x, offset.y, offset.z, 0.0f);
        // The radius is kept at 0.1 or more, so missing or tiny data cannot give a wheel of no
        // size.
        mTireRadius[i] = offset.w > 0.1f ? offset.w : 0.1f;
        // The simulated radius is half the tyre record's diameter, with the first two wheels told
        // apart from the last two; it is 0 when there is no valid tyre record.
        mPhysicsRadius[i] = mTirePhysics.IsValid() ? 0.5f * Physics::Info::WheelDiameter(mTirePhysics, i < 2) : 0.0f;
    }
    // The wheel wells' ring, shared by the four tyres: eight points round the
    // wheel from five eighths of a turn, an eighth of a turn back each.
    const float ring = mTireRadius[0] * kForceFieldRingScale;
    for (int k = 0; k < TireState::kNumForceFieldPoints; ++k) {
        // Point 0 lies at 225 degrees, point 1 at 180 and point 7 at -90. With a tyre radius of
        // 0.35 the ring's radius is 0.42.
        const float a = kTwoPi * (5.0f / 8.0f - static_cast<float>(k) / 8.0f);
        mTireLocalForceFieldSpline[k] = bVector3(ring * std::cos(a), kForceFieldRingInset, ring * std::sin(a));
    }
    for (int i = 0; i < 4; ++i) {
        // The tyre states point into this object's own array, so they must not outlive the
        // connection.
        mTireState[i]->mTireLocalForceFieldSpline = mTireLocalForceFieldSpline;
        // The emitter system is given the address of a field inside the tyre state. The destructor
        // repeats this test to remove it, so mUsage must not change in between, or a freed field
        // would stay registered.
        if (ShouldWheelHaveWheelWell(i)) gEmitterSystem.AddAcidForceField(&mTireState[i]->mWheelWellForceField);
    }
    for (bVector3& p : mWorldEmissionPointsForDraft) p = bVector3(0.0f, 0.0f, 0.0f);
    // OnLoaded hands the wheel positions to the render info, so they are filled in before the load
    // is requested.
    Load(open->mWorldID, mUsage, !open->mSpoolLoad, open->mCustomizations, open->mLowRez);
    SetFlag(F_PLAYER, mUsage == CarRenderUsage_Player);
    if ((mUsage == CarRenderUsage_Player || mUsage == CarRenderUsage_AIRacer) && mPhysics.IsValid()) {
        // A car whose engine has no upgrade levels at all counts as upgraded. Level 0 of 3 leaves
        // the flag off, while level 0 of 0 sets it.
        const bool upgraded = Physics::Upgrades::GetPart(mPhysics, Physics::Upgrades::PUT_ENGINE).Level != 0 ||
                              Physics::Upgrades::GetMaxLevel(mPhysics, Physics::Upgrades::PUT_ENGINE) == 0;
        SetFlag(F_ENGINE_UPGRADE, upgraded);
    }
}

CarRenderConn::~CarRenderConn()
{
    for (bTList<Effect>* list : {&mPipeEffects, &mSpeedlineEffects, &mEngineEffects, &mDraftlineEffects})
        list->DeleteAllElements();
    delete mChassisHitFX;
    mChassisHitFX = nullptr;
    for (int i = 0; i < 4; ++i) {
        // The force field is taken out of the emitter system before the tyre state that contains
        // it is deleted.
        if (ShouldWheelHaveWheelWell(i)) gEmitterSystem.RemoveAcidForceField(&mTireState[i]->mWheelWellForceField);
        delete mTireState[i];
        mTireState[i] = nullptr;
    }
    delete mPose;
    mPose = nullptr;
}

void CarRenderConn::OnLoaded(CarRenderInfo* info)
{
    VehicleRenderConn::OnLoaded(info);
    // The largest turn a frame shows before the spokes seem to turn back:
    // just under half a spoke's spacing.
    const int spokes = info->mAttributes.WheelSpokeCount();
    // Five spokes give 360 / 10 - 1 = 35 degrees, about 0.61 radians. With no spoke count the
    // member keeps its default.
    if (spokes > 0) mMaxWheelRenderDeltaAngle = (360.0f / (2.0f * static_cast<float>(spokes)) - 1.0f) * (kTwoPi / 360.0f);
    info->InitEmitterPositions(mTirePositions);
    // The effects are built once: if any list is already filled, a later load refreshes only the
    // values above and does not add the effects a second time.
    if (!mPipeEffects.IsEmpty() || !mSpeedlineEffects.IsEmpty() || !mEngineEffects.IsEmpty() ||
        !mDraftlineEffects.IsEmpty())
        return;
    auto build = [&](bTList<Effect>& list, int row, xcore::MemCategoryID category) {
        for (CarEmitterPosition* p = info->EmitterPositionList[row].GetHead();
             p != info->EmitterPositionList[row].EndOfList(); p = p->Next) {
            bMatrix4 at;
            // A position marker supplies a full matrix with its own orientation; a bare emitter
            // position gets an unrotated matrix at its coordinates.
            if (p->PositionMarker != nullptr) {
                at = p->PositionMarker->Matrix;
            } else {
                eIdentity(&at);
                at.v3 = bVector4(p->X, p->Y, p->Z, 1.0f);
            }
            list.AddTail(new (category, "CarRenderConn::Effect", 0) Effect(&at));
        }
    };
    build(mPipeEffects, CARFXPOS_EXHAUST, kMemCategory_Render);
    build(mSpeedlineEffects, CARFXPOS_SPEEDLINE, kMemCategory_Car);
    build(mEngineEffects, CARFXPOS_ENGINE, kMemCategory_Render);
    const unsigned int lines = info->mAttributes.Num_DraftEffectLinePositions();
    for (unsigned int i = 0; i < lines; ++i) {
        const UMath::Vector4& e = info->mAttributes.DraftEffectLinePositions(i);
        bMatrix4 at;
        eIdentity(&at);
        // Draft line positions are fractions of the box's upper corner, so they follow the size of
        // the model: 0.5 with a corner at 2.0 gives 1.0.
        at.v3 = bVector4(e.x * info->AABBMax.x, e.y * info->AABBMax.y, e.z * info->AABBMax.z, 1.0f);
        mDraftlineEffects.AddTail(new (kMemCategory_Render, "CarRenderConn::Effect", 0) Effect(&at));
    }
}

void CarRenderConn::OnFetch(float dt)
{
    LockWorld();
    // The packet takes the car's visibility and last known distance to the simulation and brings
    // the car's state back.
    RenderConn::Pkt_Car_Service packet(!isCulledByViewports(), mDistanceToView);
    if (Service(&packet)) {
        SetFlag(F_HIDDEN, false);
        Update(packet, dt);
    } else {
        Hide(true);
    }
}

// Clearing only drops the flag. Hiding also restarts the animation clock and ends skids, tyre
// effects and car effects, which would otherwise carry on with no state to drive them.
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
    StopEffects();
}

// The order of steps matters: BuildRenderMatrix supplies the pose and the acceleration, the noise,
// body and engine steps turn them into angles, and UpdateRenderMatrix combines those angles into
// the final matrices.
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
    // Going through int keeps negative angles well defined, as a negative float cannot be
    // converted to an unsigned type directly. An angle of -0.1 radians becomes -1043 and then
    // 64493, the same turn in 16-bit units.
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
    // The fade moves by 3 a second, so it runs fully in or out in a third of a second, and only
    // levels above 1 raise it.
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
    // The wheel heights must be copied before UpdateRenderMatrix, which uses the first four to
    // keep the wheels above the ground.
    for (int i = 0; i < 5; ++i) {
        mWorldHeights[i] = data.mWorldHeights[i];
        mWorldNormals[i] = data.mWorldNormals[i];
    }
    UpdateRoadNoise(dt, speed, data);
    UpdateBodyAnimation(dt, data);
    UpdateEngineAnimation(dt, data);
    mDoContrailEffect = false;
    if ((mFlags & F_PLAYER) != 0) UpdateContrails(speed, data.mNos);
    UpdateBackFire(dt, data.mNosLevel, data.mPowerslideNos, data.mNosCapacity, speed);
    UpdateRenderMatrix(dt);
    UpdateEffects(dt, data);
    // Stored only after the animation steps, because UpdateBodyAnimation detects a landing by
    // comparing this update's ground state with the previous one.
    mLastGroundState = static_cast<unsigned int>(data.mGroundState);
    VehicleRenderConn::Update(dt);
}

void CarRenderConn::UpdateParts(const RenderConn::Pkt_Car_Service& data)
{
    for (int word = 0; word < 3; ++word) {
        // Only slots whose bit differs are touched. Going from 0101 to 0110 in binary leaves 0011
        // changed: slot 0 is shown again and slot 1 is hidden. Bit 3 of the second word is slot
        // 35.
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
    // Each update closes a quarter of the gap to the packet's angle: from 0 towards 1 it gives
    // 0.25, then 0.4375. The share is per update and does not depend on the frame time.
    for (int i = 0; i < 2; ++i) mSteering[i] = 0.25f * data.mSteering[i] + 0.75f * mSteering[i];
}

void CarRenderConn::UpdateIcon(const RenderConn::Pkt_Car_Service& data)
{
    // The game has no car icon (kCarIcon_None only): no texture, the status colour.
    mIconTexture = nullptr;
    switch (data.mIconStatus) {
    case kCarIconStatus_Activated:
    case kCarIconStatus_ActivationAllowed: mIconColour = 0x9bff41ffu; break;
    case kCarIconStatus_Disabled: mIconColour = 0x646464ffu; break;
    default: bAssertMsg(false, "unknown icon status %d", static_cast<int>(data.mIconStatus)); break;
    }
    mIconScale = data.mIconScale;
}

bool CarRenderConn::TestVisibility(float distance) const
{
    if (UTL::Collections::Singleton<INIS>::mInstance != nullptr || IsViewAnchor()) return true;
    // A last visible frame of 0 means the car has not been seen. One frame of lag is allowed: seen
    // in frame 100, it still passes when last rendered in 101, but not in 102.
    return mLastVisibleFrame != 0 && mLastVisibleFrame + 1 >= mLastRenderFrame && mDistanceToView <= distance;
}

void CarRenderConn::OnEvent(EventID id)
{
    switch (id) {
    case E_MISS_SHIFT: SetFlag(F_MISSED_SHIFT, true); break;
    case E_UPSHIFT:
    case E_DOWNSHIFT:
        // The sign gives the shift's direction. UpdateEngineAnimation turns it into an engine tilt
        // and lets it decay to 0.
        mShifting = id == E_UPSHIFT ? 1.0f : -1.0f;
        mBlowOffTimer = mRenderInfo != nullptr ? mRenderInfo->mAttributes.BlowOffTime() : 0.0f;
        break;
    case E_PERFECT_LAUNCH: mPerfectLaunchTimer = 1.0f; break;
    default: break;
    }
}

bool CarRenderConn::IsFaded(eView* view)
{
    // A car tied to a player is faded in every view except that player's own, and also when no
    // view is given.
    if (mPlayerCarID >= 0) return view == nullptr || view->PlayerID != mPlayerCarID;
    if (mUsage != CarRenderUsage_AITraffic) return false;
    // The unsigned difference stays right when the frame counter wraps. A car last out of sight in
    // frame 100 is faded up to frame 115, provided it is also at or beyond its cull distance.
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
    // The stored distance serves only when the view has no camera; otherwise the distance is
    // measured from that camera's own eye.
    float distance = mDistanceToView;
    if (view != nullptr && view->GetCamera() != nullptr) {
        const bVector3& eye = view->GetCamera()->CurrentKey.Position;
        const float dx = eye.x - position.x, dy = eye.y - position.y, dz = eye.z - position.z;
        distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    auto clamp255 = [](float v) { return v < 0.0f ? 0 : v > 255.0f ? 255 : static_cast<int>(v); };
    // Rises from 0 at distance 50 to 255 at 101.
    const int byDistance = clamp255(5.0f * (distance - 50.0f));
    // Falls from 255 at the last invisible frame to 0 sixteen frames later. The smaller ramp wins:
    // distance 80 gives 150, eight frames give 128, and the result is 128.
    const int byTime = clamp255(16.0f * (16.0f - static_cast<float>(eFrameCounter - mLastInvisibleFrame)));
    return byDistance < byTime ? byDistance : byTime;
}
