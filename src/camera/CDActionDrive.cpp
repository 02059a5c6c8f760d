// The drive action's life: made by the director for a player view with a car,
// it follows the player's car (or the car the race points the view at),
// keeps the anchor on it, and owns the chase camera.
#include "camera/CDActionDrive.h"

#include <cctype>
#include <cstring>

#include "camera/DebugCameraMovers.h"
#include "camera/DrivingCameraMover.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "database/PlayerSettings.h"
#include "events/EventSysHash.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicle.h"

// Follows one car for a view and keeps the chase camera supplied with it. Construct checks the
// player and car, then the constructor builds the anchor, takes a car through AquireCar and
// TakeCar, and makes the mover on that anchor. AquireCar decides whom to follow, while TakeCar
// lets the old car go before it binds the new one to the target, the collision listener and the
// anchor. Losing a car ends in OnCarDetached, which must run while the anchor still exists. The
// static cinematic and chronovel values are shared by all instances.
float CDActionDrive::kCinematicMomementSeconds = 2.0f;
bool CDActionDrive::gCinematicMomementCamera = false;
bool CDActionDrive::gChronovelCamera = false;
bool SmartLookAheadCamera = false;

namespace {

// Same text as the prototype's name below; GetName reports this key, so change both together.
const Attrib::StringKey kName("CDActionDrive");

CameraAI::Action::Prototype gCDActionDrive("CDActionDrive", &CDActionDrive::Construct);

// False when no race status or race parameters exist, so callers need no null checks of their own.
bool IsEliminationRace()
{
    const GRaceStatus* race = GRaceStatus::fObj;
    return race != nullptr && race->mRaceParms != nullptr &&
           race->mRaceParms->GetRaceType() == kRaceType_EliminationRace;
}

// A class matching none of the three names falls back to kCarClass_Default.
AnchorCarClass CarClassOf(const IVehicle& vehicle)
{
    const UCrc32& cls = vehicle.GetVehicleClass();
    if (cls == UCrc32("EXOTIC")) return kCarClass_Exotic;
    if (cls == UCrc32("MUSCLE")) return kCarClass_Muscle;
    if (cls == UCrc32("TUNER")) return kCarClass_Tuner;
    return kCarClass_Default;
}

}  // namespace

// Returns null unless player, settings and a car with a nonzero world id are all there. The
// constructor reads the player's settings unchecked and relies on this.
CameraAI::Action* CDActionDrive::Construct(CameraAI::Director* director)
{
    IPlayer* player = CameraAI::FindPlayer(director->GetViewID());
    if (player == nullptr || player->GetSettings() == nullptr) return nullptr;
    const ISimable* car = player->GetSimable();
    if (car == nullptr || car->GetWorldID() == 0) return nullptr;
    return new (kMemCategory_Camera, "CDActionDrive", 0) CDActionDrive(director, player);
}

