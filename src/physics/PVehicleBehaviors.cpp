// Choosing a vehicle's behaviours: the loading order, the selection rules by
// driver, style, vehicle class, animation and sound, run-time overrides, and
// keeping the vehicle's cached interfaces and NOS consistent across changes.
#include "core/umath/VU0.h"
#include "main/Startup.h"
#include "physics/CollisionGeometry.h"
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "physics/VehicleClass.h"
#include "sim/SimCollisionUtil.h"
#include "sim/interfaces/IArticulatedVehicle.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/IVehicleAI.h"

namespace {

// Turns the vehicle's state into a set of loaded behaviours. LoadBehaviors walks the mechanics in
// a fixed order, asks LookupBehaviorSignature for a name for each, loads it, and then resets part
// of the set. OnBehaviorChange keeps the cached interface pointers in step and passes speed, NOS
// and the animating flag on to new behaviours. Overrides and animation changes end in
// ReloadBehaviors, which repeats the load at the body's present place. State that the lookup reads
// must therefore be written before the reload.
UCrc32 Mechanic(const Attrib::StringKey& key) { return UCrc32(key.GetHash32()); }

// The AI driver of each driver class, and of a vehicle class where it differs;
// the first matching record wins. The table is made during static
// initialisation, so it hashes its names itself.
struct AIBehaviors {
    DriverClass dclass;
    UCrc32 vclass;  // 0: any vehicle class
    UCrc32 signature;
};
// Order matters: a police CHOPPER meets its own row before the general DRIVER_COP row, which would
// otherwise take it. New rows go before the last one, whose null signature ends the search.
const AIBehaviors ai_behaviors[] = {
    {DRIVER_NONE, UCrc32(), UCrc32("AIVehicleEmpty")},
    {DRIVER_NIS, UCrc32(), UCrc32("AIVehicleEmpty")},
    {DRIVER_RACER, UCrc32(), UCrc32("AIVehicleRacecar")},
    {DRIVER_TRAFFIC, UCrc32(), UCrc32("AIVehicleTraffic")},
    {DRIVER_SCRIPTEDCAR, UCrc32(), UCrc32("AIVehicleScripted")},
    {DRIVER_COP, UCrc32("CHOPPER"), UCrc32("AIVehicleHelicopter")},
    {DRIVER_COP, UCrc32(), UCrc32("AIVehicleCopCar")},
    {DRIVER_ROADBLOCKCOP, UCrc32(), UCrc32("AIVehicleCopCar")},
    {DRIVER_HUMAN, UCrc32(), UCrc32("AIVehicleHuman")},
    {DRIVER_GHOST, UCrc32(), UCrc32("AIVehicleGhost")},
    {DRIVER_REMOTE, UCrc32(), UCrc32("AIVehicleHuman")},
    {DRIVER_REMOTE_RACER, UCrc32(), UCrc32("AIVehicleEmpty")},
    {DRIVER_NONE, UCrc32(), UCrc32()},  // end
};

UCrc32 LookupAIBehavior(DriverClass driver, UCrc32 vehicleClass)
{
    for (const AIBehaviors* b = ai_behaviors; b->signature != UCrc32::kNull; ++b) {
        if (b->dclass == driver && (b->vclass == UCrc32::kNull || b->vclass == vehicleClass)) return b->signature;
    }
    // A driver class without a row gets the first row's AIVehicleEmpty, so the result is never
    // null and row 0 must remain the fallback.
    return ai_behaviors[0].signature;
}

// Which bodies a vehicle's world collisions leave out: none for racing
// drivers, 0x80 for police, 0x40 for everyone else.
unsigned int CollisionMask(DriverClass driver)
{
    switch (driver) {
    case DRIVER_HUMAN:
    case DRIVER_RACER:
    case DRIVER_REMOTE:
    case DRIVER_REMOTE_RACER:
    case DRIVER_GHOST:
    case DRIVER_SCRIPTEDCAR:
        return 0;
    case DRIVER_COP:
        return 0x80;
    // DRIVER_ROADBLOCKCOP has no case of its own and comes here, as do traffic, DRIVER_NIS and
    // DRIVER_NONE.
    default:
        return 0x40;
    }
}

bool OneOf(DriverClass driver, std::initializer_list<DriverClass> classes)
{
    for (DriverClass c : classes) {
        if (c == driver) return true;
    }
    return false;
}

// Looks a cached interface up again when its mechanic changed.
template <typename T>
void Refresh(const PhysicsObject& object, const UCrc32& mechanic, T*& cached)
{
    // Each cached interface belongs to one mechanic, so a change elsewhere leaves this pointer
    // alone. It is cleared before the query so that no pointer to the replaced behaviour survives
    // a query that finds nothing.
    if (mechanic.GetValue() != BehaviorMechanicOf<T>::Get()) return;
    cached = nullptr;
    object.QueryBehavior(mechanic, &cached);
}

}  // namespace

