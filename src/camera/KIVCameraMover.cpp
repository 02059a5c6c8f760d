// The cinematic camera mover's frame: the take's values become the view's
// camera matrix, lens, focus, shake, fade, letterbox and overlays.
#include "camera/KIVCameraMover.h"

#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/KIVHelpers.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "render/eMath.h"

// Limits for the lag offset, in which the eased acceleration is scaled and then clamped per axis.
// An x of 10 gives 0.5, while 30 gives 1.5 and is held at 1. Downwards the limit is tighter: z
// stops at -0.2, which a value of -10 already reaches.
bVector3 vKivAccelLagMin(-1.0f, -1.0f, -0.2f);
bVector3 vKivAccelLagMax(1.0f, 1.0f, 1.0f);
bVector3 vKivAccelLagScale(0.05f, 0.05f, 0.02f);

// Each aperture step multiplies the f-number by the sixth root of two, so three steps make one
// stop: 0 gives 1, 12 gives 4 and 36 gives 64. Fractions round to a whole step, and values outside
// 0 to 36 take the nearest end.
float KIVApertureFNumber(float aperture)
{
    const int i = KIV::Clamp(KIV::RoundFloatToInt(aperture < 0.0f ? 0.0f : aperture), 0, 36);
    return std::exp2(static_cast<float>(i) / 6.0f);
}

namespace {

constexpr float kFullTurn = 6.28318530718f;

bVector3 B(const KIV::Vector3& v) { return bVector3(v.x, v.y, v.z); }
KIV::Vector3 K(const bVector3& v) { return {v.x, v.y, v.z}; }
bVector3 RowXYZ(const bVector4& r) { return bVector3(r.x, r.y, r.z); }
// A w of 0 marks an axis row, a w of 1 the translation row.
bVector4 Row(const bVector3& v, float w) { return bVector4(v.x, v.y, v.z, w); }

bVector3 Normalised(const bVector3& v)
{
    bVector3 out;
    bNormalize(&out, &v);
    return out;
}

bVector3 CrossProduct(const bVector3& a, const bVector3& b)
{
    bVector3 out;
    bCross(&out, &a, &b);
    return out;
}

bVector3 Transform(const bMatrix4& m, const bVector3& v)
{
    // The w of 1 lets the matrix's translation act on the point; a direction must not go through
    // here.
    const bVector4 in(v.x, v.y, v.z, 1.0f);
    bVector4 out;
    bMulMatrix(&out, &m, &in);
    return bVector3(out.x, out.y, out.z);
}

// Rows 1 and 2 rebuilt square to a new forward row 0, keeping row 2's lean.
void RebuildFrame(bMatrix4* f, const bVector3& forward, const bVector3& position)
{
    f->v0 = Row(forward, 0.0f);
    // The old row 2 has to be read before it is overwritten below. The forward vector goes in
    // unscaled, so callers pass it at unit length. With row 2 at (0, 0, 1) and forward (1, 0, 0),
    // side is (0, 1, 0) and up comes back as (0, 0, 1).
    const bVector3 side = CrossProduct(RowXYZ(f->v2), forward);
    const bVector3 up = CrossProduct(forward, side);
    f->v1 = Row(side, 0.0f);
    f->v2 = Row(up, 0.0f);
    f->v3 = Row(position, 1.0f);
}

// The rotation of a unit quaternion (row vectors) and a translation.
bMatrix4 QuaternionTransform(float x, float y, float z, float w, const bVector3& t)
{
    bMatrix4 m;
    m.v0 = bVector4(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f);
    m.v1 = bVector4(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f);
    m.v2 = bVector4(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f);
    m.v3 = bVector4(t.x, t.y, t.z, 1.0f);
    return m;
}

}  // namespace

