// The cut-away actions: they keep the anchor on the player's car (the pursuit
// one on the car's centre line, so the swing does not wobble with body roll)
// and own the roadside or the pursuit camera.
#include "camera/CDActionTrackCar.h"

#include "camera/CarCentreOfGravity.h"
#include "camera/TrackCarCameraMover.h"
#include "camera/TrackCopCameraMover.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

namespace {

const Attrib::StringKey kTrackCarName("CDActionTrackCar");
const Attrib::StringKey kTrackCopName("CDActionTrackCop");

CameraAI::Action::Prototype gCDActionTrackCar("CDActionTrackCar", &CDActionTrackCar::Construct);
CameraAI::Action::Prototype gCDActionTrackCop("CDActionTrackCop", &CDActionTrackCop::Construct);

}  // namespace

// Both Construct functions go through this check, so the constructors can count on a player that
// is not null. A world id of 0 means the car has no place in the world to follow.
IPlayer* TrackCameraAction::FollowablePlayer(CameraAI::Director* director)
{
    IPlayer* player = CameraAI::FindPlayer(director->GetViewID());
    if (player == nullptr || player->GetSettings() == nullptr) return nullptr;
    const ISimable* car = player->GetSimable();
    if (car == nullptr || car->GetWorldID() == 0) return nullptr;
    return player;
}

// Leaves mMover null. Each derived constructor creates its own mover afterwards, when the anchor
// exists and, if the target locked, has been placed on the car.
TrackCameraAction::TrackCameraAction(CameraAI::Director* director, IPlayer* player)
    : AttachableCameraAction(this), mMover(nullptr), mAnchor(nullptr), mPlayer(player),
      mPlayerLink(player != nullptr ? UCOM::QueryInterface<IAttachable>(player) : nullptr), mVehicle(nullptr),
      mViewID(director->GetViewID())
{
    mAttachments = new (kMemCategory_Camera, "Sim::Attachments", 0) Sim::Attachments(this);
    Attach(player);
    mAnchor = new (kMemCategory_Camera, "CameraAnchor", 0) CameraAnchor();
    AquireCar();
}

// Cleans up for both derived actions, including the mover they created. The car is let go first,
// because OnCarDetached writes to the anchor, and mAttachments is deleted only after the last
// Detach.
TrackCameraAction::~TrackCameraAction()
{
    if (mPlayer != nullptr) Detach(mPlayer);
    if (mVehicle != nullptr) {
        Detach(mVehicle);
        // Detach may already have reached OnCarDetached through OnDetached, so the vehicle is
        // tested again before the state is cleared by hand.
        if (mVehicle != nullptr) OnCarDetached();
    }
    delete mMover;
    delete mAnchor;
    delete mAttachments;
    mAttachments = nullptr;
    mTarget.Set(0);
}

// Answers from the vehicle's rigid body, not from mTarget, so it needs a held vehicle but no lock.
// When it returns false, neither output has been written.
bool TrackCameraAction::GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity)
{
    const IRigidBody* body = mVehicle != nullptr ? UCOM::QueryInterface<IRigidBody>(mVehicle) : nullptr;
    if (body == nullptr) return false;
    body->GetMatrix4(basis);
    const UMath::Vector3& p = body->GetPosition();
    // The position goes into the translation row with w = 1, which makes the basis a full
    // placement and not just a rotation.
    basis.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
    velocity = body->GetLinearVelocity();
    return true;
}

void TrackCameraAction::OnDetached(IAttachable* other)
{
    // The player is compared by its stored link, while the vehicle below is asked for its
    // interface at the time of the call. The car is not dropped along with the player; BeginUpdate
    // does that on the next frame.
    if (mPlayer != nullptr && mPlayerLink == other) {
        mPlayer = nullptr;
        mPlayerLink = nullptr;
    }
    if (mVehicle != nullptr && UCOM::QueryInterface<IAttachable>(mVehicle) == other) OnCarDetached();
}

void TrackCameraAction::OnCarDetached()
{
    bAssertMsg(mVehicle != nullptr, "mVehicle!=NULL");
    // Repeats the assertion's condition, so a call with no vehicle still returns quietly where
    // assertions do not stop the program.
    if (mVehicle == nullptr) return;
    mTarget.Set(0);
    mAnchor->mWorldID = 0;
    mVehicle = nullptr;
}