CDActionDrive::CDActionDrive(CameraAI::Director* director, IPlayer* player)
    : AttachableCameraAction(this), mDirector(director), mMover(nullptr), mAnchor(nullptr), mPlayer(player),
      mPlayerLink(player != nullptr ? UCOM::QueryInterface<IAttachable>(player) : nullptr),
      mVehicle(nullptr), mChronovelScale(0.0f), mViewID(director->GetViewID()),
      mWorldCollisionTime(0.0f), mGroundCollisionTime(0.0f), mObjectCollisionTime(0.0f), mPulseTimer(0.0f),
      mCinematicMomementTimer(0.0f), mCinematicMomementTimerInc(false), mGear(0),
      mTimeDetached(TimeManager::WorldTimer), mActualZoom(0.0f), mMinTimeBeforeNextCarShake(0.0f),
      mMinTimeBeforeNextWallShake(0.0f), mTimeUpdatingEyeLook(0.0f), mMsgJumpCut(nullptr), mCarChanged(false)
{
    gCinematicMomementCamera = false;
    gChronovelCamera = false;
    // The timer starts at its full 1.0 with the rising flag off, so the moment begins at its peak
    // and fades over the two seconds set here.
    if (director->IsCinematicMomement()) {
        gCinematicMomementCamera = true;
        mCinematicMomementTimer = 1.0f;
        kCinematicMomementSeconds = 2.0f;
        mPulseTimer = 0.3f;
    }
    mAttachments = new (kMemCategory_Camera, "Sim::Attachments", 0) Sim::Attachments(this);
    mMsgJumpCut =
        Dudaza::Handler::Create(this, &CDActionDrive::MessageJumpCut, EventSys::Hash32("CameraMessagePort"), 0);
    Attach(player);

    // The request for a smooth transition is read once and cleared, so it applies to this camera
    // and not to the next one built.
    const bool smooth = CameraAI::TheSmoothTransition;
    CameraAI::TheSmoothTransition = false;
    // The anchor has to exist before AquireCar, because TakeCar writes the car's id, size and
    // class into it.
    mAnchor = new (kMemCategory_Camera, "CameraAnchor", 0) CameraAnchor();
    AquireCar();
    // CarMatrix and the arguments dereference the target's pointers, so this waits for a locked
    // target. It places the anchor on the car before the mover is built on it.
    if (mTarget.IsLocked()) mAnchor->Update(0.0f, CarMatrix(), *mTarget.mVelocity, *mTarget.mAcceleration, false);
    // Built after AquireCar because the tuning key comes from mVehicle; without a car the key is
    // 0.
    DrivingCameraMover* mover = new (kMemCategory_Camera, "DrivingCameraMover", 0)
        DrivingCameraMover(mViewID, mAnchor, CarCameraKey(), player->GetSettings()->CurCam, smooth);
    // With the timer at 1.0 the first zoom is 1.0 - 0.4 = 0.6.
    if (mCinematicMomementTimer > 0.0f) mover->mZoom = 1.0f - 0.4f * mCinematicMomementTimer;
    mMover = mover;
}

CDActionDrive::~CDActionDrive()
{
    Dudaza::Handler::Destroy(mMsgJumpCut);
    if (mPlayer != nullptr) Detach(mPlayer);
    // OnCarDetached writes to the anchor, so the car must be let go before the anchor is deleted.
    if (mVehicle != nullptr) OnCarDetached();
    delete mMover;
    delete mAnchor;
    delete mAttachments;
    mAttachments = nullptr;
    Sim::Collision::RemoveListener(this);
}

const Attrib::StringKey& CDActionDrive::GetName() const { return kName; }

void CDActionDrive::SetSpecial(float seconds)
{
    // The length is a divisor in Update, so zero and negative values are refused.
    if (seconds <= 0.0f) return;
    kCinematicMomementSeconds = seconds;
    // Only starts the rise; Update moves the timer. With 2 seconds, a rise from zero takes half a
    // second and the fade two.
    mCinematicMomementTimerInc = true;
}

// Both outputs stay untouched when it returns false. On success the basis has its last row
// replaced by the body's position, and everything stays in simulation axes.
bool CDActionDrive::GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity)
{
    if (mVehicle == nullptr) return false;
    const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(mVehicle);
    if (body == nullptr) return false;
    body->GetMatrix4(basis);
    const UMath::Vector3& p = body->GetPosition();
    basis.v3 = UMath::Vector4{p.x, p.y, p.z, 1.0f};
    velocity = body->GetLinearVelocity();
    return true;
}

void CDActionDrive::MessageJumpCut(const MJumpCut& message) const
{
    // The message is meant for one followed car, so a different world id is ignored.
    if (mAnchor == nullptr || message.fAnchorWorldID != mAnchor->mWorldID) return;
    // The type test is what makes the cast valid; other movers have no snap to request.
    if (mMover != nullptr && mMover->GetType() == CM_DRIVE_CUBIC) static_cast<DrivingCameraMover*>(mMover)->SetSnapNext();
}

