// The drive action's frame: the anchor filled from the followed car, look
// input, the cinematic-moment slow motion, the zoom, and the shakes of hits
// and nearby explosions.
#include <cmath>

#include "attrib/gen/AttribGen.h"
#include "camera/CDActionDrive.h"
#include "camera/CameraAnchorFeed.h"
#include "camera/CameraGeometry.h"
#include "camera/CameraShake.h"
#include "camera/DCShared.h"
#include "camera/DrivingCameraMover.h"
#include "core/math/bAngle.h"
#include "core/math/bCoordSys.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

using namespace CameraGeometry;
using DCShared::Clamp;
using DCShared::Ramp01;

namespace {

// May end slightly below zero, which is fine because the cool-downs are only tested for being
// above zero.
void CountDown(float* timer, float dt)
{
    if (*timer > 0.0f) *timer -= dt;
}

// Simulation vectors must pass through this before they are compared with camera positions, which
// are in render axes.
bVector3 ToRender(const UMath::Vector3& v)
{
    bVector3 out;
    bConvertFromVesk(out, bVector3(v.x, v.y, v.z));
    return out;
}

}  // namespace

// The order matters: the car is chosen first, then input and timers, then FeedAnchor, then the
// anchor's own Update, and the shakes last because they read its fresh acceleration. Early returns
// leave the remaining stages at their last values.
void CDActionDrive::Update(float dt)
{
    // Both flags are rebuilt on each call, so an early return leaves them off.
    gCinematicMomementCamera = false;
    gChronovelCamera = false;
    // Hit strengths fall by 1.0 per second and stop at zero, because FeedAnchor copies them to the
    // anchor as they are.
    mWorldCollisionTime = std::fmax(mWorldCollisionTime - dt, 0.0f);
    mGroundCollisionTime = std::fmax(mGroundCollisionTime - dt, 0.0f);
    mObjectCollisionTime = std::fmax(mObjectCollisionTime - dt, 0.0f);
    CountDown(&mMinTimeBeforeNextCarShake, dt);
    CountDown(&mMinTimeBeforeNextWallShake, dt);
    if (mPlayer == nullptr) {
        if (mVehicle != nullptr) {
            // With the player gone the car is released too. OnDetached may already have done it,
            // so mVehicle is tested again.
            Detach(mVehicle);
            if (mVehicle != nullptr) OnCarDetached();
        }
        return;
    }
    AquireCar();
    // The flag stays set until a mover of this type is there to take the new tuning.
    if (mCarChanged && mMover != nullptr && mMover->GetType() == CM_DRIVE_CUBIC) {
        mCarChanged = false;
        static_cast<DrivingCameraMover*>(mMover)->ChangeModelOnTheFly(CarCameraKey());
    }
    mAnchor->mIsVehicleDestroyed = false;
    mAnchor->mIsVehicleTotaled = false;
    // Returning here also skips the look input, slow motion and zoom, not just the anchor.
    if (IsHeldByExpiredTime()) return;
    mAnchor->mIsCameraFrozen = false;
    mAnchor->mIsCloseToRoadBlock = false;
    if (mVehicle == nullptr) return;
    mAnchor->mIsCloseToRoadBlock = IsCloseToRoadBlock();

    // Look-back and the analog look stick; neither on the start line.
    const bool staging = mAnchor->mStagingState != 0;
    if (const IInput* input = UCOM::QueryInterface<IInput>(mVehicle)) {
        // Zero is sent when nothing is pressed, so letting go turns the view forward again.
        unsigned short look = 0;
        // Angles are 16 bit with 0x10000 as a full turn, so 0x8000 looks straight back.
        if (input->IsLookBackButtonPressed() && !staging) look = 0x8000;
        mAnchor->mIsBrakeEngaged = input->GetControlBrake() > 0.0f;
        mAnchor->mIsHandBrakeEngaged = input->GetControlHandBrake() > 0.0f;
        mAnchor->mSteer = input->GetControlSteering();
        const float forwardBack = input->GetAnalogLookForwardBack(), leftRight = input->GetAnalogLookLeftRight();
        // Either axis has to pass half deflection, which keeps small stick movements out. A
        // deflected stick replaces the look-back angle.
        if (!staging && (std::fabs(forwardBack) > 0.5f || std::fabs(leftRight) > 0.5f))
            look = bATan(forwardBack, -leftRight);
        mMover->SetLookDir(look);
    }

    if (mPulseTimer > 0.0f) {
        mPulseTimer -= dt;
        // The last 0.05 is cut off so the timer ends at exactly zero.
        if (mPulseTimer < 0.05f) mPulseTimer = 0.0f;
    }
    // The cinematic moment rises four times as fast as it fades.
    if (mCinematicMomementTimerInc) {
        mCinematicMomementTimer += 4.0f * dt / kCinematicMomementSeconds;
        if (mCinematicMomementTimer >= 1.0f) {
            mCinematicMomementTimer = 1.0f;
            mCinematicMomementTimerInc = false;
        }
    } else {
        // The lower bound of exactly zero matters, because the zoom below tests the timer against
        // 0.0.
        mCinematicMomementTimer = std::fmax(mCinematicMomementTimer - dt / kCinematicMomementSeconds, 0.0f);
    }
    Camera* camera = mMover->GetCamera();
    if (mCinematicMomementTimer > 0.001f) {
        if (mCinematicMomementTimer > 0.5f) gCinematicMomementCamera = true;
        // A timer of 1.0 gives a quarter of normal speed and 0.5 gives 0.625. Rates above 0.9,
        // reached when the timer falls below about 0.13, become 1.0, so at ordinary frame steps
        // full speed is back before the writes stop at 0.001.
        const float rate = 0.25f + 0.75f * (1.0f - mCinematicMomementTimer);
        if (camera != nullptr) camera->CurrentKey.SimTimeMultiplier = rate > 0.9f ? 1.0f : rate;
    }
    // Fills in a quarter second and empties in one.
    mChronovelScale =
        mPlayer->InChronovel() ? std::fmin(mChronovelScale + 4.0f * dt, 1.0f) : std::fmax(mChronovelScale - dt, 0.0f);
    if (mChronovelScale > 0.001f) gChronovelCamera = true;
    if (const PlayerSettings* settings = mPlayer->GetSettings()) mMover->SetPovType(settings->CurCam);
    // Everything below dereferences the target's velocity, acceleration and matrix.
    if (!mTarget.IsLocked()) return;

    FeedAnchor(dt);
    // Speed 20 gives 1.26; the cap of 1.35 is reached at 50.
    float zoom = std::fmin(1.2f + 0.003f * Length(*mTarget.mVelocity), 1.35f);
    // During the cinematic moment the speed zoom is replaced: strength 1.0 gives 0.6, and 0.5
    // gives 0.8.
    if (mCinematicMomementTimer != 0.0f) zoom = 1.0f - 0.4f * std::fmax(mChronovelScale, mCinematicMomementTimer);
    // Moves at most 0.05 per call, whatever dt is, and lands exactly on the goal once within that
    // step. From 1.26 towards 1.20 it goes to 1.21, then 1.20.
    mActualZoom = std::fabs(zoom - mActualZoom) <= 0.05f ? zoom : mActualZoom + (zoom > mActualZoom ? 0.05f : -0.05f);
    mMover->mZoom = mActualZoom;
    mAnchor->Update(dt, CarMatrix(), *mTarget.mVelocity, *mTarget.mAcceleration, false);

    // Hard accelerations and explosions close to the camera shake it.
    const int view = mViewID;
    // Views outside the four players, or without a camera, get no shakes.
    if (view < EVIEW_PLAYER1 || view > EVIEW_PLAYER1 + 3 || camera == nullptr) return;
    // The hood view gets half the strength.
    const float s = mMover->IsHoodPOV() ? 0.5f : 1.0f;
    bVector3 accel = Scale(mAnchor->mAccel, s);
    MaybeCameraShake(view - 1, &accel, 1.0f);
    const bVector3 eye = camera->CurrentKey.Position;
    for (IExplosion* explosion : IExplosion::_mTable) {
        const bVector3 toOrigin = Sub(ToRender(explosion->GetOrigin()), eye);
        const float distance = Length(toOrigin);
        // Rejects a zero distance, which has no direction, and a zero dt, which is divided by
        // below. Explosions reach 2 units beyond their maximum radius.
        if (distance <= 0.0f || distance >= explosion->GetMaximumRadius() + 2.0f || dt <= 0.0f) continue;
        // The minus sign pushes away from the explosion. Dividing by dt treats its expansion speed
        // as gained in one frame: speed 10 at dt 0.02 becomes 500.
        bVector3 push = Scale(Unit(toOrigin), -s * explosion->GetExpansionSpeed() / dt);
        MaybeCameraShake(view - 1, &push, 1.0f);
    }
}

