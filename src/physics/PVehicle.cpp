// The vehicle: the factory, construction and destruction, the vehicle
// lists, the light task, targeting messages, explosions and the context of
// its event sequences.
#include "physics/PVehicle.h"

#include <algorithm>

#include "ai/AITarget.h"
#include "attrib/AttribSupport.h"
#include "camera/CameraAI.h"
#include "cars/PresetCar.h"
#include "cars/VehicleCustomizations.h"
#include "core/DataError.h"
#include "core/com/UCOMFactory.h"
#include "core/hash/bStringHash.h"
#include "core/memory/MemoryOperators.h"
#include "events/EventSequencerEngine.h"
#include "events/messages/Messages.h"
#include "physics/BoundsPack.h"
#include "physics/Explosion.h"
#include "physics/PhysicsUpgrades.h"
#include "physics/VehicleClass.h"
#include "sim/Sim.h"
#include "sim/SimCollisionUtil.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IExplosion.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"

namespace {

// Builds vehicles from a spawn request and looks after them until they are destroyed. Construct
// prepares the tuning, finds bounds and resources and makes room for them before it creates the
// object; the constructor then joins the lists, loads the behaviors and starts the light task, the
// event sequencer and the message handlers. The driver class and the active state decide which
// lists a vehicle is in, so UpdateListing has to run again when the class changes. The destructor
// undoes the registrations the constructor made. Later methods mostly read interfaces of the
// loaded behaviors, which may be null.
UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype gPVehiclePrototype(UCrc32("PVehicle"), PVehicle::Construct);

// Both targeting handlers listen on this port.
const EventSys::Hash32 kGameplayPort("Gameplay");

// Stimuli an explosion gives the car's event sequences: "EXPLOSION" and "EXPLOSION_DAMAGE".
constexpr unsigned int kExplosionStimulus = 0xab556d39u;
constexpr unsigned int kExplosionDamageStimulus = 0xffcd8a63u;

// The light task runs at every step for a human, at a quarter for traffic
// and at half for everyone else.
float LightTaskRate(DriverClass driver)
{
    if (driver == DRIVER_HUMAN) return 1.0f;
    if (driver == DRIVER_TRAFFIC) return 0.25f;
    return 0.5f;
}

// Strips NOS, or installs as much of the NOS part as the car takes (up to
// level 3). False when the NOS part could not be installed.
bool ApplyNOSFlags(Attrib::Gen::pvehicle& tuning, unsigned int flags)
{
    using namespace Physics::Upgrades;
    // The package is a working copy: edits made through the reference into it reach the tuning
    // only when SetPackage writes it back.
    Package package;
    GetPackage(tuning, package);
    Part& nos = package.Parts[PUT_NOS];
    // Stripping is tested first, so it wins when a request carries both flags.
    if (flags & VehicleParams::kStripNOS) {
        nos.Level = 0;
        nos.Options = 0;
        SetPackage(tuning, package);
        return true;
    }
    // A NOS part that is no longer at its default is kept as it is. Having nothing to install
    // counts as success, so the spawn goes on.
    if ((flags & VehicleParams::kInstallNOS) == 0 || !nos.IsDefault()) return true;
    const int maximum = GetMaxLevel(tuning, PUT_NOS);
    // A car that offers no NOS level at all is not a failure either.
    if (maximum < 1) return true;
    // A car whose NOS stops below level 3 gets its top level rather than none.
    nos.Level = std::min(3, maximum);
    return SetPackage(tuning, package);
}

}  // namespace

// ---- Creation -------------------------------------------------------------------

