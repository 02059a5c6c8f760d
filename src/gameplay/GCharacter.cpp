// A gameplay character's car: spawning, placing, driving and giving it back.
#include "gameplay/GCharacter.h"

#include "ai/AITarget.h"
#include "attrib/AttribHash.h"
#include "core/Korb.hpp"
#include "core/com/UCOMFactory.h"
#include "core/hash/UCrc32.h"
#include "core/memory/MemoryOperators.h"
#include "core/umath/VU0.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "gameplay/GManager.h"
#include "main/Startup.h"
#include "physics/PVehicle.h"
#include "sim/SimAttachments.h"
#include "sim/SimTypes.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ITrafficAI.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/WCollisionMgr.h"
#include "world/WRoadNav.h"

// Takes a car through a small state machine: obtained, waiting for load, placed on the ground,
// driving and finally given back. Spawn stores the request and calls AttemptSpawn, which moves
// mState on as far as it can and can be called again to resume from there. After its null start
// mVehicle changes only in OnAttached and OnDetached, so a car that goes away by itself leads to
// the same clean-up as Unspawn. The two bits of mFlags record what must be undone: a stock car to
// return and a manager entry to remove.
GCharacter::GCharacter(unsigned int key)
    : GRuntimeInstance(key, kType), UCOM::Object(1), IAttachable(this), mSpawnPos{0.0f, 0.0f, 0.0f},
      mState(kCharState_Unspawned), mFlags(0), mCreateAttemptsMade(0), mSpawnDir{0.0f, 0.0f, 0.0f},
      mSpawnSpeed(0.0f), mScripted(false), mTargetPos{0.0f, 0.0f, 0.0f}, mVehicle(nullptr),
      mTargetDir{0.0f, 0.0f, 0.0f},
      mAttachments(new (kMemCategory_Gameplay, "Sim::Attachments", 0) Sim::Attachments(this))
{
}

GCharacter::~GCharacter()
{
    // Detaching the car (and every other partner) runs OnDetached while the
    // character is still whole.
    Sim::Attachments* attachments = mAttachments;
    attachments->DetachAll();
    // Cleared before the delete, so that a call to Attach, Detach or IsAttached made meanwhile
    // returns false instead of reaching the dying object.
    mAttachments = nullptr;
    delete attachments;
    // With a car, OnDetached has already run Unspawn and cleared this flag; it is still set for a
    // character that was listed but had no car.
    if (IsFlagSet(kCharFlag_AttachedToManager) && GManagerBase::mObj != nullptr) GManager::Get().DetachCharacter(this);
}

const char* GCharacter::GetNameString() const
{
    const char* name = StringKeyText(RacerName());
    return name[0] != '\0' ? name : nullptr;
}

void GCharacter::Spawn(const UMath::Vector3& pos, const UMath::Vector3& dir, GMarker* targetPoint, float initialSpeed,
                       bool isScripted)
{
    // A character can be spawned again: the old car and the manager entry go first, which the
    // three checks below rely on.
    Unspawn();
    bAssertMsg(mState == kCharState_Unspawned, "this->mState == kCharState_Unspawned");
    bAssertMsg(IsFlagClear(kCharFlag_UsingStockCar), "this->IsFlagClear( kCharFlag_UsingStockCar )");
    bAssertMsg(IsFlagClear(kCharFlag_AttachedToManager), "this->IsFlagClear( kCharFlag_AttachedToManager )");
    mSpawnPos = pos;
    mSpawnDir = dir;
    // Kept in m/s: 100 mph becomes 44.703.
    mSpawnSpeed = initialSpeed * kMphToMetresPerSecond;
    mTargetPos = pos;
    mTargetDir = dir;
    if (targetPoint != nullptr) {
        targetPoint->GetPosition(mTargetPos);
        targetPoint->GetDirection(mTargetDir);
    }
    mScripted = isScripted;
    mCreateAttemptsMade = 0;
    AttemptSpawn();
    GManager::Get().AttachCharacter(this);
    SetFlag(kCharFlag_AttachedToManager);
}