// Runs after Update has made sure of a car and a locked target, so mVehicle is used unchecked. A
// missing race or racer record leaves the flags that depend on it false.
void CDActionDrive::FeedAnchor(float dt)
{
    (void)dt;
    CameraAnchor& a = *mAnchor;
    ISimable* car = mVehicle->GetSimable();
    GRaceStatus* race = GRaceStatus::fObj;
    GRacerInfo* racer = race != nullptr ? race->GetRacerInfo(car) : nullptr;
    a.mIsDragRace = GRaceStatus::IsDragRace();
    // Stays false unless the debug switch is on.
    a.mIsDriftRace = SmartLookAheadCamera && race != nullptr && race->mPlayMode == kPlayMode_Racing;
    a.mIsCanyonDriftRace = false;
    a.mIsBusted = mVehicle->GetArcadeStatus().mBusted;

    // Ground contact: the surface counts only with every wheel down.
    a.mSurface = SimSurface::kNull;
    a.mIsTouchingGround = false;
    const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(mVehicle);
    if (suspension != nullptr && UCOM::QueryInterface<ICollisionBody>(mVehicle) != nullptr) {
        const unsigned int wheels = suspension->GetNumWheels();
        const int down = suspension->GetNumWheelsOnGround();
        // With three of four wheels down the car touches the ground but the surface stays kNull.
        // Wheel 0 speaks for all of them.
        if (wheels > 0 && down == static_cast<int>(wheels)) a.mSurface = suspension->GetWheelRoadSurface(0, false);
        a.mIsTouchingGround = down > 0;
    }

    IEngine* engine = UCOM::QueryInterface<IEngine>(mVehicle);
    FeedAnchorEngineAndSlides(a, mVehicle, engine, suspension);
    // Starts 500 below the redline: with a redline of 7000, above 6500.
    a.mIsOverRev = engine != nullptr && engine->GetRPM() > engine->GetRedline() - 500.0f;
    a.mIsVehicleTotaled =
        racer != nullptr && (racer->IsFinishReason(kFinishReason_Totaled) || racer->IsFinishReason(kFinishReason_EngineBlown));
    a.mDragBoost = 0.0f;
    // In the air both keep their last values. The staging state read here blocks the look input in
    // the next Update.
    if (a.mIsTouchingGround) {
        a.mStagingState = mVehicle->IsStaging();
        a.mIsDrafting = !a.mIsDragRace && engine != nullptr && engine->IsDrafting();
    }
    a.mIsEndOfRace = racer != nullptr && racer->IsFinishReason(kFinishReason_Completed);

    if (a.mIsTouchingGround) {
        // The slip angle is in turns, so 0.025 becomes 9 degrees, close to the end of the first
        // ramp but only a tenth of the way along the second.
        const float degrees = 360.0f * std::fabs(a.mSlipAngle);
        a.mDriftState = Ramp01(degrees, 0.0f, 10.0f);
        // The speed factor keeps a slow slide from counting as a full drift.
        a.mDrift = Ramp01(degrees, 0.0f, 90.0f) * Ramp01(mVehicle->GetAbsoluteSpeed(), 10.0f, 20.0f);
    } else {
        a.mDriftState = 0.0f;
        a.mDrift = 0.0f;
    }
    if (const ITransmission* transmission = UCOM::QueryInterface<ITransmission>(mVehicle)) {
        const int gear = transmission->GetGear();
        // Compared before mGear is overwritten, so a change shows for a single feed.
        a.mIsGearChanging = gear != mGear;
        a.mIsUpGearChanging = gear > mGear;
        mGear = gear;
    }
    a.mWorldCollision = mWorldCollisionTime;
    a.mGroundCollision = mGroundCollisionTime;
    a.mObjectCollision = mObjectCollisionTime;
}