// Clears timers, zoom and shake cool-downs but keeps the car, the gear and the mover, then puts
// the anchor straight back on the target.
void CDActionDrive::Reset()
{
    mChronovelScale = 0.0f;
    mWorldCollisionTime = 0.0f;
    mGroundCollisionTime = 0.0f;
    mObjectCollisionTime = 0.0f;
    mPulseTimer = 0.0f;
    mCinematicMomementTimer = 0.0f;
    mCinematicMomementTimerInc = false;
    mActualZoom = 0.0f;
    mTimeUpdatingEyeLook = 0.0f;
    mMinTimeBeforeNextCarShake = 0.0f;
    mMinTimeBeforeNextWallShake = 0.0f;
    FetchTargetOrientPos();
}

void CDActionDrive::FetchTargetOrientPos()
{
    if (mVehicle != nullptr && mTarget.IsLocked()) mAnchor->SetOrientPos(*mTarget.mMatrix);
}

void CDActionDrive::OnDetached(IAttachable* other)
{
    // Clearing the player here makes the next Update release the car and stop.
    if (mPlayer != nullptr && mPlayerLink == other) {
        mPlayer = nullptr;
        mPlayerLink = nullptr;
    }
    if (mVehicle != nullptr && UCOM::QueryInterface<IAttachable>(mVehicle) == other) OnCarDetached();
}

// Callers test mVehicle first, since this expects a car. mVehicle is cleared last because the
// listener removal and the debug camera comparison still need it.
void CDActionDrive::OnCarDetached()
{
    bAssertMsg(mVehicle != nullptr, "mVehicle!=NULL");
    if (mVehicle == nullptr) return;
    Sim::Collision::RemoveListener(this, mVehicle);
    mTarget.Set(0);
    mAnchor->mWorldID = 0;
    // The debug camera must not keep looking at a car that is gone.
    if (DebugCarCameraMover::mVehicle == mVehicle) DebugCarCameraMover::mVehicle = nullptr;
    mVehicle = nullptr;
}

unsigned long CarCameraKeyOf(const IVehicle* vehicle)
{
    if (vehicle == nullptr) return 0;
    const char* model = vehicle->GetVehicleAttributes().MODEL().GetString();
    if (model == nullptr) return 0;
    char name[64];
    std::size_t n = 0;
    // At most 63 characters go into the key, leaving room for the terminator. The cast to unsigned
    // char matters because tolower is undefined for negative values other than EOF.
    for (; model[n] != '\0' && n < sizeof(name) - 1; ++n)
        name[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(model[n])));
    name[n] = '\0';
    return Attrib::StringHash32(name);
}

unsigned long CDActionDrive::CarCameraKey() const { return CarCameraKeyOf(mVehicle); }