ISimable* PVehicle::Construct(Sim::Param param)
{
    const VehicleParams& params = *param.As<VehicleParams>();
    const bool critical = (params.Flags & VehicleParams::kCritical) != 0;
    // Every refusal that goes through here returns null; for a critical request it also raises an
    // assertion first.
    const auto fail = [critical]() -> ISimable* {
        if (critical) bAssertFail("!is_critical", KORB_FILE, __LINE__);
        return nullptr;
    };

    Attrib::Gen::pvehicle tuning(params.pvehicle);
    if (!tuning.IsValid()) return fail();
    // Bad data must not stop traffic or cinematic spawns: only a critical
    // request halts on a nameless tuning.
    if (tuning.VehicleName().GetString() == nullptr) {
        if (critical) bAssertFail("vehicle_name!=NULL", KORB_FILE, __LINE__);
        return nullptr;
    }

    // A customization in the request takes precedence; the tuning's default preset is looked up
    // only without one.
    const VehicleCustomizations* customization = params.customization;
    if (customization == nullptr && tuning.DefaultPresetRide().IsNotEmpty()) {
        if (const PresetCar* preset = FindFEPresetCar(bStringHashUpper(tuning.DefaultPresetRide().GetString()))) {
            static VehicleCustomizations sPresetCustomization;
            // The static object is reused by every call, so it is reset first to keep values of an
            // earlier preset out. The vehicle's constructor makes its own copy, which lets the
            // next spawn overwrite this one.
            sPresetCustomization = VehicleCustomizations();
            sPresetCustomization.ReadFrom(preset);
            customization = &sPresetCustomization;
        }
    }

    // A tuning that is already dynamic is used as it stands. For others the order matters: the
    // customization is written first, performance matching then works on the customized car, and
    // the NOS flags have the last word.
    if (!tuning.IsDynamic()) {
        if (customization != nullptr && !customization->WriteTo(tuning)) return fail();
        if (params.matched != nullptr && !Physics::Upgrades::MatchPerformance(tuning, *params.matched)) return fail();
        if (!ApplyNOSFlags(tuning, params.Flags)) return fail();
    }

    // Bounds are looked up by the tuning's collision key. An unknown key and a collection without
    // a root both end as null bounds, and no vehicle is built without them.
    const CollisionGeometry::Collection* geometry = CollisionGeometry::Lookup(UCrc32(tuning.CollisionKey()));
    const CollisionGeometry::Bounds* bounds = geometry != nullptr ? geometry->GetRoot() : nullptr;
    // The key comes from the car's tuning, the bounds from the disc: a car
    // that must be there and names bounds no pack holds is a data error.
    if (bounds == nullptr && critical)
        bDataError(CollisionGeometry::LookupFileName(), nullptr, "no collision bounds 0x%08X for the car %s",
                   UCrc32(tuning.CollisionKey()).GetValue(), tuning.VehicleName().GetString());
    if (bounds == nullptr) return fail();

    const bool spooled = (params.Flags & VehicleParams::kSpooled) != 0;
    const bool lowRez = (params.Flags & VehicleParams::kLowRez) != 0;
    const Resource resource(tuning, spooled, params.carClass == DRIVER_HUMAN, lowRez);
    // A car that must be there and names a model the game does not have was
    // damaged in the vault it came from.
    if (!resource.IsValid() && critical)
        bDataError(Attrib::GetVaultFileName(Attrib::GetCollectionSource(tuning.GetConstCollection())),
                   tuning.VehicleName().GetString(), "the car's model \"%s\" is not one the game has",
                   tuning.MODEL().GetString() != nullptr ? tuning.MODEL().GetString() : "");
    if (!resource.IsValid()) return fail();
    // The trailer is listed together with the car, so room is asked for both at once and a car is
    // not spawned whose trailer would not fit.
    ResourceList resources;
    resources.push_back(resource);
    if (const unsigned int trailerKey = tuning.Trailer().GetCollectionKey()) {
        const Attrib::Gen::pvehicle trailer(trailerKey, 0);
        resources.push_back(Resource(trailer, spooled, false, lowRez));
    }
    // Comes before the object is created, so a refusal here leaves no vehicle to clean up.
    if (!MakeRoom(params.VehicleCache, resources, params.carClass == DRIVER_ROADBLOCKCOP)) return fail();

    // Lives on the stack, and the constructor copies the values out of it. It is computed only if
    // the request brings no matched performance and asks for it by flag; if the computation fails,
    // the vehicle simply has no valid performance.
    Physics::Info::Performance stock;
    const Physics::Info::Performance* performance = params.matched;
    if (performance == nullptr && (params.Flags & VehicleParams::kStockPerformance) &&
        Physics::Info::ComputePerformance(tuning, stock))
        performance = &stock;

    // The last check before creation, made once everything else the car needs has been found.
    if (!Sim::CanSpawnRigidBody(params.initialPos, true)) return fail();

    const char* cacheName = params.VehicleCache != nullptr ? params.VehicleCache->GetCacheName() : nullptr;
    PVehicle* vehicle = new (kMemCategory_Physics, "PVehicle", 0) PVehicle(
        params.carClass, tuning, params.initialVec, params.initialPos, bounds, customization, resource, performance,
        cacheName);
    // Must follow construction, since the behaviors that carry the body are loaded by the
    // constructor.
    if (params.Flags & VehicleParams::kPlaceOnGround) vehicle->SetVehicleOnGround(params.initialPos, params.initialVec);
    return vehicle;
}