// Turns the hit's force into a strength between the collection's limits and its place on the car
// into a direction, then starts the cool-down.
void CDActionDrive::ShakeFrom(const Sim::Collision::Info& info, const char* collection, float* coolDown,
                              bool wall)
{
    const Attrib::Gen::camerashake shake(Attrib::StringHash32(collection), 0);
    const float s = Ramp01(info.force, shake.LowerForce(), shake.UpperForce());
    // Hits too weak for the collection, or arriving during the cool-down, are dropped without
    // extending it.
    if (s <= 0.0f || *coolDown > 0.0f || mVehicle == nullptr || mPlayer == nullptr) return;
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(mVehicle);
    if (body == nullptr) return;
    // The hit point in the car's own frame, scaled to its size, gives the direction.
    UMath::Matrix4 frame;
    body->GetMatrix4(frame);
    const UMath::Vector3& p = body->GetPosition();
    const UMath::Vector3 d = body->GetDimension();
    const bVector3 rel(info.position.x - p.x, info.position.y - p.y, info.position.z - p.z);
    const bVector3 x(frame.v0.x, frame.v0.y, frame.v0.z), y(frame.v1.x, frame.v1.y, frame.v1.z),
        z(frame.v2.x, frame.v2.y, frame.v2.z);
    // Dividing by the size makes long and short sides count alike: 2 along a length of 4 and 0.9
    // across a width of 1.8 both give 0.5. A zero dimension yields 0 instead of a division by
    // zero.
    const bVector3 local(d.x != 0.0f ? Dot(rel, x) / d.x : 0.0f, d.y != 0.0f ? Dot(rel, y) / d.y : 0.0f,
                         d.z != 0.0f ? Dot(rel, z) / d.z : 0.0f);
    bVector3 direction;
    bConvertFromVesk(direction, Unit(local));
    const UMath::Vector3& amplitude = shake.Shake();
    // The direction has been through bConvertFromVesk and the amplitude has not, which is why x
    // and z are paired crosswise.
    bVector3 v(direction.x * s * amplitude.z, direction.y * s * amplitude.y, direction.z * s * amplitude.x);
    // Only the wall shake has a smoothing switch; the others are always smoothed.
    const float smoothing = !wall || shake.Smoothing() ? 1.0f : 0.0f;
    // The shake's duration also becomes the cool-down, so the next one of its kind waits until
    // this one has run out.
    ForceCameraShake(mPlayer->GetSettingsIndex(), &v, shake.Duration(), shake.Frequency(), smoothing);
    *coolDown = shake.Duration();
}