// The car and the take are borrowed: the destructor deletes just the two cubics allocated here, so
// both pointers must stay valid for as long as the mover is updated.
KIVCameraMover::KIVCameraMover(int view, CameraAnchor* car, KIVTake* take, KIVGroup* shakeGroups)
    : CameraMover(view, CM_KIV), pCar(car), mAccelOffset(nullptr), mForward(nullptr), mTakePtr(take),
      mBungeeCarPos{0.0f, 0.0f, 0.0f}, mBungeeCarFwd{1.0f, 0.0f, 0.0f}, mHardCutInterval(-1), mSimTime(1.0f),
      mOldTagInterval(KIVChannel::kNoInterval), mOldTag(0), mOldOverlay(0), mLockToRenderCar(false)
{
    // Each shake type plays the first take of the group with the same index. A null array skips
    // the loop; otherwise it must hold kNumShakeTakes groups.
    for (int k = 0; k < kNumShakeTakes && shakeGroups != nullptr; ++k) {
        if (KIVTakeData* shake = shakeGroups[k].GetTake(0)) mShakeTakes[k].SetData(shake, 0.0f);
    }
    eIdentity(&mWorldToCamera);
    if (pCamera != nullptr) pCamera->bClearVelocity = true;
    mAccelOffset = new (kMemCategory_KIV, "KIVCameraMover::mAccelOffset", 0) KIV::Cubic3D(1, 1.0f);
    mForward = new (kMemCategory_KIV, "KIVCameraMover::mForward", 0) KIV::Cubic3D(0, 1.0f);
    SnapBungee();
    ResetState();
    KIV::HideOverlay();
}

KIVCameraMover::~KIVCameraMover()
{
    for (KIVTake& shake : mShakeTakes) shake.SetData(nullptr, 0.0f);
    KIV::HideOverlay();
    delete mAccelOffset;
    delete mForward;
    if (pCamera != nullptr) {
        pCamera->SetFadeColor(0.0f, 0.0f, 0.0f, 0.0f);
        CameraParams& key = pCamera->CurrentKey;
        // Undoes the slow motion and letterbox the take left on the camera, which would otherwise
        // outlast the mover.
        key.SimTimeMultiplier = 1.0f;
        key.LB_height = 0.0f;
        // The focus values are reset under the same condition that UpdateFocus needs to write
        // them, so a camera held by StopUpdating keeps its focus.
        if (!Camera::StopUpdating) {
            key.DepthOfField = 0.0f;
            key.FocalDistance = 0.0f;
            key.DOFFalloff = 0.0f;
            key.DOFMaxIntensity = 0.0f;
        }
        pCamera->bClearVelocity = true;
    }
}

void KIVCameraMover::ResetState()
{
    // No real interval equals -1, so the next UpdateHardCuts sees a change and snaps the bungee if
    // that interval begins with a cut. The bungee and the two cubics keep their values here.
    mHardCutInterval = -1;
    mSimTime = 1.0f;
    mOldTagInterval = KIVChannel::kNoInterval;
    mOldOverlay = 0;
    mLockToRenderCar = false;
}

void KIVCameraMover::SnapBungee()
{
    if (pCar == nullptr) return;
    mBungeeCarPos = K(pCar->mGeomPos);
    mBungeeCarFwd = K(RowXYZ(pCar->mGeomRot.v0));
}

void KIVCameraMover::Update(float dt)
{
    // The steps below use mTakePtr without checking it, so they rely on this test.
    if (mTakePtr == nullptr || mTakePtr->pTakeData == nullptr) return;
    UpdateFrameBegin(dt);
    UpdateFrameEnd(dt);
}

void KIVCameraMover::UpdateFrameBegin(float)
{
    // The time scale comes first because the easing and the final camera call in UpdateFrameEnd
    // multiply dt by it.
    UpdateSimTime();
    UpdateEventTag();
}

void KIVCameraMover::UpdateFrameEnd(float dt)
{
    // The order matters: this builds the matrix, shake and constraints then alter it in place, and
    // the camera receives it last. The forward vector is eased after the matrix is built, so a
    // lagging car frame uses the direction from the previous update.
    UpdateTransformationMatrix(dt);
    UpdateForwardVector(dt);
    UpdateLens();
    UpdateFocus();
    UpdateShake();
    UpdateConstraints(dt);
    UpdateHardCuts();
    UpdateFade();
    UpdateLetterBox();
    UpdateOverlay();
    if (pCamera != nullptr) pCamera->SetCameraMatrix(mWorldToCamera, dt * mSimTime);
}

void KIVCameraMover::UpdateSimTime()
{
    // Never a standstill: the slowest the camera and the game run is a hundredth.
    mSimTime = KIV::Clamp(0.01f * mTakePtr->GetValueFloat(eKIV_TIME_SCALE), 0.01f, 1.0f);
    if (pCamera != nullptr) pCamera->CurrentKey.SimTimeMultiplier = mSimTime;
}

