// The cinematic camera action: made by the director when a cut scene or a
// generic moment has a take, it keeps the anchor on the scene's car and runs
// the cinematic mover until the director moves on.
#include "camera/CDActionKiv.h"

#include <cstring>

#include "camera/CameraAnchorFeed.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSysHash.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

namespace {

const Attrib::StringKey kKivName("CDActionKiv");

// Built during static initialisation, which pairs the action's name with its factory function. The
// name matches the key that GetName returns.
CameraAI::Action::Prototype gCDActionKiv("CDActionKiv", &CDActionKiv::Construct);

// A null handle gives a null car without a lookup. Callers keep the handle and ask again on every
// use, and they must test the result, because a handle that is set may still find no car.
ISimable* FindSimable(HSIMABLE handle) { return handle != nullptr ? ISimable::FindInstance(handle) : nullptr; }

}  // namespace

CameraAI::Action* CDActionKiv::Construct(CameraAI::Director* director)
{
    if (director->GetCarHandle() == nullptr) return nullptr;
    // The track choice comes first in the test, so it is made even when replays are forced. The
    // tweak only lets the action be built after that choice has failed.
    if (!TheKIVManager.ChooseCameraPlaybackTrack() && !Tweak_ForceKIVReplay) return nullptr;
    return new (kMemCategory_Camera, "CDActionKiv", 0) CDActionKiv(director);
}

// The order of construction matters. AquireCar writes to the anchor, so the anchor has to exist
// before it, and the mover is handed the anchor, so it comes after the anchor has been placed on
// the car.
CDActionKiv::CDActionKiv(CameraAI::Director* director)
    : AttachableCameraAction(this), mActionQ(9, 0x444ba7cbu, "CDActionKiv", false), mViewID(director->GetViewID()),
      mAnchor(nullptr), mMover(nullptr), mVehicle(nullptr), mKIVCar(director->GetCarHandle()),
      mKIVCarAttach(nullptr), mDone(false)
{
    mKIVCarAttach = Dudaza::Handler::Create(this, &CDActionKiv::OnKIVCarAttach, EventSys::Hash32("CameraMessagePort"), 0);
    mAttachments = new (kMemCategory_Camera, "CDActionKiv::mAttachments", 0) Sim::Attachments(this);
    if (ISimable* car = FindSimable(mKIVCar)) Attach(car);
    // Remembers which action was running, so that GetNext can name it once this one is done. With
    // no running action mPrev stays a default key.
    if (CameraAI::Action* current = director->GetAction()) mPrev = current->GetName();
    mAnchor = new (kMemCategory_Camera, "CDActionKiv::mAnchor", 0) CameraAnchor();
    AquireCar();
    // CarMatrix reads through mTarget's matrix pointer, so it may only be called while the target
    // is locked. The first placement uses zero time, velocity and acceleration.
    if (mTarget.IsLocked()) {
        const bVector3 still(0.0f, 0.0f, 0.0f);
        mAnchor->Update(0.0f, CarMatrix(), still, still, false);
    }
    mMover = new (kMemCategory_Camera, "KIVCameraMover", 0)
        KIVCameraMover(mViewID, mAnchor, TheKIVManager.GetCameraTake(), TheKIVManager.Groups[eKIV_SHAKE_DATA]);
    KIV::SetupAnimElevation();
}

CDActionKiv::~CDActionKiv()
{
    TheKIVManager.ReleaseCameraTake();
    TheKIVManager.SetGenericCameraToPlay("", -1);
    Dudaza::Handler::Destroy(mKIVCarAttach);
    // Must run before the anchor is deleted, since ReleaseCar clears the anchor's world id, and
    // before mAttachments goes, since it still detaches the car.
    ReleaseCar(true);
    delete mMover;
    delete mAnchor;
    delete mAttachments;
}

const Attrib::StringKey& CDActionKiv::GetName() const { return kKivName; }

// Until mDone is set this is a default key; afterwards it names the action that ran before this
// one.
Attrib::StringKey CDActionKiv::GetNext() const { return mDone ? mPrev : Attrib::StringKey(); }

void CDActionKiv::Reset()
{
    if (mMover != nullptr) mMover->ResetState();
}

// The argument is an IAttachable, so the car and the vehicle are each asked for that same
// interface before the pointers are compared. Clearing mKIVCar makes the next Update take its
// no-car path.
void CDActionKiv::OnDetached(IAttachable* other)
{
    ISimable* car = FindSimable(mKIVCar);
    if (car != nullptr && UCOM::QueryInterface<IAttachable>(car) == other) mKIVCar = nullptr;
    // The link is already being undone here, so ReleaseCar is told not to call Detach again.
    if (mVehicle != nullptr && UCOM::QueryInterface<IAttachable>(mVehicle) == other) ReleaseCar(false);
}