// Tries the manager's stock of this car type, then a new PVehicle, then an emergency stock car,
// which is requested without a type. The stock flag is set with each borrowed car, because it
// later decides between returning and killing it.
ISimable* GCharacter::ObtainCar(int driverClass)
{
    const char* carType = StringKeyText(CarType());
    const bool police = bStrCmp(carType, kPoliceCarType) == 0;
    // A straight-into-race start may leave out cops or traffic.
    if (SkipFE != 0) {
        const bool make = police ? SkipFEDisableCops : SkipFEOverrideTrafficDensity && SkipFETrafficDensity == 0.0f;
        if (!make) return nullptr;
    }
    GManager& manager = GManager::Get();
    if (ISimable* stock = manager.GetStockCar(carType)) {
        SetFlag(kCharFlag_UsingStockCar);
        return stock;
    }
    const VehicleParams params(&manager, static_cast<DriverClass>(driverClass), Attrib::StringToKey(carType), mSpawnDir,
                               mSpawnPos, 0, nullptr, nullptr);
    if (ISimable* created =
            UCOM::Factory<Sim::Param, ISimable, UCrc32>::CreateInstance(UCrc32("PVehicle"), Sim::Param::Of(params)))
        return created;
    if (ISimable* emergency = manager.GetRandomEmergencyStockCar()) {
        SetFlag(kCharFlag_UsingStockCar);
        return emergency;
    }
    return nullptr;
}

// Returns false before touching the car when no ground height is found, so AttemptSpawn stays in
// the placing state and can try again. The height itself is not used, only the fact that one was
// found.
bool GCharacter::PlaceCar()
{
    WCollisionMgr collisions(0, 3);
    float height = 0.0f;
    if (!collisions.GetWorldHeightAtPointRigorous(mSpawnPos, height, nullptr)) return false;
    IVehicleAI* ai = mVehicle->GetAIVehiclePtr();
    if (ai != nullptr) {
        if (AITarget* target = ai->GetTarget()) target->Aquire(mTargetPos, mTargetDir);
        if (WRoadNav* nav = ai->GetDriveToNav()) {
            nav->DetermineVehicleHalfWidth();
            nav->ResetCookieTrail();
        }
    }
    mVehicle->Activate();
    mVehicle->SetVehicleOnGround(mSpawnPos, mSpawnDir);
    ISimable* simable = mVehicle->GetSimable();
    if (mSpawnSpeed > 0.0f) {
        mVehicle->SetSpeed(mSpawnSpeed);
        const float mph = mSpawnSpeed * kMetresPerSecondToMph;
        MSetTrafficSpeed speed(mph, mph, 1);
        speed.mID = simable != nullptr ? simable->GetWorldID() : 0;
        speed.Enqueue(EventSys::Hash32("AIAction"), 0);
    }
    const Attrib::StringKey& goal = ScriptedGoal();
    // A scripted car needs both a goal and an AI to start driving; if either is missing it is
    // placed but gets no order here, since the traffic branch is for unscripted cars.
    if (mScripted && goal.IsNotEmpty() && ai != nullptr) {
        ai->SetGoal(UCrc32(stringhash32(goal.GetString())));
        ai->DoDriving(7);
    } else if (!mScripted) {
        if (ITrafficAI* traffic = UCOM::QueryInterface<ITrafficAI>(simable)) traffic->StartDriving(mSpawnSpeed, kTrafficLookAhead);
    }
    return true;
}

// The tests follow each other without else, so one call can go from unspawned to spawned if the
// car is already loaded and has ground below it. A step that fails leaves mState where the next
// call resumes.
bool GCharacter::AttemptSpawn()
{
    bAssertMsg(!IsSpawned(), "!this->IsSpawned()");
    if (mState == kCharState_Unspawned) {
        const bool police = bStrCmp(StringKeyText(CarType()), kPoliceCarType) == 0;
        // Scripted comes first: a scripted police car is DRIVER_SCRIPTEDCAR, an unscripted one
        // DRIVER_NONE, and other cars are traffic.
        const DriverClass driverClass = mScripted ? DRIVER_SCRIPTEDCAR : police ? DRIVER_NONE : DRIVER_TRAFFIC;
        ISimable* car = ObtainCar(driverClass);
        if (car != nullptr) {
            Attach(car);
            if (mVehicle != nullptr) {
                mVehicle->SetDriverClass(driverClass);
                mState = kCharState_WaitingForLoad;
            }
        }
    }
    if (mState == kCharState_WaitingForLoad && (!mVehicle->IsLoading() || PlaceWhileLoading()))
        mState = kCharState_Placing;
    if (mState == kCharState_Placing && PlaceCar()) mState = kCharState_Spawned;
    return mState == kCharState_Spawned;
}