void KIVCameraMover::UpdateEventTag()
{
    // At the start of the take the tag memory is cleared, so a replay fires its first tag again.
    if (mTakePtr->fParameter <= 0.0f) {
        mOldTagInterval = KIVChannel::kNoInterval;
        mOldTag = 0;
    }
    const KIVChannel& tags = mTakePtr->Channels[eKIV_CHANNEL_TAG];
    const int current = tags.nCurrentInterval;
    if (current == KIVChannel::kNoInterval) return;
    // Starts from the last interval handled, so a long frame that jumps over intervals still fires
    // their tags. Going from 3 to 6 visits 3, 4, 5 and 6, and 3 stays silent because its tag
    // equals mOldTag. After a jump backwards the loop does not run and just the position is
    // updated.
    const int first = mOldTagInterval == KIVChannel::kNoInterval ? current : mOldTagInterval;
    for (int i = first; i <= current; ++i) {
        const unsigned int tag = mTakePtr->GetValue(eKIV_EVENT_TAG, i).UnsignedInt();
        // A tag held over several intervals fires once; a zero tag between re-arms it.
        if (tag != 0 && tag != mOldTag) KIV::FireEventTag(tag);
        mOldTag = tag;
    }
    mOldTagInterval = static_cast<unsigned short>(current);
}

void KIVCameraMover::UpdateTransformationMatrix(float dt)
{
    KIVTake& take = *mTakePtr;
    KIV::Vector3 eye{take.GetValueFloat(eKIV_EYE_X), take.GetValueFloat(eKIV_EYE_Y), take.GetValueFloat(eKIV_EYE_Z)};
    KIV::Vector3 look{take.GetValueFloat(eKIV_LOOK_X), take.GetValueFloat(eKIV_LOOK_Y), take.GetValueFloat(eKIV_LOOK_Z)};
    const float t = take.fParameter;
    const bool lag = take.GetValueInt(eKIV_CAR_SPACE_LAG) != 0;
    const bool bungee = take.GetValueInt(eKIV_CAR_SPACE_BUNGEE) != 0;
    const int eyeSpace = take.GetValueInt(eKIV_SPACE_EYE);
    const int lookSpace = take.GetValueInt(eKIV_SPACE_LOOK);
    // Set before the transforms below, which pass it on when they fetch an avatar's matrix.
    mLockToRenderCar = eyeSpace == eKIV_SPACE_CAR && take.GetValueInt(eKIV_CAR_SPACE_LOCK_TO_RENDER_CAR) != 0;
    if (eyeSpace == eKIV_SPACE_SCENE) KIV::FixAnimElevation(&eye);
    // This call also moves the bungee. With eye and look both in car space it steps twice a frame,
    // and the look point uses the later position, so the order of the two calls affects the
    // picture.
    TransfromToWorld(&eye, eyeSpace, take.GetValueInt(eKIV_AVATAR_EYE), lag, bungee, t);
    if (lookSpace == eKIV_SPACE_SCENE) KIV::FixAnimElevation(&look);
    TransfromToWorld(&look, lookSpace, take.GetValueInt(eKIV_AVATAR_LOOK), lag, bungee, t);
    bVector3 e = B(eye);
    bVector3 l = B(look);
    // Eye and look shift by the same offset, so the camera slides against the acceleration without
    // changing its viewing direction.
    if (lag) {
        const bVector3 offset = UpdateAccelOffset(dt);
        bSub(&e, &e, &offset);
        bSub(&l, &l, &offset);
    }
    // The roll is stored in turns and 65536 units make one turn: 0.25 becomes 16384. Going through
    // int lets a negative roll wrap, so -0.25 becomes 49152.
    const unsigned short roll =
        static_cast<unsigned short>(static_cast<int>(65536.0f * take.GetValueFloat(eKIV_DUTCH)));
    CreateLookAtMatrix(&mWorldToCamera, e, l, roll, mLockToRenderCar);
    if (pCamera != nullptr) pCamera->SetTargetDistance(bDistBetween(&e, &l));
}

