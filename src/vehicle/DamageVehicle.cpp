// The damage of every vehicle: shock, health, destruction, lights and repair;
// the cop car's variant; the damage behaviours' catalogue rows.
#include "vehicle/DamageVehicle.h"

#include <algorithm>

#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "events/EventSequencerEngine.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "sim/Sim.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngineDamage.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "vehicle/DamageRacer.h"
#include "vehicle/VehicleCommon.h"

// Keeps the damage common to all vehicles: a total from 0 to 1, zone levels, a mask of broken
// lights and a shock level that fades with time. Hits raise the shock through SetShockForce and
// SetInShock, OnTaskSimulate lets it run down, Destroy takes the total to 1 in one step, and
// ResetDamage undoes it all and passes the repair on to the engine and a trailer. What is recorded
// for lights and zones depends on the virtual CanDamageVisuals, so a derived class can switch it
// off. The value below is the drag car's countdown from totalled to wrecked, in seconds.
float DeathCountDownTime = 3.0f;

namespace {

using VehicleCommon::QueryOwner;

constexpr unsigned int kDestroyedZoneLevel = 6;

}  // namespace

// Registered here in the catalogue's order: base, racer, drag car, cop car.
Behavior::Prototype gDamageVehiclePrototype VEHICLE_BEHAVIOR_ROW(12)(UCrc32("DamageVehicle"), DamageVehicle::Construct);
Behavior::Prototype gDamageRacerPrototype VEHICLE_BEHAVIOR_ROW(13)(UCrc32("DamageRacer"), DamageRacer::Construct);
Behavior::Prototype gDamageDragsterPrototype VEHICLE_BEHAVIOR_ROW(14)(UCrc32("DamageDragster"), DamageDragster::Construct);
Behavior::Prototype gDamageCopCarPrototype VEHICLE_BEHAVIOR_ROW(15)(UCrc32("DamageCopCar"), DamageCopCar::Construct);

Behavior* DamageVehicle::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DamageVehicle", 0) DamageVehicle(bp);
}

// The base needs room for its own two interfaces, and a derived class passes the number it adds:
// DamageRacer passes 1 for ISpikeable, which makes 3.
DamageVehicle::DamageVehicle(const BehaviorParams& bp, unsigned int extraInterfaces)
    : VehicleBehavior(bp, 2 + extraInterfaces),
      IDamageable(InterfaceHost(bp, this)),
      IDamageableVehicle(InterfaceHost(bp, this)),
      mShockTimer(0.0f),
      fTempInvincibilityTimer(0),
      mSpecs(GetIOwner(), 0),
      mOffScreenTimer(0.0f),
      mDamageTotal(0.0f),
      mCollisionBody(nullptr),
      mRB(nullptr),
      mRenderable(nullptr),
      mLastImpactSpeed{0.0f, 0.0f, 0.0f},
      mNumBrokenParts(0),
      mLightDamage(0),
      mHitPointsOverride(0.0f),
      mDamageScale(1.0f)
{
    ISimable* owner = GetIOwner();
    QueryOwner(owner, &mCollisionBody);
    QueryOwner(owner, &mRB);
    QueryOwner(owner, &mRenderable);
    // Collisions reach it only inside a running simulation.
    if (owner != nullptr && Sim::Internal::CDispatcher::Exists()) Sim::Collision::AddListener(this, owner, "DamageVehicle");
}

DamageVehicle::~DamageVehicle()
{
    // The dispatcher may already be gone when the vehicle is torn down, so it is checked again and
    // not assumed from the constructor.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    ReleaseBrokenParts();
    mNumBrokenParts = 0;
}

// The cached interface pointers belong to other behaviours, so they are asked for again when one
// changes. An override has to call this one, as DamageRacer does, or they would go stale.
void DamageVehicle::OnBehaviorChange(const UCrc32& mechanic)
{
    QueryBehavior(mechanic, &mCollisionBody);
    QueryBehavior(mechanic, &mRB);
    QueryBehavior(mechanic, &mRenderable);
}

void DamageVehicle::ReleaseBrokenParts()
{
    IRenderable* renderable = nullptr;
    // Asks the owner afresh instead of using mRenderable, and does nothing if there is no
    // renderable or no model.
    QueryOwner(GetIOwner(), &renderable);
    if (renderable == nullptr) return;
    if (IModel* model = renderable->GetModel()) model->ReleaseChildModels();
}

void DamageVehicle::OnTaskSimulate(float dt)
{
    const float shockTime = mSpecs.SHOCK_TIME();
    if (mShockTimer > 0.0f && shockTime > 0.0f) {
        // mShockTimer is a level from 0 to 1 and not a time, so dt is scaled by SHOCK_TIME. With a
        // SHOCK_TIME of 2 s and a dt of 0.5 s, a level of 1 drops to 0.75, and full shock fades in
        // 2 s.
        const float step = dt / shockTime;
        mShockTimer = mShockTimer > step ? mShockTimer - step : 0.0f;
    } else {
        // A SHOCK_TIME of 0 or less means no shock, and taking this branch also avoids dividing by
        // it.
        mShockTimer = 0.0f;
    }
}

