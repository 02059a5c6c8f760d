// The chase camera's set-up and its tuning: construction, the resets, the
// car and camera collections, seeding from the current camera, the reaction
// tables, the smoothed motion and the speed and terrain vibration.
#include "camera/DrivingCameraMover.h"

#include <cmath>

#include "camera/CameraAnchor.h"
#include "camera/CameraGeometry.h"
#include "camera/DCShared.h"
#include "core/memory/MemoryOperators.h"
#include "core/tune/Table.h"
#include "database/DALManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "render/View.h"
#include "render/eMath.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

using namespace CameraGeometry;

// Sets up a camera that follows a car and supplies the tuned numbers and shake its motion is built
// from. The car's key selects a car collection, which leads to a camera collection, and the
// reaction sums read their records from there. UpdateAverages smooths the anchor's velocity and
// acceleration, and those averages are the inputs of the reactions. On construction and reset the
// cubics are seeded from the camera's present position and motion, so the anchor and the
// collections must be in place first.
bool Tweak_CameraShakeEnable = true;
bool Tweak_DoMinGap = true;

namespace {

// The entries mirror each other about zero, so equal accelerations in opposite directions weigh
// the same.
const float kAccelerationCurveValues[7] = {-1.0f, -0.5f, -0.1f, 0.0f, 0.1f, 0.5f, 1.0f};
// Maps each acceleration component (m/s^2) to -1..1.
const Table gCameraAccelerationCurve(kAccelerationCurveValues, 7, -50.0f, 50.0f);

constexpr float kReactionMphToMps = 0.44704f;

// Names the collection used whenever a car or a camera has none of its own.
const unsigned int kDefault = Attrib::StringHash32("default");

// Leaves out the matrix's translation row, as suits velocities and other directions; a point needs
// TransformPoint instead.
bVector3 RotateVector(const bMatrix4& m, const bVector3& v)
{
    return bVector3(v.x * m.v0.x + v.y * m.v1.x + v.z * m.v2.x, v.x * m.v0.y + v.y * m.v1.y + v.z * m.v2.y,
                    v.x * m.v0.z + v.y * m.v1.z + v.z * m.v2.z);
}

// The time multiplier goes back to 1 even while Camera::StopUpdating is set; only the focus
// settings are then left alone.
void ResetCameraLens(Camera* camera)
{
    if (camera == nullptr) return;
    camera->CurrentKey.SimTimeMultiplier = 1.0f;
    if (Camera::StopUpdating) return;
    camera->SetFocalDistance(0.0f);
    camera->SetDepthOfField(0.0f);
}

}  // namespace