void CDActionKiv::OnKIVCarAttach(const MKIVCarAttach& message) const
{
    // Handlers are bound const; the message retargets this action.
    CDActionKiv* self = const_cast<CDActionKiv*>(this);
    self->mKIVCar = message.fHandle;
    // The switch takes effect at once instead of waiting for the next Update. If the new handle
    // finds no car, AquireCar just lets go of the held one.
    self->AquireCar();
}

// Brings mVehicle, mTarget and the anchor in line with mKIVCar. It can be called repeatedly: while
// the held vehicle still belongs to the same car, nothing changes.
void CDActionKiv::AquireCar()
{
    ISimable* car = FindSimable(mKIVCar);
    if (mVehicle != nullptr) {
        const ISimable* held = mVehicle->GetSimable();
        // Cars are matched by world id. A held vehicle that has lost its simable also counts as a
        // change and is released.
        if (car == nullptr || held == nullptr || held->GetWorldID() != car->GetWorldID()) ReleaseCar(true);
    }
    // The car is followed through the world's record of its body: none outside a world.
    if (mVehicle != nullptr || car == nullptr || WorldConn::_Server == nullptr) return;
    mTarget.Set(car->GetWorldID());
    // Without a lock mVehicle stays null, so the next call tries again from the start.
    if (!mTarget.IsLocked()) return;
    mVehicle = UCOM::QueryInterface<IVehicle>(car);
    if (mVehicle == nullptr) return;
    Attach(mVehicle);
    mAnchor->mWorldID = car->GetWorldID();
    if (ITransmission* transmission = UCOM::QueryInterface<ITransmission>(car))
        mAnchor->mTopSpeed = transmission->GetMaxSpeedometer();
    if (ISuspension* suspension = UCOM::QueryInterface<ISuspension>(car))
        mAnchor->mNumWheels = static_cast<int>(suspension->GetNumWheels());
}

void CDActionKiv::ReleaseCar(bool detach)
{
    if (mVehicle != nullptr && detach) Detach(mVehicle);
    mVehicle = nullptr;
    mTarget.Set(0);
    if (mAnchor != nullptr) mAnchor->mWorldID = 0;
}

// Requires a locked target. The gravity centre is turned into render axes and run through the
// car's matrix with w = 1, so rotation and translation both apply. With no rotation, a car at (10,
// 0, 0) and a converted offset of (0, 0, 0.5) give (10, 0, 0.5). A car with no collision body
// keeps its own position.
bMatrix4 CDActionKiv::CarMatrix() const
{
    bMatrix4 m = *mTarget.mMatrix;
    ISimable* car = FindSimable(mKIVCar);
    const ICollisionBody* body = car != nullptr ? UCOM::QueryInterface<ICollisionBody>(car) : nullptr;
    if (body != nullptr) {
        const UMath::Vector3& cog = body->GetCenterOfGravity();
        bVector3 local;
        bConvertFromVesk(local, bVector3(cog.x, cog.y, cog.z));
        const bVector4 in(local.x, local.y, local.z, 1.0f);
        bMulMatrix(&m.v3, &m, &in);
    }
    return m;
}

void CDActionKiv::FeedAnchor()
{
    ISimable* car = FindSimable(mKIVCar);
    IVehicle* vehicle = mVehicle;
    IEngine* engine = car != nullptr ? UCOM::QueryInterface<IEngine>(car) : nullptr;
    ISuspension* suspension = car != nullptr ? UCOM::QueryInterface<ISuspension>(car) : nullptr;
    FeedAnchorEngineAndSlides(*mAnchor, vehicle, engine, suspension);
}

void CDActionKiv::Update(float dt)
{
    // The queue is emptied even when there is no car to follow. A debug press ends the action only
    // while authoring is on, and it switches authoring off, so a second press in the same batch
    // does nothing.
    while (!mActionQ.IsEmpty()) {
        const ActionData* input = mActionQ.GetAction();
        if (input->id == CAMERAACTION_DEBUG && Tweak_EnableKIVAuthoring) {
            Tweak_EnableKIVAuthoring = false;
            mDone = true;
        }
        mActionQ.PopAction();
    }
    if (mKIVCar == nullptr) {
        ReleaseCar(true);
        return;
    }
    AquireCar();
    // AquireCar can leave the target unlocked, and CarMatrix and the velocity reads below would
    // then follow pointers that are not valid for use.
    if (!mTarget.IsLocked() || FindSimable(mKIVCar) == nullptr) return;
    FeedAnchor();
    // The drawn car is the simulated one until car rendering interpolates, so
    // locking to the render car reads the same matrix.
    mAnchor->Update(dt, CarMatrix(), *mTarget.mVelocity, *mTarget.mAcceleration, false);
    // Reached only on updates that had a car and a locked target, because the returns above skip
    // it.
    if (Tweak_ForceKIVReplay) TheKIVManager.ChooseReplayCamera();
}