void PVehicle::LoadBehaviors(const UMath::Vector3& position, const UMath::Matrix4& matrix)
{
    if (IsDying()) return;
    // Must come before the loads, because mEngine is looked up again when the engine changes and
    // the old amount would be lost.
    if (mEngine != nullptr) mStartingNOS = mEngine->GetNOSCapacity();

    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    // The bounds store half dimensions in packed form; without bounds the body gets zero size.
    const UMath::Vector3 dims = mBounds != nullptr ? mBounds->fHalfDimensions.Decompress() : zero;
    const float mass = mAttributes.Mass();
    UMath::Vector3 moment;
    Util_GenerateCarTensor(moment, mass, dims.x, dims.y, dims.z, mAttributes.TENSOR_SCALE());
    const RBComplexParams body{position, zero, zero, matrix, mass, moment, dims, true, mBounds,
                               CollisionMask(mDriverClass)};
    const EngineParams engine;
    const SuspensionParams suspension;
    const DamageParams damage;
    const AIParams ai;
    const Sim::Param none;

    // The rigid body comes first because OnBehaviorChange matches a new engine and suspension to
    // its forward speed, and skips that while mCollisionBody is null.
    const struct {
        const Attrib::StringKey& mechanic;
        Sim::Param param;
    } order[] = {
        {BEHAVIOR_MECHANIC_RIGIDBODY, Sim::Param::Of(body)}, {BEHAVIOR_MECHANIC_ENGINE, Sim::Param::Of(engine)},
        {BEHAVIOR_MECHANIC_SUSPENSION, Sim::Param::Of(suspension)}, {BEHAVIOR_MECHANIC_DAMAGE, Sim::Param::Of(damage)},
        {BEHAVIOR_MECHANIC_DRAW, none},      {BEHAVIOR_MECHANIC_AUDIO, none},
        {BEHAVIOR_MECHANIC_AI, Sim::Param::Of(ai)}, {BEHAVIOR_MECHANIC_EFFECTS, none},
        {BEHAVIOR_MECHANIC_RESET, none},     {BEHAVIOR_MECHANIC_STYLE, none},
        {BEHAVIOR_MECHANIC_DRAFT, none},
    };
    // The AI behaviour is the vehicle's input, so INPUT is never loaded.
    for (const auto& entry : order)
        LoadBehavior(Mechanic(entry.mechanic), LookupBehaviorSignature(entry.mechanic), entry.param);

    // A second pass, so a behaviour is reset when the whole set is in place. Here the suspension
    // goes before the engine, and DRAW, AUDIO, AI and RESET are left out.
    for (const Attrib::StringKey* mechanic :
         {&BEHAVIOR_MECHANIC_RIGIDBODY, &BEHAVIOR_MECHANIC_SUSPENSION, &BEHAVIOR_MECHANIC_ENGINE,
          &BEHAVIOR_MECHANIC_DAMAGE, &BEHAVIOR_MECHANIC_EFFECTS, &BEHAVIOR_MECHANIC_STYLE, &BEHAVIOR_MECHANIC_DRAFT})
        ResetBehavior(Mechanic(*mechanic));
}