bool DamageVehicle::GetDynamicData(const EventSequencer::System*, EventSys::DynamicData* data)
{
    // Gives the event sequencer the last impact's velocity for its effects; data must not be null.
    data->fVelocity = UMath::Vector4{mLastImpactSpeed.x, mLastImpactSpeed.y, mLastImpactSpeed.z, 1.0f};
    return true;
}

void DamageVehicle::DamageLight(VehicleFX::ID id, bool broken)
{
    // With damage visuals off, neither breaking nor mending a light is recorded.
    if (!CanDamageVisuals()) return;
    if (broken)
        mLightDamage |= id;
    else
        mLightDamage &= ~static_cast<unsigned int>(id);
}

// The total may go past 1, so health is clamped: a total of 0.3 gives 0.7, and 1.4 gives 0.
float DamageVehicle::GetHealth() const { return std::clamp(1.0f - mDamageTotal, 0.0f, 1.0f); }

void DamageVehicle::SetInShock(float level)
{
    // Levels of 0.2 or less are ignored, and a weaker hit never shortens a stronger shock: 0.3
    // arriving at 0.6 leaves 0.6, while 1.7 is cut to 1.
    if (mSpecs.SHOCK_TIME() > 0.0f && level > 0.2f) mShockTimer = std::min(std::max(mShockTimer, level), 1.0f);
}

void DamageVehicle::SetShockForce(float force)
{
    const float full = mSpecs.SHOCK_ACCELERATION();
    // Written as negated comparisons so that a NaN is turned away along with zero and negative
    // values.
    if (!(force > 0.0f) || !(full > 0.0f)) return;
    ISimable* owner = GetIOwner();
    IRigidBody* body = owner != nullptr ? owner->GetRigidBody() : nullptr;
    if (body == nullptr || !(body->GetMass() > 0.0f)) return;
    // Force over mass is the acceleration, measured against the one that gives full shock: 30000
    // on a mass of 1500 is 20, and with SHOCK_ACCELERATION at 40 the level is 0.5.
    SetInShock(force / body->GetMass() / full);
}

// The vehicle's own state is cleared first, so that part happens even without an owner. The
// sequencer, the engine and the trailer are reached through the owner and are skipped where
// missing.
void DamageVehicle::ResetDamage()
{
    ReleaseBrokenParts();
    mLightDamage = 0;
    mZoneDamage = DamageZone::Info{};
    mShockTimer = 0.0f;
    mDamageTotal = 0.0f;
    ISimable* owner = GetIOwner();
    if (owner == nullptr) return;
    if (EventSequencer::IEngine* sequencer = owner->GetEventSequencer())
        sequencer->ProcessStimulus(EventSys::Hash32(kResetDamageStimulus), Sim::GetTime(), this,
                                   EventSequencer::QUEUE_ALLOW);
    IEngineDamage* engine = nullptr;
    if (owner->QueryInterface(&engine)) engine->Repair();
    IArticulatedVehicle* articulated = nullptr;
    if (owner->QueryInterface(&articulated)) {
        IVehicle* trailer = articulated->GetTrailer();
        ISimable* trailerSimable = trailer != nullptr ? trailer->GetSimable() : nullptr;
        IDamageable* trailerDamage = nullptr;
        // The trailer is a simulation object with its own damage behaviour, so a reset of the
        // tractor has to be passed on to it.
        if (trailerSimable != nullptr && trailerSimable->QueryInterface(&trailerDamage)) trailerDamage->ResetDamage();
    }
}

void DamageVehicle::Destroy()
{
    // A vehicle already at full damage returns here, so EVehicleDestroyed is posted once until
    // ResetDamage brings the total back to 0.
    if (mDamageTotal >= 1.0f) return;
    if (CanDamageVisuals())
        for (unsigned int zone = 0; zone < DamageZone::Info::kNumZones; ++zone) mZoneDamage.Set(zone, kDestroyedZoneLevel);
    // Set before the event is made, so GetHealth already gives 0 by then.
    mDamageTotal = 1.0f;
    new (EventSys::Event::Allocate(sizeof(EVehicleDestroyed), 0)) EVehicleDestroyed(GetOwner()->GetInstanceHandle());
}

// ---- cop car --------------------------------------------------------------------------

Behavior* DamageCopCar::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "DamageCopCar", 0) DamageCopCar(bp);
}

DamageCopCar::DamageCopCar(const BehaviorParams& bp)
    : DamageVehicle(bp), mFlippedOver(0.0f), mThinkTask(nullptr), mIPursuitAI(nullptr)
{
    mThinkTask = AddTask(4, 0.1f, 0.0f, Sim::TASK_FRAME_VARIABLE);
}

// The task was added by this object's constructor and must go with it, or it would be left
// pointing at a destroyed behaviour.
DamageCopCar::~DamageCopCar() { RemoveTask(mThinkTask); }

bool DamageCopCar::OnTask(HSIMTASK task, float) { return task == mThinkTask; }

void DamageCopCar::ResetDamage()
{
    DamageVehicle::ResetDamage();
    // mFlippedOver belongs to the cop car alone, so the base reset does not touch it.
    mFlippedOver = 0.0f;
}