// Starting mPovTypeReset as true lets the first SetPovType through even when it asks for the view
// already stored. The cubics and averages stay null until allocated below, so nothing called
// before that may touch them.
DrivingCameraMover::DrivingCameraMover(int view, CameraAnchor* anchor, unsigned long modelHash, int povType,
                                       bool blendIn)
    : CameraMover(view, CM_DRIVE_CUBIC), mAnchor(anchor), mOldTargetPos(0.0f, 0.0f, 0.0f),
      mOldFwd(1.0f, 0.0f, 0.0f), mAvgAccel(nullptr), mAvgVelocity(nullptr), mAvgVelocityMagnitude(0.0f),
      mFov(nullptr), mForward(nullptr), mUp(nullptr), mEye(nullptr), mLook(nullptr), mSnapNext(!blendIn),
      mLookAngle(0), mRealLookAngle(0), mLookAngleChangeTimer(0.0f), mFullSplitIndex(0), mPovTypeReset(true),
      mPovType(POV_OUTSIDE_CLOSE), mTimeCameraFrozen(0.0f), mTimeIgnoreMatrixEffects(0.5f),
      mTimeStandingStill(0.0f), mModelHash(0), mModelAttributes(kDefault, 0), mCameraAttributes(kDefault, 0),
      mLastStagingState(0), mStagingUpVector(0.0f, 0.0f, 0.0f), mStagingOrientation(0.0f, 0.0f, 0.0f, 0.0f),
      mCarPosSmooth(Tweak_CamPositionSmoothTime, 60.0f), mEyeSmooth(Tweak_EyeSmoothTime, 60.0f)
{
    mTimeLastGrounded = TimeManager::WorldTimer;
    // Counts the car as last on the ground half a second ago.
    mTimeLastGrounded.mOSTime -= Timer(0.5f).mOSTime;
    eIdentity(&mStagingCarMat);
    eIdentity(&mCarMat);
    // The car's collection must come first, because SetPovType may look up the camera collection
    // through it.
    SetECar(modelHash);
    SetPovType(povType);

    int racers = 1;
    gTheDALManager.GetInt(DALManager::kNumLocalRacers, racers);
    // Chooses which column of each reaction record applies. One racer gives 0 and two give 1; with
    // three, player 1 gets 1 and the others 2; four or more give 2.
    if (racers == 3) {
        mFullSplitIndex = view == EVIEW_PLAYER1 ? 1 : 2;
    } else {
        mFullSplitIndex = racers >= 4 ? 2 : (racers > 1 ? racers - 1 : 0);
    }

    mAvgAccel = new (kMemCategory_Camera, "DrivingCameraMover::mAvgAccel", 0) tAverage<bVector3>(25);
    mAvgVelocity = new (kMemCategory_Camera, "DrivingCameraMover::mAvgVelocity", 0) tAverage<bVector3>(15);
    mFov = new (kMemCategory_Camera, "DrivingCameraMover::mFov", 0) DC::Cubic1D(0, 0.0f);
    mForward = new (kMemCategory_Camera, "DrivingCameraMover::mForward", 0) DC::Cubic3D(0, 0.0f);
    mUp = new (kMemCategory_Camera, "DrivingCameraMover::mUp", 0) DC::Cubic3D(0, 0.0f);
    mEye = new (kMemCategory_Camera, "DrivingCameraMover::mEye", 0) DC::Cubic3D(0, 0.0f);
    mLook = new (kMemCategory_Camera, "DrivingCameraMover::mLook", 0) DC::Cubic3D(0, 0.0f);
    mForward->SetVal(1.0f, 0.0f, 0.0f);
    mForward->SetValDesired(1.0f, 0.0f, 0.0f);
    // Reads the damping from the camera collection, so it has to follow SetPovType.
    InitDamping();

    // The list takes ownership of each behaviour and keeps this order, which is also the order
    // ResetState resets them in. DCEndOfRace is handed the split index, so that must be settled by
    // now.
    RegisterBehavior(new (kMemCategory_Camera, "DCNos", 0) DCNos());
    RegisterBehavior(new (kMemCategory_Camera, "DCDoubleNos", 0) DCDoubleNos());
    RegisterBehavior(new (kMemCategory_Camera, "DCPowerslide", 0) DCPowerslide());
    RegisterBehavior(new (kMemCategory_Camera, "DCBraking", 0) DCBraking());
    RegisterBehavior(new (kMemCategory_Camera, "DCGearChange", 0) DCGearChange());
    RegisterBehavior(new (kMemCategory_Camera, "DCDodgeCars", 0) DCDodgeCars());
    RegisterBehavior(new (kMemCategory_Camera, "DCLookAhead", 0) DCLookAhead());
    RegisterBehavior(new (kMemCategory_Camera, "DCImpact", 0) DCImpact());
    RegisterBehavior(new (kMemCategory_Camera, "DCDraft", 0) DCDraft());
    RegisterBehavior(new (kMemCategory_Camera, "DCJumping", 0) DCJumping());
    RegisterBehavior(new (kMemCategory_Camera, "DCStaging", 0) DCStaging());
    RegisterBehavior(new (kMemCategory_Camera, "DCTotaled", 0) DCTotaled());
    RegisterBehavior(new (kMemCategory_Camera, "DCEndOfRace", 0) DCEndOfRace(view - 1, mFullSplitIndex));

    if (mAnchor != nullptr) UpdateEyeLook();
    bVector3 eye, eyeDesired;
    mEye->GetVal(&eye);
    mEye->GetValDesired(&eyeDesired);
    // The new eye cubic still has a target of zero, so this measures the length of the seeded eye
    // itself. Beyond 50 the camera snaps rather than sweeping over the distance.
    if (Length(Sub(eye, eyeDesired)) > 50.0f) mSnapNext = true;
    ResetCameraLens(pCamera);

    // The view's racer may already wait on the start line.
    GRaceStatus* race = GRaceStatus::fObj;
    // Views count from 1 and racers from 0. The index is checked against both the racer count and
    // the array's size before it is used.
    if (race != nullptr && mAnchor != nullptr && view >= 1 && view - 1 < race->mRacerCount &&
        view - 1 < GRaceStatus::kMaxRacers) {
        ISimable* simable = race->mRacerInfo[view - 1].mIsimable;
        IVehicle* vehicle = nullptr;
        // Copied before the first Update so that it already sees the staging state.
        if (simable != nullptr && simable->QueryInterface(&vehicle)) mAnchor->mStagingState = vehicle->IsStaging();
    }
    Update(0.0f);
}