PVehicle::PVehicle(DriverClass driverClass, const Attrib::Gen::pvehicle& attributes, const UMath::Vector3& initialVec,
                   const UMath::Vector3& initialPos, const CollisionGeometry::Bounds* bounds,
                   const VehicleCustomizations* customization, const Resource& resource,
                   const Physics::Info::Performance* matched, const char* cacheName)
    : PhysicsObject(attributes, SIMABLE_VEHICLE, 0, 24),
      IVehicle(this),
      IExplodeable(this),
      mAttributes(attributes),
      mCustomization(nullptr),
      mDriverClass(driverClass),
      mBounds(bounds),
      mResources(resource),
      mCacheName(cacheName),
      mArcadeStatus(this, attributes)
{
    // Defaults fill the record in any case; the valid flag, which GetPerformance returns, is
    // raised only for values passed in.
    mPerformance.Default();
    if (matched != nullptr) {
        mPerformance = *matched;
        mPerformanceValid = true;
    }
    mInstances.AddTail(this);
    AITarget::Register(this);
    // The vehicle owns this copy and deletes it in its destructor, so the caller's object may
    // change or go away afterwards.
    if (customization != nullptr)
        mCustomization = new (kMemCategory_Physics, "VehicleCustomizations", 0) VehicleCustomizations(*customization);
    // Set before UpdateListing runs, which compares it to find trailers.
    mClass = UCrc32(mAttributes.VehicleClass());

    // Each element names one racing class this car may draft; the table has
    // room for classes 0 to 7 only, so other values are ignored.
    mNumRacingClassesWeCanDraft = mAttributes.Num_RacingClassesWeCanDraft();
    // A value of 3 marks entry 3, a value of 9 is skipped. The stored count is the raw number of
    // elements, so it can exceed the number of marked entries.
    for (unsigned int i = 0; i < mNumRacingClassesWeCanDraft; ++i) {
        const unsigned int racingClass = static_cast<unsigned int>(mAttributes.RacingClassesWeCanDraft(i));
        if (racingClass < 8) mRacingClassesWeCanDraft[racingClass] = true;
    }

    // Joined once here, because UpdateListing clears only the lists after this one.
    AddToList(VEHICLE_ALL);
    UpdateListing();
    // The handle is kept so that OnTask can recognise the light task and the destructor can remove
    // it. The rate is chosen from the driver class at this moment.
    mTaskFX = AddTask(11, LightTaskRate(mDriverClass), 0.0f, Sim::TASK_FRAME_FIXED);
    Reset();
    mArcadeStatus.mVehicleDamage.Reset();
    mGlareState = 0;

    // The start direction is turned into a full orientation, which the behaviors receive along
    // with the position.
    UMath::Matrix4 matrix;
    Util_GenerateMatrix(matrix, initialVec, nullptr);
    LoadBehaviors(initialPos, matrix);
    SetOwnerObject(this);
    const Attrib::StringKey& sequence = mAttributes.EventSequencer();
    // The sequencer is optional: a tuning that names none leaves the pointer null, and its users
    // test for that.
    if (sequence.IsNotEmpty())
        mSequencer = EventSequencer::Create(this, EventSys::Hash32(sequence.GetString()), Sim::GetTime(), 1.0f);
    OnBeginMode(PHYSICS_MODE_SIMULATED);
    mVehicleTargetedHandler = Dudaza::Handler::Create(this, &PVehicle::OnVehicleTargeted, kGameplayPort, 0);
    mVehicleTargetLostHandler = Dudaza::Handler::Create(this, &PVehicle::OnVehicleTargetLost, kGameplayPort, 0);
}

PVehicle::~PVehicle()
{
    // Teardown starts by detaching, and releases the behaviors before the light task and the
    // sequencer go.
    DetachAll();
    AITarget::UnRegister(this);
    delete mCustomization;
    mCustomization = nullptr;
    ReleaseBehaviors();
    RemoveTask(mTaskFX);
    if (mSequencer != nullptr) {
        mSequencer->Release();
        mSequencer = nullptr;
    }
    // Takes the vehicle out of the instance list that the constructor added it to.
    bTNode<PVehicle>::Remove();
    // The avoidables list may not exist, so it is tested before the vehicle is taken off it.
    if (CameraAI::TheAvoidables != nullptr) CameraAI::RemoveAvoidable(this);
    Dudaza::Handler::Destroy(mVehicleTargetedHandler);
    Dudaza::Handler::Destroy(mVehicleTargetLostHandler);
}