// Only records hit strengths and starts shakes; Update lets the strengths decay and FeedAnchor
// hands them to the anchor.
void CDActionDrive::OnCollision(const Sim::Collision::Info& info)
{
    const float v = std::sqrt(info.closingVel.x * info.closingVel.x + info.closingVel.y * info.closingVel.y +
                              info.closingVel.z * info.closingVel.z);
    switch (info.type) {
    case Sim::Collision::Info::OBJECT: {
        // Closing speed 60 gives 0.5, and 100 or more gives 1.0. The maximum keeps a light hit
        // from lowering a stronger one still decaying.
        if (v > 20.0f) mObjectCollisionTime = std::fmax(mObjectCollisionTime, std::fmin((v - 20.0f) / 80.0f, 1.0f));
        const ISimable* mine = mVehicle != nullptr ? mVehicle->GetSimable() : nullptr;
        // The followed car can be either party, so the other one is whichever handle is not its
        // own.
        const HSIMABLE otherHandle =
            mine != nullptr && info.objA == mine->GetInstanceHandle() ? info.objB : info.objA;
        ISimable* other = otherHandle != nullptr ? ISimable::FindInstance(otherHandle) : nullptr;
        const bool vehicle = other != nullptr && UCOM::QueryInterface<IVehicle>(other) != nullptr;
        // Car and object hits share one cool-down; walls have their own and can shake right after
        // a car hit.
        ShakeFrom(info, vehicle ? kCarShakeCollection : kObjectShakeCollection, &mMinTimeBeforeNextCarShake, false);
        break;
    }
    case Sim::Collision::Info::WORLD:
        // Walls register at much lower speeds than objects: 11.5 gives 0.5 and 20 gives 1.0.
        if (v > 3.0f) mWorldCollisionTime = std::fmax(mWorldCollisionTime, std::fmin((v - 3.0f) / 17.0f, 1.0f));
        ShakeFrom(info, kWallShakeCollection, &mMinTimeBeforeNextWallShake, true);
        break;
    case Sim::Collision::Info::GROUND:
        // Same scale as a wall, but a ground hit starts no shake here.
        if (v > 3.0f) mGroundCollisionTime = std::fmax(mGroundCollisionTime, std::fmin((v - 3.0f) / 17.0f, 1.0f));
        break;
    default:
        break;
    }
}