// Works out the car to follow and calls TakeCar only on a change. A null choice keeps the current
// car, for example when the chosen racer or cop number does not exist.
void CDActionDrive::AquireCar()
{
    if (mPlayer == nullptr) return;
    GManager& manager = GManager::Get();
    const int slot = mViewID - EVIEW_PLAYER1;
    IVehicle* next = nullptr;
    // Views outside the four player slots have no entry in the table and fall back to the player's
    // own car.
    const eTARGET_VEHICLE target = slot >= 0 && slot < 4 ? manager.mTargetVehicle[slot] : eTARGET_VEHICLE_NUM;
    if (target == eTARGET_VEHICLE_NUM) {
        IVehicle* own = UCOM::QueryInterface<IVehicle>(mPlayer->GetSimable());
        // In an elimination race the own car is not chosen here, otherwise it would take the view
        // back from the car handed over below.
        if (own != mVehicle && !IsEliminationRace()) next = own;
    } else if (target <= eTARGET_VEHICLE_RACER7) {
        GRaceStatus* race = GRaceStatus::fObj;
        // The racer enum value itself serves as the index into the race's racer table.
        if (race != nullptr && target < race->mRacerCount)
            next = UCOM::QueryInterface<IVehicle>(race->mRacerInfo[target].mIsimable);
        if (next != nullptr) PrintTargetDebug(*next, target, false);
    } else {
        const IVehicle::List& cops = IVehicle::GetList(VEHICLE_AICOPS);
        const unsigned int index = static_cast<unsigned int>(target - eTARGET_VEHICLE_COP0);
        if (index < cops.size()) next = cops[index];
        if (next != nullptr) PrintTargetDebug(*next, static_cast<int>(index), true);
    }
    // An elimination race hands the view the car it is to watch.
    if (IsEliminationRace() && slot >= 0 && slot < 4 && manager.mTargetVehicleCar[slot] != nullptr &&
        manager.mTargetVehicleCar[slot] != mVehicle) {
        // This overrides the choice made above. Clearing the slot uses the hand-over up once, and
        // mCarChanged tells Update to load the new car's tuning into the mover.
        next = manager.mTargetVehicleCar[slot];
        manager.mTargetVehicleCar[slot] = nullptr;
        mCarChanged = true;
    }
    if (next == nullptr || next == mVehicle) return;
    TakeCar(next);
}

void CDActionDrive::TakeCar(IVehicle* vehicle)
{
    if (mVehicle != nullptr) {
        Detach(mVehicle);
        // OnDetached may already have cleared mVehicle during Detach, hence the second test.
        if (mVehicle != nullptr) OnCarDetached();
    }
    ISimable* car = vehicle->GetSimable();
    mTarget.Set(car != nullptr ? car->GetWorldID() : 0);
    // mVehicle is set only after the target locks. On failure the action is left without a car,
    // and a later AquireCar can try again.
    if (!mTarget.IsLocked()) return;
    mVehicle = vehicle;
    Attach(vehicle);
    Sim::Collision::AddListener(this, vehicle, "CDActionDrive");
    // MessageJumpCut matches against this id.
    mAnchor->mWorldID = mTarget.mWorldID;
    if (const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(vehicle)) {
        const UMath::Vector3 d = body->GetDimension();
        mAnchor->mDimension = bVector3(d.x, d.y, d.z);
    }
    if (const ITransmission* transmission = UCOM::QueryInterface<ITransmission>(vehicle)) {
        mAnchor->mTopSpeed = transmission->GetMaxSpeedometer();
        // Taking the current gear now keeps the first FeedAnchor from reporting a gear change that
        // is only a change of car.
        mGear = transmission->GetGear();
    }
    if (const ISuspension* suspension = UCOM::QueryInterface<ISuspension>(vehicle))
        mAnchor->mNumWheels = static_cast<int>(suspension->GetNumWheels());
    DebugCarCameraMover::mVehicle = vehicle;
    mAnchor->mCarClass = CarClassOf(*vehicle);
}

// Needs a locked target, since the matrix is dereferenced at once. Without a rigid body the
// target's matrix is returned unchanged.
bMatrix4 CDActionDrive::CarMatrix() const
{
    bMatrix4 m = *mTarget.mMatrix;
    const IRigidBody* body = mVehicle != nullptr ? UCOM::QueryInterface<IRigidBody>(mVehicle) : nullptr;
    if (body != nullptr) {
        UMath::Vector3 up;
        body->GetUpVector(up);
        const UMath::Vector3& p = body->GetPosition();
        // Half the height, taken against the car's own up axis so that it holds on slopes. A car
        // 1.4 high moves by -0.7: upright with its centre at 10, the point lies at 9.3.
        const float drop = -0.5f * body->GetDimension().y;
        bVector3 bottom;
        bConvertFromVesk(bottom, bVector3(p.x + up.x * drop, p.y + up.y * drop, p.z + up.z * drop));
        m.v3 = bVector4(bottom.x, bottom.y, bottom.z, 1.0f);
    }
    return m;
}