void PVehicle::Kill()
{
    PhysicsObject::Kill();
    // Drawing and audio are given up at once instead of waiting for the destructor, so a dying
    // vehicle no longer holds these two behaviors.
    ReleaseBehavior(UCrc32(BEHAVIOR_MECHANIC_DRAW.GetHash32()));
    ReleaseBehavior(UCrc32(BEHAVIOR_MECHANIC_AUDIO.GetHash32()));
    // Clears just the valid bit; the other resource flags stay readable.
    mResources.Flags &= ~Resource::kValid;
}

void PVehicle::Reset()
{
    // The base state is reset first, then the vehicle's own counters and flags. The constructor
    // calls this before it loads the behaviors.
    PhysicsObject::Reset();
    mTimeInAir = 0.0f;
    mWheelsOnGround = 0;
    mBrakeTime = 0.0f;
    mVehicleDraftingUs = nullptr;
    mSmoothedBoostFactor = 0.0f;
    mVehicleTargeted = 0;
    mStalled = mPerfectLaunched = false;
    mHaveBeenInZoneOnce = mIsInStagingGoodZone = false;
    mDistance = 50.0f;
    mCrashed = false;
}

// ---- Lists -------------------------------------------------------------------------

void PVehicle::UpdateListing()
{
    IVehicle* self = this;
    // Membership is rebuilt from nothing: leaving every list but the first means that no entry of
    // a former driver class or active state survives.
    for (unsigned int list = VEHICLE_ALL + 1; list < VEHICLE_MAX; ++list) _mLists._remove(self, list);
    // Read once, so the racer lists and the inactive list below agree on the same answer.
    const bool active = IsActive();
    switch (mDriverClass) {
    case DRIVER_HUMAN:
        AddToList(VEHICLE_PLAYERS);
        AddToList(VEHICLE_RACERS);
        // An inactive racer stays among the racers but is left out of the active ones.
        if (active) AddToList(VEHICLE_ACTIVERACERS);
        break;
    case DRIVER_TRAFFIC:
        AddToList(VEHICLE_AI);
        AddToList(VEHICLE_AITRAFFIC);
        break;
    case DRIVER_COP:
    case DRIVER_ROADBLOCKCOP:
        AddToList(VEHICLE_AI);
        AddToList(VEHICLE_AICOPS);
        break;
    case DRIVER_RACER:
        AddToList(VEHICLE_AI);
        AddToList(VEHICLE_AIRACERS);
        AddToList(VEHICLE_RACERS);
        if (active) AddToList(VEHICLE_ACTIVERACERS);
        break;
    // A remote driver counts as a player, a remote racer does not; neither joins the AI lists.
    case DRIVER_REMOTE:
        AddToList(VEHICLE_PLAYERS);
        AddToList(VEHICLE_RACERS);
        AddToList(VEHICLE_REMOTE);
        if (active) AddToList(VEHICLE_ACTIVERACERS);
        break;
    case DRIVER_REMOTE_RACER:
        AddToList(VEHICLE_RACERS);
        AddToList(VEHICLE_REMOTE);
        if (active) AddToList(VEHICLE_ACTIVERACERS);
        break;
    case DRIVER_GHOST:
        AddToList(VEHICLE_GHOST);
        break;
    case DRIVER_SCRIPTEDCAR:
        AddToList(VEHICLE_AI);
        AddToList(VEHICLE_SCRIPTEDCAR);
        break;
    // These drivers get no list of their own, yet can still join the two below.
    case DRIVER_NONE:
    case DRIVER_NIS:
        break;
    }
    if (!active) AddToList(VEHICLE_INACTIVE);
    // Goes by vehicle class, not by driver, so a trailer is listed here whoever drives it.
    if (mClass == VehicleClass::TRAILER) AddToList(VEHICLE_TRAILERS);
}

// ---- Identity and small state ------------------------------------------------------------

const char* PVehicle::GetVehicleName() const { return mAttributes.VehicleName().GetString(); }