void KIVCameraMover::TransfromToWorld(KIV::Vector3* v, int space, int avatar, bool lag, bool bungee, float t)
{
    const bVector3 carPos = pCar != nullptr ? pCar->mGeomPos : bVector3(0.0f, 0.0f, 0.0f);
    switch (space) {
    case eKIV_SPACE_CAR: {
        bMatrix4 f;
        eIdentity(&f);
        // The frame starts as identity, so the rebuilt one leans with world up and ignores the
        // car's roll. An avatar supplies just its position here, not its rotation.
        if (lag) {
            bVector3 forward;
            mForward->GetVal(&forward);
            const bVector3 position =
                avatar != 0 ? RowXYZ(KIV::GetAvatarTransformationMatrix(avatar, mLockToRenderCar)->v3) : carPos;
            RebuildFrame(&f, Normalised(forward), position);
        } else if (avatar != 0) {
            f = *KIV::GetAvatarTransformationMatrix(avatar, mLockToRenderCar);
        } else if (pCar != nullptr) {
            f = pCar->mGeomRot;
            f.v3 = Row(carPos, 1.0f);
        }
        if (bungee) {
            // Eases towards the car, tighter as the take goes on.
            const float k = 0.9f * t + 0.1f;
            // The factor k runs from 0.1 at the start of the take to 1 at its end, where the
            // bungee sits exactly on the target. At 0.1 a gap of 10 shrinks to 9. The step is
            // taken per call and is not scaled by dt.
            mBungeeCarPos.x += (f.v3.x - mBungeeCarPos.x) * k;
            mBungeeCarPos.y += (f.v3.y - mBungeeCarPos.y) * k;
            mBungeeCarPos.z += (f.v3.z - mBungeeCarPos.z) * k;
            mBungeeCarFwd.x += (f.v0.x - mBungeeCarFwd.x) * k;
            mBungeeCarFwd.y += (f.v0.y - mBungeeCarFwd.y) * k;
            mBungeeCarFwd.z += (f.v0.z - mBungeeCarFwd.z) * k;
            // A blend of two unit vectors comes out shorter than one, and RebuildFrame needs unit
            // length.
            mBungeeCarFwd = K(Normalised(B(mBungeeCarFwd)));
            RebuildFrame(&f, B(mBungeeCarFwd), B(mBungeeCarPos));
        }
        *v = K(Transform(f, B(*v)));
        break;
    }
    // Adds the position alone, so the point follows the car or avatar while its axes stay those of
    // the world.
    case eKIV_SPACE_HYBRID: {
        const bVector3 origin =
            avatar != 0 ? RowXYZ(KIV::GetAvatarTransformationMatrix(avatar, mLockToRenderCar)->v3) : carPos;
        v->x += origin.x;
        v->y += origin.y;
        v->z += origin.z;
        break;
    }
    case eKIV_SPACE_SCENE: {
        KIVScene* scene = KIV::FindAnimScene();
        // Without a scene the point is left as it is.
        if (scene != nullptr) *v = K(Transform(*scene->GetSceneTransformMatrix(), B(*v)));
        break;
    }
    // In any other space the value is taken as a world position already.
    default:
        break;
    }
}

bVector3 KIVCameraMover::UpdateAccelOffset(float dt)
{
    if (pCar != nullptr) mAccelOffset->SetValDesired(&pCar->mAccel);
    // Eased in the take's slowed time, so the lag slows down together with the game.
    mAccelOffset->Update(dt * mSimTime);
    bVector3 value;
    mAccelOffset->GetVal(&value);
    return bVector3(KIV::Clamp(value.x * vKivAccelLagScale.x, vKivAccelLagMin.x, vKivAccelLagMax.x),
                    KIV::Clamp(value.y * vKivAccelLagScale.y, vKivAccelLagMin.y, vKivAccelLagMax.y),
                    KIV::Clamp(value.z * vKivAccelLagScale.z, vKivAccelLagMin.z, vKivAccelLagMax.z));
}