DrivingCameraMover::~DrivingCameraMover()
{
    // Puts time back to normal speed, so that a slowdown does not outlast this mover.
    ResetCameraLens(pCamera);
    mBehaviors.DeleteAllElements();
    delete mFov;
    delete mForward;
    delete mUp;
    delete mEye;
    delete mLook;
    delete mAvgAccel;
    delete mAvgVelocity;
}

void DrivingCameraMover::InitDamping()
{
    // The tuned damping is in sixtieths of a second: 30 becomes a smooth time of 0.5 s, and 0
    // makes the angle follow its target directly. The angles themselves restart at 0 until
    // UpdateEyeLook fills them in.
    mPitch.Init(0.0f, 0.0f, mCameraAttributes.InitialVerticalDamping() / 60.0f);
    mHeading.Init(0.0f, 0.0f, mCameraAttributes.InitialHorizontalDamping() / 60.0f);
}

void DrivingCameraMover::RegisterBehavior(DCBehavior* behavior)
{
    if (behavior != nullptr) mBehaviors.AddTail(behavior);
}

void DrivingCameraMover::ResetRace()
{
    // Has to run before ResetState, whose UpdateEyeLook writes the car's real pitch and heading
    // over the zeros set here.
    InitDamping();
    mSnapNext = true;
    ResetState();
}

void DrivingCameraMover::ResetState()
{
    ResetCameraLens(pCamera);
    mFov->Reset();
    // Assigning fresh cubics also clears their durations, so the seeding that follows gives them
    // rates of zero.
    for (DC::Cubic3D* cubic : {mForward, mUp, mEye, mLook}) *cubic = DC::Cubic3D(0, 0.0f);
    if (mAnchor != nullptr) {
        mAnchor->mHasJustReset = true;
        UpdateEyeLook();
    }
    // Snapping leaves each cubic idle at its target, so the values just seeded start no ease. With
    // an anchor, mForward has the same value and target and so keeps the car's direction.
    mFov->Snap();
    for (DC::Cubic3D* cubic : {mForward, mUp, mEye, mLook}) {
        cubic->x.Snap();
        cubic->y.Snap();
        cubic->z.Snap();
    }
    if (pCamera != nullptr) pCamera->bClearVelocity = true;
    mTimeCameraFrozen = 0.0f;
    // Holds UpdateAverages off again, as after construction, so that the jump of a reset does not
    // enter the averages.
    mTimeIgnoreMatrixEffects = 0.5f;
    mTimeStandingStill = 0.0f;
    for (DCBehavior* b = mBehaviors.GetHead(); b != mBehaviors.EndOfList(); b = b->GetNext()) b->Reset();
}