// Safe to call every frame: nothing changes while the player keeps the same vehicle. When the
// player moves from car A to car B, one call detaches A, locks the target on B's world id and
// attaches B. A player with no car gives a null driven vehicle, which also differs from the held
// one and releases it.
void TrackCameraAction::AquireCar()
{
    if (mPlayer == nullptr) return;
    ISimable* car = mPlayer->GetSimable();
    IVehicle* driven = car != nullptr ? UCOM::QueryInterface<IVehicle>(car) : nullptr;
    if (mVehicle != nullptr && driven != mVehicle) {
        Detach(mVehicle);
        if (mVehicle != nullptr) OnCarDetached();
    }
    // The car is followed through the world's record of its body: none outside a world.
    if (mVehicle != nullptr || car == nullptr || WorldConn::_Server == nullptr) return;
    mTarget.Set(car->GetWorldID());
    // When the lock fails, mVehicle stays null and the next update tries again.
    if (!mTarget.IsLocked() || driven == nullptr) return;
    mVehicle = driven;
    Attach(driven);
    mAnchor->mWorldID = mTarget.mWorldID;
    // A car without a transmission leaves the anchor's top speed as it was.
    if (const ITransmission* transmission = UCOM::QueryInterface<ITransmission>(driven))
        mAnchor->mTopSpeed = transmission->GetMaxSpeedometer();
}

// Requires a locked target, because the matrix pointer is followed here without a test.
bMatrix4 TrackCameraAction::CentreOfGravityMatrix(bool onCentreLine) const
{
    return CarCentreOfGravityMatrix(*mTarget.mMatrix, mVehicle, onCentreLine);
}

// Both updates call this before anything else. True means only that there is a player; the car may
// still be missing, so callers go on to test mTarget.
bool TrackCameraAction::BeginUpdate()
{
    if (mPlayer == nullptr) {
        if (mVehicle != nullptr) {
            Detach(mVehicle);
            mVehicle = nullptr;
        }
        return false;
    }
    AquireCar();
    return true;
}

CameraAI::Action* CDActionTrackCar::Construct(CameraAI::Director* director)
{
    IPlayer* player = FollowablePlayer(director);
    if (player == nullptr) return nullptr;
    return new (kMemCategory_Camera, "CDActionTrackCar", 0) CDActionTrackCar(director, player);
}

CDActionTrackCar::CDActionTrackCar(CameraAI::Director* director, IPlayer* player)
    : TrackCameraAction(director, player)
{
    // The base constructor has already tried to take the car, so the anchor can be placed now,
    // before the mover is built on it.
    if (mTarget.IsLocked())
        mAnchor->Update(0.0f, CentreOfGravityMatrix(false), *mTarget.mVelocity, *mTarget.mAcceleration, false);
    mMover = new (kMemCategory_Camera, "TrackCarCameraMover", 0) TrackCarCameraMover(mViewID, mAnchor, false);
}

const Attrib::StringKey& CDActionTrackCar::GetName() const { return kTrackCarName; }

void CDActionTrackCar::Update(float dt)
{
    if (!BeginUpdate()) return;
    // Cleared ahead of the lock test, so the flag is reset even on frames with no car to follow.
    mAnchor->mIsVehicleTotaled = false;
    if (!mTarget.IsLocked()) return;
    const ISuspension* suspension = mVehicle != nullptr ? UCOM::QueryInterface<ISuspension>(mVehicle) : nullptr;
    // One wheel on the ground is enough: a car with 1 of 4 wheels down counts as touching. With no
    // vehicle or no suspension the answer is false.
    mAnchor->mIsTouchingGround = suspension != nullptr && suspension->GetNumWheelsOnGround() > 0;
    mAnchor->Update(dt, *mTarget.mMatrix, *mTarget.mVelocity, *mTarget.mAcceleration, false);
}

CameraAI::Action* CDActionTrackCop::Construct(CameraAI::Director* director)
{
    IPlayer* player = FollowablePlayer(director);
    if (player == nullptr) return nullptr;
    return new (kMemCategory_Camera, "CDActionTrackCop", 0) CDActionTrackCop(director, player);
}

CDActionTrackCop::CDActionTrackCop(CameraAI::Director* director, IPlayer* player)
    : TrackCameraAction(director, player)
{
    if (mTarget.IsLocked())
        mAnchor->Update(0.0f, CentreOfGravityMatrix(false), *mTarget.mVelocity, *mTarget.mAcceleration, false);
    // The view's present mover is asked for its point of view while this action is still being
    // built. With no mover the view counts as outside.
    const CameraMover* current = director->GetMover();
    const bool outside = current == nullptr || current->IsOutsidePOV();
    TrackCopCameraMover* mover =
        new (kMemCategory_Camera, "TrackCopCameraMover", 0) TrackCopCameraMover(mViewID, mAnchor, false);
    // Set through the derived pointer, before the mover is stored as a plain CameraMover.
    mover->bRenderCarPOV = outside;
    mMover = mover;
}

const Attrib::StringKey& CDActionTrackCop::GetName() const { return kTrackCopName; }

void CDActionTrackCop::Update(float dt)
{
    // The order of the two tests matters: BeginUpdate may take or drop a car, so the lock is only
    // meaningful after it has run.
    if (!BeginUpdate() || !mTarget.IsLocked()) return;
    mAnchor->Update(dt, CentreOfGravityMatrix(true), *mTarget.mVelocity, *mTarget.mAcceleration, false);
}