void KIVCameraMover::UpdateForwardVector(float dt)
{
    if (pCar == nullptr) return;
    bVector3 v = pCar->mVelocity;
    const bVector3 f = RowXYZ(pCar->mGeomRot.v0);
    // The sign tells forward from reverse. With velocity (-10, 2, 0) and nose (1, 0, 0) this is
    // -10, and the mirroring adds 20 along the nose, giving (10, 2, 0): the sideways part
    // survives.
    const float along = bDot(&v, &f);
    // Reversing: mirror the motion about the car's axis so the camera still looks ahead.
    if (along < 0.0f) bScaleAdd(&v, &v, &f, -2.0f * along);
    // Up to a speed of 8 the camera follows the car's nose, from 21 its motion, and at 14.5 half
    // of each. A nearly still car has no dependable direction of travel.
    const float a = KIV::Clamp((pCar->mVelMag - 8.0f) / 13.0f, 0.0f, 1.0f);
    const bVector3 n = Normalised(v);
    // The blend is not of unit length; TransfromToWorld normalises it when it reads the cubic.
    mForward->SetValDesired(n.x * a + f.x * (1.0f - a), n.y * a + f.y * (1.0f - a), n.z * a + f.z * (1.0f - a));
    mForward->Update(dt * mSimTime);
}

void KIVCameraMover::CreateLookAtMatrix(bMatrix4* out, const bVector3& eye, const bVector3& look, unsigned short roll,
                                        bool lockToRenderCar) const
{
    // Builds the camera axes: z towards the look point, x to the right and y down. Eye and look
    // must differ and the view must not run along the up vector, or the axes have no direction.
    bVector3 z;
    bSub(&z, &look, &eye);
    z = Normalised(z);
    const bVector3 up = lockToRenderCar && pCar != nullptr ? RowXYZ(pCar->mGeomRot.v2) : bVector3(0.0f, 0.0f, 1.0f);
    bVector3 negUp;
    bNeg(&negUp, &up);
    const bVector3 x = Normalised(CrossProduct(negUp, z));
    const bVector3 y = Normalised(CrossProduct(z, x));
    bMatrix4 rotation;
    // The axes fill the columns, not the rows, which makes this the inverse rotation, from world
    // to camera.
    rotation.v0 = bVector4(x.x, y.x, z.x, 0.0f);
    rotation.v1 = bVector4(x.y, y.y, z.y, 0.0f);
    rotation.v2 = bVector4(x.z, y.z, z.z, 0.0f);
    rotation.v3 = bVector4(0.0f, 0.0f, 0.0f, 1.0f);
    // Rolling about z, the viewing axis, keeps the look point in the centre of the picture.
    eRotateZ(&rotation, &rotation, roll);
    bMatrix4 translation;
    eIdentity(&translation);
    translation.v3 = bVector4(-eye.x, -eye.y, -eye.z, 1.0f);
    // The eye moves to the origin before the turn, as its offset is given in world axes.
    eMulMatrix(out, &translation, &rotation);
}

void KIVCameraMover::UpdateLens()
{
    const KIVTake& take = *mTakePtr;
    const float lens = KIV::Clamp(
        take.GetValueFloat(take.GetValueInt(eKIV_LENS_OVERRIDE) != 0 ? eKIV_LENS_LENGTH_AUX : eKIV_LENS_LENGTH), 10.0f,
        500.0f);
    if (pCamera == nullptr) return;
    if (!Camera::StopUpdating) {
        // The field of view spans 15.96 either side of the axis at the lens length, so a lens of
        // 15.96 gives 90 degrees, about 16384 units.
        const float angle = 2.0f * std::atan2(15.96f, lens);
        pCamera->CurrentKey.FieldOfView = static_cast<unsigned short>(static_cast<int>(angle * 65536.0f / kFullTurn));
    }
    const float nearClip = KIV::Clamp(take.GetValueFloat(eKIV_NEAR_CLIP), 0.1f, 100.0f);
    if (nearClip >= 0.0f) pCamera->CurrentKey.NearZ = nearClip;
}