// An unknown key falls back to the default car, though mModelHash keeps the key that was asked
// for. The camera collection is untouched until BindCarCamera runs.
void DrivingCameraMover::SetECar(unsigned long key)
{
    mModelHash = static_cast<unsigned int>(key);
    Attrib::Collection* car = Attrib::FindCollection(Attrib::Gen::ecar::ClassKey(), mModelHash);
    mModelAttributes.Change(car != nullptr ? car : Attrib::FindCollection(Attrib::Gen::ecar::ClassKey(), kDefault));
}

void DrivingCameraMover::BindCarCamera()
{
    Attrib::Collection* camera = mModelAttributes.CarCamera().GetCollection();
    if (camera == nullptr) camera = Attrib::FindCollection(Attrib::Gen::camera::ClassKey(), kDefault);
    mCameraAttributes.Change(camera);
}

// The camera collection is reached through the car's, so it has to be looked up again. No snap is
// requested and the cubics keep running.
void DrivingCameraMover::ChangeModelOnTheFly(unsigned long key)
{
    SetECar(key);
    BindCarCamera();
}

void DrivingCameraMover::SetPovType(int pov)
{
    if (pov == mPovType && !mPovTypeReset) return;
    mPovTypeReset = false;
    // Asked once of the old collection and again of the new one below, so a snap happens if either
    // wants it. The |= keeps a snap that was already pending.
    mSnapNext |= mCameraAttributes.SnapOnPovChange();
    if (pov == POV_OUTSIDE_CLOSE) {
        mPovType = pov;
        BindCarCamera();
    } else {
        // Every other view is stored as 0 and shares the default camera.
        mPovType = 0;
        mCameraAttributes.Change(Attrib::FindCollection(Attrib::Gen::camera::ClassKey(), kDefault));
    }
    mSnapNext |= mCameraAttributes.SnapOnPovChange();
}

// Reads the anchor unchecked, so callers must make sure there is one.
void DrivingCameraMover::UpdateEyeLook()
{
    const bVector3 f(mAnchor->mGeomRot.v0.x, mAnchor->mGeomRot.v0.y, mAnchor->mGeomRot.v0.z);
    const float length = Length(f);
    // Pitch is measured down from the up axis: a level car gives 1.571 and one pointing straight
    // up gives 0. The length test avoids dividing by zero.
    mPitch.mValue = length > 0.0f ? std::acos(f.z / length) : 0.0f;
    mHeading.mValue = std::atan2(f.y, f.x);
    mForward->SetVal(&f);
    mForward->SetValDesired(&f);
    mOldTargetPos = mAnchor->mGeomPos;
    mOldFwd = f;
    // Takes the speed straight from the anchor, because UpdateAverages does not run while matrix
    // effects are ignored and the reactions would otherwise work from an old value.
    mAvgVelocityMagnitude = mAnchor->mVelMag;
    bMatrix4 worldToCar;
    eInvertMatrix(&worldToCar, &mCarMat);  // the identity when singular
    SetEyeLook(&worldToCar);
}

void DrivingCameraMover::SetEyeLook(const bMatrix4* worldToCar)
{
    FovCubicInit();
    EyeCubicInit(worldToCar);
    LookCubicInit(worldToCar);
}

void DrivingCameraMover::FovCubicInit()
{
    if (pCamera == nullptr) return;
    mFov->SetVal(pCamera->CurrentKey.FieldOfView);
    // The cast reads the 16-bit rate as signed, so 0xFFF6 is a view narrowing by 10 and not one
    // widening by 65526. The duration turns the rate into one per unit of normalised time.
    mFov->SetDVal(static_cast<short>(pCamera->VelocityKey.FieldOfView) * mFov->mDuration);
}