void GCharacter::Unspawn()
{
    // The flag is cleared before the car is released, because releasing it calls Unspawn again
    // through OnDetached and the manager must not be asked twice.
    if (IsFlagSet(kCharFlag_AttachedToManager)) {
        GManager::Get().DetachCharacter(this);
        ClearFlag(kCharFlag_AttachedToManager);
    }
    ReleaseVehicle();
    mState = kCharState_Unspawned;
}

void GCharacter::UnspawnWhenOffscreen()
{
    switch (mState) {
    case kCharState_Unspawned: return;
    case kCharState_WaitingForLoad:
    case kCharState_Placing: Unspawn(); return;
    case kCharState_Spawned:
    case kCharState_UnspawnOffscreen:
        // An off-screen time above zero means the car is out of sight now. Otherwise the state
        // only marks it: IsSpawned stays true, and a later call tests again.
        if (mVehicle != nullptr && mVehicle->GetOffscreenTime() > 0.0f)
            Unspawn();
        else
            mState = kCharState_UnspawnOffscreen;
        return;
    default: bAssertMsg(false, "GCharacter in an invalid state"); return;
    }
}

void GCharacter::ReleaseVehicle()
{
    if (mVehicle == nullptr) return;
    // A car of our own is killed once it has left us; a stock car goes back.
    ISimable* own = IsFlagClear(kCharFlag_UsingStockCar) ? mVehicle->GetSimable() : nullptr;
    // The owner test comes before this call, since OnDetached clears both the stock flag and
    // mVehicle.
    Detach(mVehicle);
    if (own != nullptr) own->Kill();
    bAssertMsg(mVehicle == nullptr, "this->mVehicle == NULL");
}

// True for a non-persistent car that has been off screen for at least 0.5 s and lies 100 m or more
// behind every human racer with a rigid body. With no such racer nothing objects and the answer is
// true.
bool GCharacter::IsNoLongerUseful() const
{
    if (!IsSpawned() || mVehicle == nullptr) return false;
    if (PersistentCar()) return false;
    if (mVehicle->GetOffscreenTime() < kUselessOffscreenTime) return false;
    const UMath::Vector3& position = mVehicle->GetPosition();
    for (IVehicle* racer : IVehicle::GetList(VEHICLE_RACERS)) {
        if (racer->GetDriverClass() != DRIVER_HUMAN) continue;
        const IRigidBody* body = UCOM::QueryInterface<IRigidBody>(racer->GetSimable());
        if (body == nullptr) continue;
        UMath::Vector3 d;
        VU0_v3sub(position, body->GetPosition(), d);
        const float distance = bSqrt(VU0_v3lengthsquare(d));
        if (distance < kUsefulDistance) return false;
        UMath::Vector3 forward;
        body->GetForwardVector(forward);
        // For a unit forward vector this is the cosine of the angle to the car: 150 m straight
        // ahead gives 1 and keeps it, straight behind gives -1. The distance test above rules out
        // a division by zero.
        if (VU0_v3dotprod(d, forward) / distance >= 0.0f) return false;
    }
    return true;
}

bool GCharacter::Attach(UCOM::IUnknown* object) { return mAttachments != nullptr && mAttachments->Attach(object); }

bool GCharacter::Detach(UCOM::IUnknown* object) { return mAttachments != nullptr && mAttachments->Detach(object); }

bool GCharacter::IsAttached(const UCOM::IUnknown* object) const
{
    return mAttachments != nullptr && mAttachments->IsAttached(object);
}

const Sim::Attachments* GCharacter::GetAttachments() const { return mAttachments; }

void GCharacter::OnAttached(IAttachable* other)
{
    if (IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other)) mVehicle = vehicle;
}

void GCharacter::OnDetached(IAttachable* other)
{
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(other);
    if (vehicle == nullptr) return;
    bAssertMsg(mVehicle == vehicle, "this->mVehicle == ivehicle");
    if (IVehicleAI* ai = vehicle->GetAIVehiclePtr())
        if (WRoadNav* nav = ai->GetDriveToNav()) nav->CancelPathFinding();
    if (IsFlagSet(kCharFlag_UsingStockCar)) {
        vehicle->Deactivate();
        if (GManagerBase::mObj != nullptr) GManager::Get().ReleaseStockCar(vehicle->GetSimable());
        ClearFlag(kCharFlag_UsingStockCar);
    }
    // Cleared before Unspawn, whose ReleaseVehicle then returns at once; otherwise the two would
    // try to detach the same car again.
    mVehicle = nullptr;
    // The car went away: the character has nothing left to drive.
    Unspawn();
}