void KIVCameraMover::UpdateFocus()
{
    const KIVTake& take = *mTakePtr;
    // These zeros stand when there is neither a raw override nor an aperture from 0 up to 37, and
    // the focus effect is then switched off.
    float focal = 0.0f;
    float depth = 0.0f;
    float falloff = 0.0f;
    float intensity = 0.0f;
    const float aperture = take.GetValueFloat(eKIV_APERTURE);
    if (take.GetValueInt(eKIV_RAWFOCUS_OVERRIDE) != 0) {
        const float nearFocus = take.GetValueFloat(eKIV_NEAR_FOCUS);
        const float farFocus = take.GetValueFloat(eKIV_FAR_FOCUS);
        // Near and far distances become a centre and a range: 4 and 10 give a focal distance of 7
        // and a depth of 6.
        focal = std::fmax(0.0f, (nearFocus + farFocus) / 2.0f);
        depth = std::fmax(0.0f, farFocus - nearFocus);
        falloff = 2.0f * take.GetValueFloat(eKIV_BLUR_FALLOFF);
        intensity = 3.0f * take.GetValueFloat(eKIV_BLUR_INTENSITY);
    } else if (aperture >= 0.0f && aperture < 37.0f) {
        // Thin-lens depth of field in millimetres, with a 0.03 mm circle of confusion.
        const float f = take.GetValueFloat(eKIV_LENS_LENGTH);
        // The subject distance goes from metres to millimetres and stays at least 1 mm beyond the
        // focal length, so s - f in the falloff cannot be zero.
        const float s = std::fmax(1000.0f * take.GetValueFloat(eKIV_FOCAL_DISTANCE), f + 1.0f);
        const float n = KIVApertureFNumber(aperture);
        const float c = 0.03f;
        // The hyperfocal distance. A 50 mm lens at f-number 4 gives about 20883; focused at 5000,
        // sharpness runs from about 4040 to 6558, so focal is 5.3 m and depth 2.5 m.
        const float h = f * f / (n * c) + f;
        const float nearLimit = s * (h - f) / (h + s - 2.0f * f);
        // Focused at or beyond the hyperfocal distance everything behind stays sharp, and a huge
        // limit stands in for infinity.
        float farLimit = h - s > 1e-8f ? s * (h - f) / (h - s) : 1e8f;
        if (farLimit < nearLimit) farLimit = nearLimit + 1.0f;
        focal = std::fmax(0.0f, (nearLimit + farLimit) / 2000.0f);
        depth = std::fmax(0.0f, (farLimit - nearLimit) / 1000.0f);
        falloff = 1.0f + (f / (s - f)) * (f / n);
        intensity = 3.0f;
    }
    // A blur weaker than the full 3 also widens the sharp range: 1.5 doubles the depth. A depth
    // near zero would not grow by scaling, so it starts from the focal distance. At 0.001 or less
    // the effect goes off, which also keeps the division bounded.
    if (intensity < 3.0f) {
        if (intensity <= 0.001f) {
            focal = depth = falloff = intensity = 0.0f;
        } else {
            if (depth <= 0.001f) depth = focal;
            depth *= 3.0f / intensity;
        }
    }
    if (pCamera == nullptr || Camera::StopUpdating) return;
    CameraParams& key = pCamera->CurrentKey;
    key.FocalDistance = focal;
    key.DepthOfField = depth;
    key.DOFFalloff = falloff;
    key.DOFMaxIntensity = intensity;
}

void KIVCameraMover::UpdateShake()
{
    const KIVTake& take = *mTakePtr;
    const int type = take.GetValueInt(eKIV_SHAKE_TYPE);
    const float a = take.GetValueFloat(eKIV_SHAKE_AMPLITUDE);
    const float fr = take.GetValueFloat(eKIV_SHAKE_FREQUENCY);
    // The shake is driven by the position in the take rather than by dt, so the same moment gives
    // the same recorded frame on every replay.
    const float t = take.fParameter * (take.pTakeData != nullptr ? take.pTakeData->Length : 0.0f);
    if (type != 0) {
        // A type past the recorded takes leaves the matrix unshaken.
        if (type >= kNumShakeTakes) return;
        const KIVTake& shake = mShakeTakes[type];
        const int keys = shake.Channels[eKIV_CHANNEL_SHAKE_DATA].GetNumKeys();
        if (keys == 0) return;
        // Recorded shakes play at 30 frames a second times the frequency and loop: at frequency 1,
        // 2.5 seconds into a take with 60 keys, frame 75 wraps to 15.
        const int frame = KIV::SignedMod(static_cast<int>(fr * 30.0f * t), keys);
        // Scaling the vector part scales the turn as well; an amplitude of 0 gives no rotation and
        // no offset.
        const float qx = a * shake.GetValueFloat(eKIV_SHAKE_QUAT_X, frame);
        const float qy = a * shake.GetValueFloat(eKIV_SHAKE_QUAT_Y, frame);
        const float qz = a * shake.GetValueFloat(eKIV_SHAKE_QUAT_Z, frame);
        // A unit quaternion: w from the squared length of its vector part.
        const float w = std::sqrt(std::fmax(0.0f, 1.0f - (qx * qx + qy * qy + qz * qz)));
        const bVector3 offset(a * shake.GetValueFloat(eKIV_SHAKE_POS_X, frame),
                              a * shake.GetValueFloat(eKIV_SHAKE_POS_Y, frame),
                              a * shake.GetValueFloat(eKIV_SHAKE_POS_Z, frame));
        const bMatrix4 jolt = QuaternionTransform(qx, qy, qz, w, offset);
        bMatrix4 shaken;
        bMulMatrix(&shaken, &jolt, &mWorldToCamera);
        mWorldToCamera = shaken;
        return;
    }
    if (pCamera == nullptr) return;
    bVector4 amplitude(0.0f, 0.0f, a, a);
    // The two active channels run at different rates so that they do not swing in step.
    bVector4 frequency(0.0f, 0.0f, 1.618f * fr, 1.382f * fr);
    pCamera->SetNoiseAmplitude(0, amplitude);
    pCamera->SetNoiseFrequency(0, frequency);
    pCamera->ApplyNoise(&mWorldToCamera, t, 1.0f);
}