void DrivingCameraMover::EyeCubicInit(const bMatrix4* worldToCar)
{
    if (pCamera != nullptr) SeedFromCamera(mEye, pCamera->CurrentKey.Position, pCamera->VelocityKey.Position, worldToCar);
}

void DrivingCameraMover::LookCubicInit(const bMatrix4* worldToCar)
{
    if (pCamera != nullptr) SeedFromCamera(mLook, pCamera->CurrentKey.Target, pCamera->VelocityKey.Target, worldToCar);
}

void DrivingCameraMover::SeedFromCamera(DC::Cubic3D* cubic, const bVector3& point, const bVector3& velocity,
                                        const bMatrix4* worldToCar)
{
    // The camera's point and its motion relative to the car, in the car frame.
    const bVector3 local = TransformPoint(*worldToCar, point);
    cubic->SetVal(&local);
    // Cubic rates are per unit of normalised time: moving at 10 m/s relative to the car with a
    // duration of 0.5 s gives 5. The x duration serves all three axes, as SetDuration keeps them
    // equal.
    const bVector3 rate = RotateVector(*worldToCar, Scale(Sub(velocity, mAnchor->mVelocity), cubic->x.mDuration));
    cubic->SetDVal(&rate);
}

// Maps x from the input range to the value range and holds the end values outside it. With 40 to
// 80 mapped to 10 to 20, 60 gives 15. An empty or reversed range gives valMin rather than dividing
// by zero, while valMin may exceed valMax for a falling reaction.
float DrivingCameraMover::ReactionBlend(float x, float inMin, float inMax, float valMin, float valMax)
{
    const float t = inMax <= inMin ? 0.0f : DCShared::Clamp((x - inMin) / (inMax - inMin), 0.0f, 1.0f);
    return valMin * (1.0f - t) + valMax * t;
}

// Adds up every record stored under the name. A record still contributes its ValueMin below its
// speed range, and an attribute with no records gives 0.
float DrivingCameraMover::CalculateSpeedReaction(const char* name)
{
    const unsigned int key = Attrib::StringToKey(name);
    const unsigned int count = mCameraAttributes.Get(key).GetLength();
    float sum = 0.0f;
    for (unsigned int i = 0; i < count; ++i) {
        const auto* r = static_cast<const CameraSpeedReactionRecord*>(mCameraAttributes.GetAttributePointer(key, i));
        if (r == nullptr) continue;
        sum += ReactionBlend(mAvgVelocityMagnitude, r->SpeedMin * kReactionMphToMps, r->SpeedMax * kReactionMphToMps,
                             r->ValueMin, r->ValueMax);
    }
    return sum;
}

