// The photo action: made by the director on a debug request, it keeps the
// anchor on the player's car and lets the photo camera frame it.
#include "camera/CDActionShowcase.h"

#include "camera/CarCentreOfGravity.h"
#include "camera/ShowcaseCameraMover.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"

namespace {

const Attrib::StringKey kShowcaseName("CDActionShowcase");

CameraAI::Action::Prototype gCDActionShowcase("CDActionShowcase", &CDActionShowcase::Construct);

}  // namespace

// The constructor attaches to the player straight away, so a missing player has to be turned down
// here.
CameraAI::Action* CDActionShowcase::Construct(CameraAI::Director* director)
{
    IPlayer* player = CameraAI::FindPlayer(director->GetViewID());
    if (player == nullptr || player->GetSettings() == nullptr) return nullptr;
    const ISimable* car = player->GetSimable();
    if (car == nullptr || car->GetWorldID() == 0) return nullptr;
    return new (kMemCategory_Camera, "CDActionShowcase", 0) CDActionShowcase(director, player);
}

// The anchor is created before AquireCar, which writes the car's world id into it, and the mover
// last, because it takes the anchor as an argument. The side to frame from is read once, here.
CDActionShowcase::CDActionShowcase(CameraAI::Director* director, IPlayer* player)
    : AttachableCameraAction(this), mMover(nullptr), mAnchor(nullptr), mPlayer(player),
      mPlayerLink(player != nullptr ? UCOM::QueryInterface<IAttachable>(player) : nullptr), mVehicle(nullptr),
      mViewID(director->GetViewID())
{
    mAttachments = new (kMemCategory_Camera, "Sim::Attachments", 0) Sim::Attachments(this);
    Attach(player);
    mAnchor = new (kMemCategory_Camera, "CameraAnchor", 0) CameraAnchor();
    AquireCar();
    // Places the anchor before the mover sees it, with a time step of zero. The matrix pointer may
    // only be read while the target is locked.
    if (mTarget.IsLocked()) mAnchor->Update(0.0f, CarMatrix(false), *mTarget.mVelocity, *mTarget.mAcceleration, false);
    mMover = new (kMemCategory_Camera, "ShowcaseCameraMover", 0) ShowcaseCameraMover(mViewID, mAnchor, IsRightSide());
    mMover->ResetState();
}

CDActionShowcase::~CDActionShowcase()
{
    if (mPlayer != nullptr) Detach(mPlayer);
    // Releasing the car clears the anchor's world id and may detach, so it has to come before the
    // anchor and mAttachments are deleted.
    ReleaseCar();
    delete mMover;
    delete mAnchor;
    delete mAttachments;
    mAttachments = nullptr;
    mTarget.Set(0);
}

const Attrib::StringKey& CDActionShowcase::GetName() const { return kShowcaseName; }

CameraMover* CDActionShowcase::GetMover() { return mMover; }

// Losing the player only clears the two player pointers. The car stays attached until the next
// Update finds no player and releases it.
void CDActionShowcase::OnDetached(IAttachable* other)
{
    if (mPlayer != nullptr && mPlayerLink == other) {
        mPlayer = nullptr;
        mPlayerLink = nullptr;
    }
    if (mVehicle != nullptr && UCOM::QueryInterface<IAttachable>(mVehicle) == other) OnCarDetached();
}

// Clears the target, the anchor's world id and the vehicle together, so that none of them refers
// to a car the others have dropped. Callers check that a vehicle is held first, as the assertion
// demands.
void CDActionShowcase::OnCarDetached()
{
    bAssertMsg(mVehicle != nullptr, "mVehicle!=NULL");
    mTarget.Set(0);
    mAnchor->mWorldID = 0;
    mVehicle = nullptr;
}

void CDActionShowcase::ReleaseCar()
{
    if (mVehicle == nullptr) return;
    Detach(mVehicle);
    // Detach may come back through OnDetached and have cleared mVehicle already. Without this
    // second test OnCarDetached would then run twice and trip its assertion.
    if (mVehicle != nullptr) OnCarDetached();
}

void CDActionShowcase::AquireCar()
{
    if (mPlayer == nullptr) return;
    ISimable* car = mPlayer->GetSimable();
    if (UCOM::QueryInterface<IVehicle>(car) != mVehicle) ReleaseCar();
    if (mVehicle != nullptr || car == nullptr) return;
    mTarget.Set(car->GetWorldID());
    // A failed lock leaves mVehicle null, so the next Update tries the car again.
    if (!mTarget.IsLocked()) return;
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(car);
    if (vehicle == nullptr) return;
    mVehicle = vehicle;
    Attach(vehicle);
    mAnchor->mWorldID = mTarget.mWorldID;
}

// Only valid while mTarget is locked, since its matrix pointer is followed without a test. Both
// callers check that first.
bMatrix4 CDActionShowcase::CarMatrix(bool centreLine) const
{
    return CarCentreOfGravityMatrix(*mTarget.mMatrix, mVehicle, centreLine);
}

void CDActionShowcase::Update(float dt)
{
    if (mPlayer == nullptr) {
        ReleaseCar();
        return;
    }
    // The player may have changed cars since the last frame, so the car is settled before the lock
    // is tested and the placement read.
    AquireCar();
    if (mTarget.IsLocked())
        mAnchor->Update(dt, CarMatrix(true), *mTarget.mVelocity, *mTarget.mAcceleration, false);
}