void KIVCameraMover::UpdateConstraints(float dt)
{
    if (pCar == nullptr) return;
    const KIVTake& take = *mTakePtr;
    // Runs after the shake, so the gap is kept for the shaken camera as well.
    if (take.GetValueInt(eKIV_CONSTRAIN_TO_WORLD) != 0) MinGapTopology(&mWorldToCamera, &pCar->mGeomPos);
    if (take.GetValueInt(eKIV_CONSTRAIN_TO_CARS) != 0)
        MinGapCars(&mWorldToCamera, &pCar->mGeomPos, &pCar->mVelocity, dt, 0.4f, 0.1f, 0.08f, 0.04f, 0);
}

void KIVCameraMover::UpdateHardCuts()
{
    const KIVChannel& main = mTakePtr->Channels[eKIV_CHANNEL_MAIN];
    const int current = main.nCurrentInterval;
    // A cut acts once, on entering its interval. The matrix is already built by then, so the
    // snapped bungee is used from the next frame.
    if (current == mHardCutInterval) return;
    mHardCutInterval = current;
    // A cut starts the bungee on the car; a soft change keeps it easing.
    if (current != KIVChannel::kNoInterval && main.IsHardCut(current, 0)) SnapBungee();
}

void KIVCameraMover::UpdateFade()
{
    if (pCamera == nullptr) return;
    static const float kColours[5][3] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float amount = KIV::Clamp(0.01f * mTakePtr->GetValueFloat(eKIV_FADE), 0.0f, 1.0f);
    const int colour = mTakePtr->GetValueInt(eKIV_FADE_TO_COLOR);
    // An unknown colour index leaves the camera's last fade untouched.
    if (colour < 0 || colour >= 5) return;
    pCamera->SetFadeColor(kColours[colour][0], kColours[colour][1], kColours[colour][2], amount);
}

void KIVCameraMover::UpdateLetterBox()
{
    if (pCamera == nullptr) return;
    // The take gives a percentage; 100 makes the bar height 0.125.
    pCamera->CurrentKey.LB_height = 0.125f * KIV::Clamp(0.01f * mTakePtr->GetValueFloat(eKIV_LETTERBOX), 0.0f, 1.0f);
}

void KIVCameraMover::UpdateOverlay()
{
    // Forgetting the overlay at the start lets a replayed take show it again.
    if (mTakePtr->fParameter <= 0.0f) mOldOverlay = 0;
    const int overlay = mTakePtr->GetValueInt(eKIV_OVERLAY);
    // A new overlay replaces the old one once and is not shown again while it holds. Zero hides
    // it, and a negative value leaves the screen as it is.
    if (overlay > 0 && overlay != mOldOverlay) {
        KIV::HideOverlay();
        KIV::ShowOverlay(overlay);
    } else if (overlay == 0) {
        KIV::HideOverlay();
    }
    mOldOverlay = overlay;
}