// The result is sum * scale + base, so speed trims act on the speed, acceleration and steering
// parts but not on the base. A base of 2, a sum of 4 and a trim of 50 give 4; a second trim of 50
// would halve the sum again and give 3.
float DrivingCameraMover::CalculateReactions(const char* name)
{
    const unsigned int key = Attrib::StringToKey(name);
    const unsigned int count = mCameraAttributes.Get(key).GetLength();
    // On the start line the car's motion moves nothing but steering.
    const bool staging = mAnchor->mStagingState != 0;
    const float speed = staging ? 0.0f : mAvgVelocityMagnitude;
    bVector3 forward;
    mForward->GetVal(&forward);
    // Flattened so that acceleration is split into forward and sideways parts along the ground,
    // whatever the camera's pitch.
    const bVector3 level = Unit(bVector3(forward.x, forward.y, 0.0f));
    const bVector3& accel = mAvgAccel->Average;
    float base = 0.0f, sum = 0.0f, scale = 1.0f;
    for (unsigned int i = 0; i < count; ++i) {
        const auto* r = static_cast<const CameraReactionRecord*>(mCameraAttributes.GetAttributePointer(key, i));
        if (r == nullptr) continue;
        const float lo = r->ValueMin[mFullSplitIndex], hi = r->ValueMax[mFullSplitIndex];
        // Only the speed kinds use these limits, which are tuned in mph. The acceleration kinds
        // read the same two fields as hundredths.
        const float speedMin = r->InputMin * kReactionMphToMps, speedMax = r->InputMax * kReactionMphToMps;
        switch (r->Type) {
        case CameraReaction_Base:
            base += ReactionBlend(speed, speedMin, speedMax, lo, hi);
            break;
        case CameraReaction_SpeedTrim:
            scale *= 0.01f * ReactionBlend(speed, speedMin, speedMax, lo, hi);
            break;
        case CameraReaction_Speed:
            sum += ReactionBlend(speed, speedMin, speedMax, lo, hi);
            break;
        case CameraReaction_AccelFwd:
        case CameraReaction_AccelSide: {
            // The side axis is the level forward turned a quarter counter-clockwise: (1, 0)
            // becomes (0, 1).
            const bVector3 axis = r->Type == CameraReaction_AccelFwd ? level : bVector3(-level.y, level.x, 0.0f);
            const float input = staging ? 0.0f : Dot(accel, axis);
            // The averaged acceleration has been through the curve to -1..1, so a tuned limit of
            // -50 means -0.5.
            sum += ReactionBlend(input, r->InputMin * 0.01f, r->InputMax * 0.01f, lo, hi);
            break;
        }
        case CameraReaction_Steering:
            // Uses the full steering range and ignores the record's own input limits.
            sum += ReactionBlend(mAnchor->mSteer, -1.0f, 1.0f, lo, hi);
            break;
        }
    }
    return sum * scale + base;
}

void DrivingCameraMover::UpdateAverages()
{
    // Until this time has run out the averages keep what they hold.
    if (mTimeIgnoreMatrixEffects > 0.0f) return;
    const bVector3& raw = mAnchor->mAccel;
    const bVector3 a(gCameraAccelerationCurve.GetValue(raw.x), gCameraAccelerationCurve.GetValue(raw.y),
                     gCameraAccelerationCurve.GetValue(raw.z));
    const bVector3 meanAccel = mAvgAccel->Average;
    const float meanLength = Length(meanAccel);
    float change = std::fabs(Length(a) - meanLength);
    if (meanLength > 1.0f) change /= meanLength;
    // A sudden change counts for less.
    const float w = 1.0f - (DCShared::Clamp(change, 10.0f, 80.0f) - 10.0f) / 70.0f;
    mAvgAccel->Record(Add(Scale(a, w), Scale(meanAccel, 1.0f - w)));
    const bVector3 meanVelocity = mAvgVelocity->Average;
    mAvgVelocity->Record(Add(Scale(mAnchor->mVelocity, w), Scale(meanVelocity, 1.0f - w)));
    // This is the length of the averaged vector, not the average of the speeds, so velocities in
    // different directions partly cancel.
    mAvgVelocityMagnitude = Length(mAvgVelocity->Average);
}