unsigned int PVehicle::GetStockVehicleKey() const
{
    // A dynamic tuning has a collection key of its own, so the stock key is worked out from the
    // vehicle's name instead.
    if (mAttributes.IsDynamic()) return Attrib::StringToKey(GetVehicleName());
    return mAttributes.GetCollection();
}

void PVehicle::SetDriverClass(DriverClass driverClass)
{
    // Setting the same class again costs nothing; a real change reloads the behaviors, so
    // interface pointers taken from them earlier should not be kept across this call.
    if (driverClass == mDriverClass) return;
    mDriverClass = driverClass;
    UpdateListing();
    ReloadBehaviors();
}

void PVehicle::SetDriverStyle(DriverStyle style)
{
    if (style == mDriverStyle) return;
    mDriverStyle = style;
    ReloadBehaviors();
    // Done after the reload, so it is the engine in place afterwards that is matched to the car's
    // present forward speed.
    if (style == STYLE_RACING && mEngine != nullptr) mEngine->MatchSpeed(mLocalVel.z);
}

bool PVehicle::IsLoading() const
{
    // A vehicle without a renderable or audible part is not waiting for it; only a part that
    // exists and is not ready counts as loading.
    if (mRenderable != nullptr && !mRenderable->IsRenderable()) return true;
    if (mAudible != nullptr && !mAudible->IsAudible()) return true;
    if (mArticulation != nullptr) {
        // With a trailer attached, the trailer's own answer decides once the car itself is ready.
        if (const IVehicle* trailer = mArticulation->GetTrailer()) return trailer->IsLoading();
    }
    return false;
}

bool PVehicle::IsVehicleOnGround() { return mCollisionBody != nullptr && mCollisionBody->IsInGroundContact(); }

void PVehicle::ForceStopOn(char mask)
{
    // Each bit is a separate hold, so several callers can stop the car independently. Input is
    // cleared so that controls already pressed do not carry on.
    mForceStop |= static_cast<unsigned char>(mask);
    if (mInput != nullptr) mInput->ClearInput();
}

void PVehicle::ForceStopOff(char mask)
{
    // Removes only the given bits: a state of 0x05 with mask 0x01 becomes 0x04, and the car is
    // still held by the other bit.
    mForceStop &= static_cast<unsigned char>(~static_cast<unsigned char>(mask));
    if (mInput != nullptr) mInput->ClearInput();
}

void PVehicle::Activate()
{
    // Does nothing in any other mode, so a vehicle that is already running is not switched again.
    if (mPhysicsMode == PHYSICS_MODE_INACTIVE) SetPhysicsMode(PHYSICS_MODE_SIMULATED);
}

bool PVehicle::GetPerformance(Physics::Info::Performance& performance) const
{
    // The values are copied even when the result is false; the caller must check it before relying
    // on them.
    performance = mPerformance;
    return mPerformanceValid;
}

bool PVehicle::IsRacingClassesWeCanDraft(unsigned int index)
{
    // The range test comes first, so an index of 8 or more never reads past the table.
    return index < 8 && mRacingClassesWeCanDraft[index];
}

IModel* PVehicle::GetModel() { return mRenderable != nullptr ? mRenderable->GetModel() : nullptr; }
const IModel* PVehicle::GetModel() const
{
    // Read through a pointer to const, so the const version of the model getter is chosen.
    const IRenderable* renderable = mRenderable;
    return renderable != nullptr ? renderable->GetModel() : nullptr;
}

// ---- Tasks and lights --------------------------------------------------------------------

bool PVehicle::OnTask(HSIMTASK task, float dt)
{
    // The light task is handled here; every other task belongs to the base class.
    if (task == mTaskFX) {
        OnTaskFX(dt);
        return true;
    }
    return PhysicsObject::OnTask(task, dt);
}