// The first matching rule wins, so the order is part of the result. A human in a CAR with
// STYLE_DRAG gets EngineDragster, because that test stands before EngineRacer, but still
// SuspensionRacer, as the suspension has no drag rule.
UCrc32 PVehicle::LookupBehaviorSignature(const Attrib::StringKey& key) const
{
    const unsigned int mechanic = key.GetHash32();
    const auto is = [mechanic](const Attrib::StringKey& k) { return mechanic == k.GetHash32(); };
    const UCrc32& car = VehicleClass::CAR;

    // Stands before the override lookup, so overrides cannot change these mechanics for a
    // roadblock car. Its rigid body, drawing, audio and AI fall through to the rules below.
    if (mDriverClass == DRIVER_ROADBLOCKCOP) {
        if (is(BEHAVIOR_MECHANIC_SUSPENSION)) return UCrc32("SuspensionSimple");
        if (is(BEHAVIOR_MECHANIC_INPUT) || is(BEHAVIOR_MECHANIC_ENGINE) || is(BEHAVIOR_MECHANIC_DAMAGE) ||
            is(BEHAVIOR_MECHANIC_EFFECTS) || is(BEHAVIOR_MECHANIC_STYLE) || is(BEHAVIOR_MECHANIC_DRAFT) ||
            is(BEHAVIOR_MECHANIC_RESET))
            return UCrc32::kNull;
    }
    // Also ahead of the overrides: an audio override has no effect for a ghost, a human driver or
    // disabled sound.
    if (is(BEHAVIOR_MECHANIC_AUDIO)) {
        if (IsSoundEnabled == 0 || mDriverClass == DRIVER_GHOST) return UCrc32::kNull;
        if (mDriverClass == DRIVER_HUMAN) return UCrc32("SoundRacer");
    }
    const auto found = mBehaviorOverrides.find(mechanic);
    // Returned as stored, so an override of kNull leaves the mechanic without a behaviour even
    // where the tuning names one.
    if (found != mBehaviorOverrides.end()) return found->second;
    if (mAnimating) {
        // An animated CHOPPER skips the spline classes and takes its usual suspension and engine,
        // but like the others it loses RESET.
        if (mClass != VehicleClass::CHOPPER) {
            if (is(BEHAVIOR_MECHANIC_SUSPENSION)) return UCrc32("SuspensionSpline");
            if (is(BEHAVIOR_MECHANIC_ENGINE)) return UCrc32("EngineSpline");
        }
        if (is(BEHAVIOR_MECHANIC_RESET)) return UCrc32::kNull;
    }
    if (is(BEHAVIOR_MECHANIC_RIGIDBODY)) {
        if (mDriverClass == DRIVER_REMOTE || mDriverClass == DRIVER_REMOTE_RACER) return UCrc32("RBRemote");
        if (mDriverClass == DRIVER_GHOST) return UCrc32("RBGhost");
    }
    // Applies to any vehicle class, while the drag engine on the next line is limited to CAR.
    if (is(BEHAVIOR_MECHANIC_DAMAGE) && mDriverStyle == STYLE_DRAG) return UCrc32("DamageDragster");
    if (is(BEHAVIOR_MECHANIC_ENGINE) && mClass == car && mDriverStyle == STYLE_DRAG) return UCrc32("EngineDragster");
    // Drivers not named here, such as traffic and police, take the suspension from their tuning.
    if (is(BEHAVIOR_MECHANIC_SUSPENSION) && mClass == car) {
        if (OneOf(mDriverClass, {DRIVER_RACER, DRIVER_NONE, DRIVER_REMOTE, DRIVER_REMOTE_RACER, DRIVER_GHOST,
                                 DRIVER_SCRIPTEDCAR}))
            return UCrc32("SuspensionSimple");
        if (mDriverClass == DRIVER_HUMAN) return UCrc32("SuspensionRacer");
    }
    // DRIVER_SCRIPTEDCAR is in the suspension list above but not in this one, so its engine comes
    // from the tuning.
    if (is(BEHAVIOR_MECHANIC_ENGINE) && mClass == car &&
        OneOf(mDriverClass,
              {DRIVER_HUMAN, DRIVER_RACER, DRIVER_NONE, DRIVER_REMOTE, DRIVER_REMOTE_RACER, DRIVER_GHOST}))
        return UCrc32("EngineRacer");
    if (is(BEHAVIOR_MECHANIC_AI)) return LookupAIBehavior(mDriverClass, mClass);
    if (is(BEHAVIOR_MECHANIC_EFFECTS) && (mDriverClass == DRIVER_HUMAN || IsPlayer())) return UCrc32("EffectsPlayer");
    if (is(BEHAVIOR_MECHANIC_STYLE) && (mDriverClass == DRIVER_HUMAN || IsPlayer())) return UCrc32("StyleIdentifier");
    if (is(BEHAVIOR_MECHANIC_DRAFT) && (mDriverClass == DRIVER_HUMAN || mDriverClass == DRIVER_RACER))
        return UCrc32("DraftEffect");

    // Otherwise the tuning names the class under the mechanic's own key.
    const void* named = mAttributes.GetAttributePointer(mechanic, 0);
    // A missing attribute gives kNull; otherwise the attribute is a string key whose hash serves
    // as the signature.
    return named != nullptr ? UCrc32(static_cast<const Attrib::StringKey*>(named)->GetHash32()) : UCrc32::kNull;
}