// Builds three layers of noise and applies them to the matrix passed in: 0 for speed, 1 for the
// ground and 2 for position and rotation. The anchor must not be null.
void DrivingCameraMover::TerrainVelocityNoise(bMatrix4* m, const Attrib::Gen::camera* attributes)
{
    const Attrib::Gen::cameravibration& v = DCShared::Bound<Attrib::Gen::cameravibration>(&attributes->Vibration());
    // Returns before ResetNoise, so with vibration disabled the camera's noise settings are left
    // as they were.
    if (!v.Enable() || pCamera == nullptr) return;
    pCamera->ResetNoise();
    const CameraAnchor& anchor = *mAnchor;
    const float mph = 2.236936f * anchor.mVelMag;
    // Gives 1 up to 81 mph, 2 at 82 and 3 from 83 on.
    const float timeScale = DCShared::Clamp(mph - 80.0f, 1.0f, 3.0f);
    float amplitude = 0.0f, frequency = 0.0f;
    // At 5 mph or less the speed layer stays at zero, but the ground and position layers below are
    // still worked out.
    if (mph > 5.0f) {
        amplitude = v.SpeedAmplitude().GetValue(mph);
        frequency = v.SpeedFrequency().GetValue(mph);
        if (anchor.mIsDragRace) amplitude *= v.DragRaceAmplitudeScale();
        const bVector3 carForward(anchor.mGeomRot.v0.x, anchor.mGeomRot.v0.y, anchor.mGeomRot.v0.z);
        // Only forward acceleration counts, reaching 1 at 20 m/s^2; braking gives 0. The amplitude
        // grows by this share, while the frequency moves that far towards its full-acceleration
        // value.
        const float push = DCShared::Clamp(Dot(anchor.mAccel, carForward), 0.0f, 20.0f) / 20.0f;
        amplitude += push * v.FullAccelAmplitude();
        frequency += (v.FullAccelFrequency() - frequency) * push;
        if (anchor.mIsOverRev && v.OverRevAmplitude() > 0.0f) {
            amplitude += v.OverRevAmplitude();
            frequency *= v.OverRevFrequencyScale();
        }
        // Nitrous replaces everything gathered so far instead of adding to it, and braking, tested
        // later, replaces nitrous in turn.
        if (anchor.mIsNosEngaged) {
            amplitude = v.NosAmplitude();
            frequency = v.NosFrequency();
        }
        if (anchor.mIsBrakeEngaged || anchor.mIsHandBrakeEngaged) {
            amplitude = v.BrakingAmplitude();
            frequency = v.BrakingFrequency();
        }
    }
    const float terrainAmplitude = v.TerrainAmplitude().GetValue(mph) * anchor.mSurface.SurfaceCameraNoise(0);
    const float terrainFrequency = v.TerrainFrequency().GetValue(mph) * anchor.mSurface.SurfaceCameraNoise(1);
    // Scales the amplitudes of all three layers and no frequency, so 0 stills the shake without
    // changing its rhythm.
    const float scale = v.AmplitudeScale();
    amplitude *= scale;

    bVector4 speedFrequency(1.8f * frequency, 2.0f * frequency, 2.125f * frequency, 2.0f * frequency);
    bVector4 speedAmplitude(0.03f * amplitude, 0.075f * amplitude, 0.8f * amplitude, 0.4f * amplitude);
    pCamera->SetNoiseFrequency(0, speedFrequency);
    pCamera->SetNoiseAmplitude(0, speedAmplitude);
    const float ta = terrainAmplitude * scale, tf = terrainFrequency;
    bVector4 groundFrequency(3.0f * tf, 5.0f * tf, 7.0f * tf, 5.5f * tf);
    bVector4 groundAmplitude(0.014f * ta, 0.02f * ta, 0.6f * ta, 0.8f * ta);
    pCamera->SetNoiseFrequency(1, groundFrequency);
    pCamera->SetNoiseAmplitude(1, groundAmplitude);
    const float wf = v.PosRotFrequency().GetValue(mph);
    const float wa = v.PosRotAmplitude().GetValue(mph) * scale;
    // Each axis gets its own frequency, so the three do not swing in step.
    WaveData3 position{bVector3(3.1f * wf, 3.5f * wf, 3.3f * wf), bVector3(0.1f * wa, 0.1f * wa, 0.1f * wa)};
    WaveData3 rotation{bVector3(2.11f * wf, 3.13f * wf, 3.7f * wf), bVector3(wa, wa, wa)};
    pCamera->SetPosNoise(2, position);
    pCamera->SetRotNoise(2, rotation);
    // World time drives the noise, so the time passed here stands still whenever the world timer
    // does.
    pCamera->ApplyNoise(m, TimeManager::WorldTimer.GetSeconds(), timeScale);
}