void PVehicle::OnTaskFX(float dt)
{
    // An inactive vehicle keeps its lights as they were.
    if (!IsActive()) return;
    bool braking = false;
    if (mInput != nullptr) {
        // During a powerslide the ordinary brake is ignored and only the powerslide brake lights
        // the lamps; otherwise any pressure does. Staging lights them in both cases. Without a
        // suspension the car counts as not powersliding.
        const bool powersliding = mSuspension != nullptr && mSuspension->IsPowersliding();
        braking = IsStaging() || (!powersliding && mInput->GetControlBrake() > 0.0f) ||
                  (powersliding && mInput->GetControlPowerslideBrake());
    }
    // Other drivers' brake lights wait out short taps of the brake.
    if (!IsPlayer()) {
        // Releasing the brake sets the timer back to zero. With steps of 0.04 s it reads 0.04,
        // 0.08, 0.12, so the lights come on at the third step.
        mBrakeTime = braking ? mBrakeTime + dt : 0.0f;
        braking = mBrakeTime > 0.1f;
    }
    if (braking)
        GlareOn(VehicleFX::LIGHT_BRAKELIGHTS);
    else
        GlareOff(VehicleFX::LIGHT_BRAKELIGHTS);
    if (mTranny != nullptr && mTranny->IsReversing())
        GlareOn(VehicleFX::LIGHT_REVERSE);
    else
        GlareOff(VehicleFX::LIGHT_REVERSE);
}

// ---- Messages, explosions, event-sequence context ---------------------------------------------

void PVehicle::OnVehicleTargeted(const MNotifyVehicleTargeted& message) const
{
    const ISimable* owner = GetOwner();
    // The message goes to every listening vehicle, so each one picks out its own by comparing the
    // owner. This is a count, not a flag, so it stays above zero until every targeting has been
    // matched by a loss.
    if (owner != nullptr && ISimable::FindInstance(message.fPlayer) == owner) ++mVehicleTargeted;
}

void PVehicle::OnVehicleTargetLost(const MNotifyVehicleTargetLost& message) const
{
    const ISimable* owner = GetOwner();
    if (owner != nullptr && ISimable::FindInstance(message.fPlayer) == owner) --mVehicleTargeted;
}

bool PVehicle::OnExplosion(const UMath::Vector3& normal, const UMath::Vector3& point, float dt, IExplosion* explosion)
{
    const unsigned int targets = explosion->GetTargets();
    // Bit 0x2 admits vehicles and 0x4 players as well. A mask of 0x2 pushes an AI car but spares a
    // player's; 0x6 pushes both.
    if ((targets & 0x2) == 0) return false;
    if (IsPlayer() && (targets & 0x4) == 0) return false;
    // The cause is told before the push and the stimuli, and also when the car has no body to
    // push.
    Explosion::TellCause(this, explosion);
    // A heavier car is pushed less.
    if (IRigidBody* body = GetRigidBody())
        Explosion::Push(body, normal, point, dt, 800.0f / body->GetMass() * explosion->GetExpansionSpeed());
    if (mSequencer != nullptr) {
        // One time stamp serves both stimuli. The damage stimulus follows the general one and is
        // sent only if the explosion does damage.
        const float now = Sim::GetTime();
        mSequencer->ProcessStimulus(EventSys::Hash32(kExplosionStimulus), now, nullptr, EventSequencer::QUEUE_ALLOW);
        if (explosion->HasDamage())
            mSequencer->ProcessStimulus(EventSys::Hash32(kExplosionDamageStimulus), now, nullptr,
                                        EventSequencer::QUEUE_ALLOW);
    }
    return true;
}

bool PVehicle::GetDynamicData(const EventSequencer::System*, EventSys::DynamicData* data)
{
    // A dying vehicle refuses before anything is written, so the caller's data is untouched when
    // this returns false.
    if (IsDying()) return false;
    data->fhSimable = GetInstanceHandle();
    data->fWorldID = GetWorldID();
    // Without a body the position, direction and velocity fields keep what the caller had in them,
    // though the result is still true.
    if (const IRigidBody* body = GetRigidBody()) {
        const UMath::Vector3& p = body->GetPosition();
        UMath::Vector3 forward;
        body->GetForwardVector(forward);
        const UMath::Vector3& v = body->GetLinearVelocity();
        const UMath::Vector3& w = body->GetAngularVelocity();
        // The fourth component is 0 for position and direction, but 1 for the two velocities
        // below.
        data->fPosition = UMath::Vector4{p.x, p.y, p.z, 0.0f};
        data->fVector = UMath::Vector4{forward.x, forward.y, forward.z, 0.0f};
        data->fVelocity = UMath::Vector4{v.x, v.y, v.z, 1.0f};
        data->fAngularVelocity = UMath::Vector4{w.x, w.y, w.z, 1.0f};
    }
    if (mRenderable != nullptr) data->fhModel = mRenderable->GetModelHandle();
    return true;
}