void PVehicle::ReloadBehaviors()
{
    UMath::Matrix4 matrix = UMath::Matrix4::kIdentity;
    // Read before loading, since the load may replace this body. Without a body the identity
    // matrix stands.
    if (const IRigidBody* body = GetRigidBody()) body->GetMatrix4(matrix);
    LoadBehaviors(PhysicsObject::GetPosition(), matrix);
}

void PVehicle::SetBehaviorOverride(UCrc32 mechanic, UCrc32 behavior)
{
    const Behavior* loaded = FindBehavior(mechanic);
    // When the wanted behaviour is already loaded nothing is stored and no reload is requested.
    if (loaded != nullptr && loaded->GetSignature() == behavior) return;
    mBehaviorOverrides[mechanic.GetValue()] = behavior;
    mOverrideDirty = true;
}

void PVehicle::RemoveBehaviorOverride(UCrc32 mechanic)
{
    const auto found = mBehaviorOverrides.find(mechanic.GetValue());
    if (found == mBehaviorOverrides.end()) return;
    mBehaviorOverrides.erase(found);
    // The overriding behaviour stays loaded until the commit, when the normal rules choose again.
    mOverrideDirty = true;
}

void PVehicle::CommitBehaviorOverrides()
{
    if (!mOverrideDirty) return;
    // Cleared before the reload, so an override changed while reloading stays marked for the next
    // commit.
    mOverrideDirty = false;
    ReloadBehaviors();
}

// Leaves the overrides alone; a later LoadBehaviors chooses an audio behaviour again.
void PVehicle::ReleaseBehaviorAudio() { ReleaseBehavior(Mechanic(BEHAVIOR_MECHANIC_AUDIO)); }

void PVehicle::DoBehaviorSimulate(UCrc32 mechanic, float dt)
{
    // Does nothing when the mechanic has no behaviour loaded.
    if (Behavior* behavior = FindBehavior(mechanic)) behavior->DoSimulate(dt);
}

void PVehicle::SetAnimating(bool animating)
{
    if (animating == mAnimating) return;
    // Overrides outrank the spline rules in the lookup, so one left here could keep the animated
    // classes from loading. They are dropped on leaving animation too.
    mBehaviorOverrides.clear();
    // Set before the reload because the lookup reads it; the AI is paused afterwards so that the
    // pause reaches the behaviour the reload leaves in place.
    mAnimating = animating;
    ReloadBehaviors();
    PauseBehavior(Mechanic(BEHAVIOR_MECHANIC_AI), mAnimating);
    // OnBehaviorChange passes the flag on when the rigid body changes; this call does not depend
    // on such a change.
    if (mCollisionBody != nullptr) mCollisionBody->SetAnimating(mAnimating);
}

void PVehicle::OnBehaviorChange(const UCrc32& mechanic)
{
    PhysicsObject::OnBehaviorChange(mechanic);
    // All lookups come before the branches below, which use the refreshed pointers.
    Refresh(*this, mechanic, mAI);
    Refresh(*this, mechanic, mInput);
    Refresh(*this, mechanic, mRenderable);
    Refresh(*this, mechanic, mAudible);
    Refresh(*this, mechanic, mCollisionBody);
    Refresh(*this, mechanic, mArticulation);
    Refresh(*this, mechanic, mSuspension);
    Refresh(*this, mechanic, mEngine);
    Refresh(*this, mechanic, mTranny);

    if (mechanic == Mechanic(BEHAVIOR_MECHANIC_RIGIDBODY)) {
        if (mCollisionBody != nullptr) mCollisionBody->SetAnimating(mAnimating);
    } else if (mechanic == Mechanic(BEHAVIOR_MECHANIC_SUSPENSION)) {
        // Brings a new suspension to the speed the body already has, so a swap on the move does
        // not start it from its own initial state.
        if (mSuspension != nullptr && mCollisionBody != nullptr) mSuspension->MatchSpeed(ForwardSpeed());
    } else if (mechanic == Mechanic(BEHAVIOR_MECHANIC_ENGINE)) {
        // The replacing engine starts with the NOS the old one had.
        if (mEngine != nullptr) {
            // ChargeNOS takes a difference, which may be negative: with 0.6 saved and 1.0 in the
            // new engine it is charged by -0.4.
            mEngine->ChargeNOS(mStartingNOS - mEngine->GetNOSCapacity());
            if (mCollisionBody != nullptr) mEngine->MatchSpeed(ForwardSpeed());
        }
    }
}
