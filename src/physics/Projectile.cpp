// Projectiles: construction, launch, propulsion, the straight-flying step,
// collisions, the render transform and the impact.
#include "physics/Projectile.h"

#include <algorithm>
#include <cmath>

#include "attrib/AttribHash.h"
#include "core/math/bCoordSys.h"
#include "core/memory/MemoryOperators.h"
#include "events/messages/Messages.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsInertia.h"
#include "physics/dynamics/DynamicsVector.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eModel.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sound/PickupEvent.h"

// Carries a projectile through the states ready, launching, launched, destroying and destroyed.
// Launch reads the sender's pose, loads the rigid body behaviour and starts the smoke. In flight,
// OnTaskSimulate pushes and steers the body, while OnTask turns its motion into the matrices that
// Render draws with. A collision, a reached aim point or a spent active time leads to
// DestroyProjectile, after which OnTask only counts down the destroying time. The smoke emitter
// has to be set before the launch, since that is where it is switched on.
float Tweak_ProjectileModelScale = 1.0f;
// How far ahead of the sender, along the heading, LaunchProjectile places the start.
float Tweak_ProjectileSpawnModifier = 2.6f;
// Scales the sender's velocity into the projectile's first velocity.
float Tweak_ProjectileSpeedModifier = 1.5f;
// Shifts the aim point along the target's forward vector; being negative, it puts the point behind
// the target's position.
float Tweak_ProjectileTargetPositionModifier = -1.5f;

namespace {

// Where the target is told it is aimed at and when it is let go.
const EventSys::Hash32 kTargetNotifyPort("Gameplay");
// The straight-flying form hits within this squared distance of its aim.
constexpr float kHitDistanceSq = 4.0f;

const UCrc32& RigidBodyMechanic()
{
    static const UCrc32 mechanic(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32());
    return mechanic;
}

using Dynamics::Vec::Dot;
using Dynamics::Vec::Scale;
using Dynamics::Vec::Sub;
// v made one long; a zero v stays zero.
UMath::Vector3 UnitOrZero(const UMath::Vector3& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f ? Scale(v, 1.0f / length) : v;
}
// Positions and velocities must pass through here before they go into a matrix or a render angle:
// the simulation has y up, while the render side turns about z.
bVector3 ToRender(const UMath::Vector3& v)
{
    bVector3 out;
    CoordSys::SimToRender(out, bVector3(v.x, v.y, v.z));
    return out;
}
// Overwrites the whole matrix, so a rotation held in it is lost.
void PlaceAt(bMatrix4& m, const UMath::Vector3& position)
{
    const bVector3 p = ToRender(position);
    m.v0 = bVector4(1.0f, 0.0f, 0.0f, 0.0f);
    m.v1 = bVector4(0.0f, 1.0f, 0.0f, 0.0f);
    m.v2 = bVector4(0.0f, 0.0f, 1.0f, 0.0f);
    m.v3 = bVector4(p.x, p.y, p.z, 1.0f);
}

}  // namespace

// ---- Construction and the end ---------------------------------------------------------

Projectile::Projectile(ISimable* sender, eModel* model, const char* name, ISimable* target)
    : PhysicsObject("projectile", name, SIMABLE_PROJECTILE, nullptr, 0),
      mProjectileState(STATE_READY),
      mHitSimable(nullptr),
      mImpactPosition{0.0f, 0.0f, 0.0f},
      mSenderSimable(sender),
      mTargetSimable(target),
      mOrientation{0.0f, 0.0f, 0.0f},
      mAttributes(GetAttributes()),
      mLaunchingTime(mAttributes.LAUNCHING_TIME()),
      mActiveTime(mAttributes.ACTIVE_TIME()),
      mDestroyingTime(mAttributes.DESTROYING_TIME()),
      mModel(nullptr),
      mCollisionBody(nullptr),
      mGeometry(nullptr),
      mDimension(nullptr),
      mSmokeEffectEmitter(nullptr),
      mOnImpactEffectEmitter(nullptr),
      mProjectileModel(model),
      mRBSpecs(RigidBody::LookupSpecs(this))
{
    // Gives the matrices valid contents before the first launch or step fills them.
    PlaceAt(mSmokeEffectEmitterMatrix, mImpactPosition);
    PlaceAt(mOnImpactEffectEmitterMatrix, mImpactPosition);
    PlaceAt(mProjectileMat, mImpactPosition);
    LoadVisuals();
    Sim::Collision::AddListener(this, GetInstanceHandle(), "Projectile");
}

void Projectile::LoadVisuals()
{
    bVector3 min, max;
    // A model with a bounding box is required, because Launch reads mDimension without checking
    // it.
    if (mProjectileModel == nullptr || !mProjectileModel->GetBoundingBox(&min, &max)) bAssertFail("false", "Projectile", __LINE__);
    mDimension = new (kMemCategory_Physics, "Projectile", 0) UMath::Vector4{
        max.x * Tweak_ProjectileModelScale, max.y * Tweak_ProjectileModelScale, max.z * Tweak_ProjectileModelScale,
        0.0f};
}

Projectile::~Projectile()
{
    if (mModel != nullptr) {
        IModel* model = mModel;
        // Cleared before the detach, so that OnDetached does not recognise the model and call Kill
        // on an object already being destroyed.
        mModel = nullptr;
        Detach(static_cast<UCOM::IUnknown*>(model));
    }
    ReleaseEffects();
    // The body was given mGeometry at launch, so it has to go before the bounds are deleted below.
    ReleaseBehavior(RigidBodyMechanic());
    // The dispatcher may already be gone when the simulation shuts down.
    if (Sim::Internal::CDispatcher::Exists()) Sim::Collision::RemoveListener(this);
    delete mGeometry;
    delete mDimension;
}

// The particle system owns the effects once they were handed to it: the
// projectile lets go of them, switched off, and the particle system deletes
// them, so that neither is deleted twice.
void Projectile::ReleaseEffects()
{
    // Walks the addresses of the two slots so that each can be nulled. Unsubscribing matters
    // because the deletion callback holds a raw pointer to this projectile.
    for (AcidEffect** effect : {&mSmokeEffectEmitter, &mOnImpactEffectEmitter}) {
        if (*effect == nullptr) continue;
        (*effect)->Disable();
        (*effect)->UnSubscribe();
        *effect = nullptr;
    }
}

void Projectile::Kill()
{
    // Collision response and triggers stop at once, ahead of the base class's own handling.
    if (mCollisionBody != nullptr) {
        mCollisionBody->DisableModeling();
        mCollisionBody->DisableTriggering();
    }
    PhysicsObject::Kill();
}

void Projectile::OnDetached(IAttachable* other)
{
    // Losing the model ends the projectile. The pointer is dropped first, and the dying check
    // keeps Kill from being entered a second time.
    if (mModel != nullptr && UCOM::ComparePtr(other, mModel)) {
        mModel = nullptr;
        if (!IsDying()) Kill();
    }
    PhysicsObject::OnDetached(other);
}

void Projectile::OnBehaviorChange(const UCrc32& mechanic)
{
    // Runs after each load or release of a behaviour, whatever the mechanic. The pointer is nulled
    // first because a query that finds nothing may leave it alone, and it would then still point
    // into a released body.
    mCollisionBody = nullptr;
    QueryBehavior(RigidBodyMechanic(), &mCollisionBody);
    PhysicsObject::OnBehaviorChange(mechanic);
}

EventSequencer::IEngine* Projectile::GetEventSequencer() { return mModel ? mModel->GetEventSequencer() : nullptr; }

// ---- Effects -------------------------------------------------------------------------------

void Projectile::NotifyAcidEffectDelete(void* owner, AcidEffect* effect)
{
    // The owner is the pointer TakeEmitter subscribed with, a Projectile passed as void. Emptying
    // the matching slot keeps later steps from using a deleted effect.
    Projectile* projectile = static_cast<Projectile*>(owner);
    if (projectile->mSmokeEffectEmitter == effect) projectile->mSmokeEffectEmitter = nullptr;
    if (projectile->mOnImpactEffectEmitter == effect) projectile->mOnImpactEffectEmitter = nullptr;
}

void Projectile::TakeEmitter(AcidEffect*& slot, AcidEffect* effect)
{
    // Stored before the null check, so that passing null empties the slot.
    slot = effect;
    if (effect == nullptr) return;
    effect->SubscribeToDeletion(this, NotifyAcidEffectDelete);
    // The effect is handed over switched off; Launch turns on the smoke and DestroyProjectile the
    // impact effect.
    effect->Disable();
    gEmitterSystem.AddAcidEffect(effect);
}

void Projectile::SetSmokeEmitter(AcidEffect* effect) { TakeEmitter(mSmokeEffectEmitter, effect); }

void Projectile::SetOnImpactEmitter(AcidEffect* effect) { TakeEmitter(mOnImpactEffectEmitter, effect); }

// ---- Launch and flight -----------------------------------------------------------------------

bool Projectile::SenderPose(UMath::Vector3& position, UMath::Vector3& velocity, UMath::Vector3& forward) const
{
    const IRigidBody* body = mSenderSimable ? mSenderSimable->GetRigidBody() : nullptr;
    // Without a sender or its body the outputs stay unset. Both launch methods then return at once
    // and the projectile remains ready.
    if (body == nullptr) return false;
    position = body->GetPosition();
    velocity = body->GetLinearVelocity();
    body->GetForwardVector(forward);
    return true;
}

void Projectile::LaunchProjectile()
{
    UMath::Vector3 position, velocity, forward;
    if (!SenderPose(position, velocity, forward)) return;
    // Only the forward vector is used from this pose; Launch reads the sender again for position
    // and velocity.
    Launch(forward, Tweak_ProjectileSpawnModifier, "Projectile");
}

void Projectile::Launch(const UMath::Vector3& heading, float offset, const char* tag)
{
    UMath::Vector3 position, velocity, forward;
    if (!SenderPose(position, velocity, forward)) return;
    if (mTargetSimable != nullptr) MNotifyVehicleTargeted(mTargetSimable->GetInstanceHandle()).Enqueue(kTargetNotifyPort, 0);
    // The heading need not be of unit length. With the sender at x = 10, heading (2, 0, 0) and
    // offset 2.6, the orientation is (1, 0, 0) and the start x is 12.6.
    mOrientation = UnitOrZero(heading);
    const UMath::Vector3 start{position.x + mOrientation.x * offset, position.y + mOrientation.y * offset,
                               position.z + mOrientation.z * offset};

    const UMath::Vector3 half{mDimension->x * 0.5f, mDimension->y * 0.5f, mDimension->z * 0.5f};
    // Allocated once and kept by the projectile until its destructor; a later call only refreshes
    // the dimensions.
    if (mGeometry == nullptr) mGeometry = new (kMemCategory_Car, tag, 0) CollisionGeometry::Bounds{};
    mGeometry->fHalfDimensions.Compress(half);

    const float mass = mAttributes.MASS();
    const Dynamics::Inertia::Tensor box =
        Dynamics::Inertia::Box(mass, mDimension->x * 2.0f, mDimension->y * 2.0f, mDimension->z * 2.0f);
    const UMath::Vector3 inertia{box.x * 2.0f, box.y * 2.0f, box.z * 2.0f}, zero{0.0f, 0.0f, 0.0f};
    const RBComplexParams body{start, zero, zero, UMath::Matrix4::kIdentity, mass, inertia, half, true, mGeometry, 0u};
    LoadBehavior(RigidBodyMechanic(), UCrc32("RigidBody"), Sim::Param::Of(body));
    // The pointer is null if the behaviour could not be built. A sender moving at 20 gives the
    // projectile a first speed of 30.
    if (IRigidBody* rb = GetRigidBody()) rb->SetLinearVelocity(Scale(velocity, Tweak_ProjectileSpeedModifier));

    if (mSmokeEffectEmitter != nullptr) {
        PlaceAt(mSmokeEffectEmitterMatrix, start);
        mSmokeEffectEmitter->MoveTo(&mSmokeEffectEmitterMatrix);
        mSmokeEffectEmitter->Enable();
    }
    // From here on GetPosition asks the base class instead of answering zero, so the body has to
    // be loaded by now.
    mProjectileState = STATE_LAUNCHING;
}

void Projectile::Propel(float k)
{
    IRigidBody* body = GetRigidBody();
    if (body == nullptr) return;
    const bool launching = mProjectileState == STATE_LAUNCHING;
    const float target = (launching ? mAttributes.LAUNCH_SPEED() : mAttributes.CRUISE_SPEED()) * kKphToMps;
    const float lift = launching ? mAttributes.LAUNCH_LIFT() : mAttributes.CRUISE_LIFT();
    const float mass = body->GetMass();
    // The push is proportional to the missing speed and turns into braking above the target. At 40
    // m/s with a target of 180 km/h, which is 50 m/s, gain 2, mass 10 and k 1, it is 10 * 2 * 10 =
    // 200.
    const float push = (target - body->GetSpeed()) * mAttributes.PROPULSION_GAIN() * mass * k;
    UMath::Vector3 force = Scale(mOrientation, push);
    // Replaces the vertical part of the push instead of adding to it, so height is governed by the
    // lift attribute alone. The factor mass makes lift an acceleration; k does not affect it.
    force.y = lift * mass;
    body->ResolveForce(force);
}

UMath::Vector3 Projectile::AimPoint() const
{
    // The caller must have checked that there is a target.
    const UMath::Vector3& position = mTargetSimable->GetPosition();
    UMath::Vector3 forward{0.0f, 0.0f, 1.0f};
    if (const IRigidBody* body = mTargetSimable->GetRigidBody()) body->GetForwardVector(forward);
    // A target at z = 10 facing +z is aimed at z = 8.5. One without a body is taken to face +z.
    const float m = Tweak_ProjectileTargetPositionModifier;
    return {position.x + forward.x * m, position.y + forward.y * m, position.z + forward.z * m};
}

void Projectile::HitTarget(const UMath::Vector3& point)
{
    // Hit object and impact point are set first, because DestroyProjectile places the impact
    // effect at mImpactPosition.
    mHitSimable = mTargetSimable;
    mImpactPosition = point;
    DestroyProjectile();
}

bool Projectile::HitAim(float hitDistanceSq, UMath::Vector3& toAim, float& distanceSq)
{
    const UMath::Vector3 aim = AimPoint();
    // Needs both a target and a rigid body. Vector and squared distance are filled in on a miss
    // too, since the caller steers by them.
    toAim = Sub(aim, GetRigidBody()->GetPosition());
    distanceSq = Dot(toAim, toAim);
    // Compares squares to avoid a root: the limit 4 stands for a distance of 2.
    if (distanceSq > hitDistanceSq) return false;
    HitTarget(aim);
    return true;
}

bool Projectile::CountLaunching(float dt)
{
    mLaunchingTime -= dt;
    // Reaching exactly zero is not the end yet: 0.5 left at steps of 0.25 goes to 0.25, 0 and
    // -0.25, so the third step returns true.
    return mLaunchingTime < 0.0f;
}

void Projectile::CountActive(float dt)
{
    mActiveTime -= dt;
    if (mActiveTime < 0.0f) DestroyProjectile();
}

void Projectile::OnTaskSimulate(float dt)
{
    if (mProjectileState == STATE_LAUNCHING) {
        Propel(1.0f);
        // While launching there is no homing and the active time does not run; both begin with the
        // next step.
        if (CountLaunching(dt)) mProjectileState = STATE_LAUNCHED;
        return;
    }
    if (mProjectileState != STATE_LAUNCHED) return;
    IRigidBody* body = GetRigidBody();
    if (mTargetSimable != nullptr && body != nullptr) {
        UMath::Vector3 to;
        float distanceSq;
        // On a hit the projectile is already being destroyed, so nothing more may steer or push
        // it.
        if (HitAim(kHitDistanceSq, to, distanceSq)) return;
        // The horizontal velocity turns towards the aim, fully inside the homing radius.
        const float turn = distanceSq <= mAttributes.HOMING_RADIUS_SQ()
                               ? 1.0f
                               : std::clamp(dt * mAttributes.TURN_RATE(), 0.0f, 1.0f);
        const UMath::Vector3 v = body->GetLinearVelocity();
        const float speedXZ = std::sqrt(v.x * v.x + v.z * v.z);
        // The wanted velocity has the present horizontal speed, so homing changes direction and
        // leaves speed to Propel.
        const UMath::Vector3 want = Scale(UnitOrZero(UMath::Vector3{to.x, 0.0f, to.z}), speedXZ);
        // With turn 0.25, a velocity of (10, 0) in x and z and a wanted (0, 10) become (7.5, 2.5).
        // The vertical velocity is passed through untouched.
        const UMath::Vector3 turned{v.x + (want.x - v.x) * turn, v.y, v.z + (want.z - v.z) * turn};
        body->SetLinearVelocity(turned);
        // A projectile without horizontal motion keeps its last orientation; a zero one would
        // leave Propel no direction to push in.
        if (turned.x != 0.0f || turned.z != 0.0f) mOrientation = UnitOrZero(UMath::Vector3{turned.x, 0.0f, turned.z});
    }
    // Comes after the turn, so that the push already follows the new orientation.
    Propel(1.0f);
    CountActive(dt);
}

void Projectile::DestroyProjectile()
{
    // Stops the body where it is. It stays loaded until the destructor or another release.
    if (IRigidBody* body = GetRigidBody()) {
        body->SetLinearVelocity(UMath::Vector3::kZero);
        body->SetAngularVelocity(UMath::Vector3::kZero);
    }
    if (mCollisionBody != nullptr) mCollisionBody->DisableModeling();
    if (mSmokeEffectEmitter != nullptr) mSmokeEffectEmitter->Disable();
    if (mOnImpactEffectEmitter != nullptr) {
        PlaceAt(mOnImpactEffectEmitterMatrix, mImpactPosition);
        mOnImpactEffectEmitter->MoveTo(&mOnImpactEffectEmitterMatrix);
        mOnImpactEffectEmitter->Enable();
    }
    // From now on collisions, services and simulation steps are ignored, and GetPosition answers
    // with the impact point.
    mProjectileState = STATE_DESTROYING;
    if (mTargetSimable != nullptr)
        MNotifyVehicleTargetLost(mTargetSimable->GetInstanceHandle()).Enqueue(kTargetNotifyPort, 0);
}

void Projectile::LoseTarget()
{
    if (mTargetSimable == nullptr) return;
    // Sent before the pointer is cleared, as the handle comes from the target. With the target
    // gone, later steps no longer steer and DestroyProjectile sends no second notice.
    MNotifyVehicleTargetLost(mTargetSimable->GetInstanceHandle()).Enqueue(kTargetNotifyPort, 0);
    mTargetSimable = nullptr;
}

const UMath::Vector3& Projectile::GetPosition() const
{
    // The first two cases do not depend on a rigid body, which exists only from the launch
    // onwards.
    if (mProjectileState == STATE_DESTROYING || mProjectileState == STATE_DESTROYED) return mImpactPosition;
    if (mProjectileState == STATE_READY) return UMath::Vector3::kZero;
    return PhysicsObject::GetPosition();
}

// ---- Collisions, tasks and drawing -------------------------------------------------------------

void Projectile::OnCollision(const Sim::Collision::Info& info)
{
    const HSIMABLE self = GetInstanceHandle();
    // The listener may be told of collisions between other objects.
    if (info.objA != self && info.objB != self) return;
    // The first hit counts; later contacts must not move the impact point or restart the
    // destruction.
    if (mProjectileState == STATE_DESTROYING || mProjectileState == STATE_DESTROYED) return;
    if (info.type == Sim::Collision::Info::GROUND) return;
    const HSIMABLE other = info.objA == self ? info.objB : info.objA;
    // The projectile starts close to its sender, so contact with it is ignored during the
    // launching phase. After that the sender can be hit like anything else.
    if (mProjectileState == STATE_LAUNCHING && mSenderSimable != nullptr && other != nullptr &&
        other == mSenderSimable->GetInstanceHandle())
        return;
    mImpactPosition = info.position;
    // Only a collision with an object has a simable to look up; a world hit leaves mHitSimable as
    // it was.
    if (info.type == Sim::Collision::Info::OBJECT) mHitSimable = ISimable::FindInstance(other);
    if (info.type == Sim::Collision::Info::WORLD) {
        const unsigned long sound = Attrib::StringHash32("projectile_impact");
        zyl::Audio::PickupEvent::PlaySingleShotPickup(sound, this);
    }
    DestroyProjectile();
}

bool Projectile::OnService(HSIMSERVICE service, Sim::Packet* packet)
{
    // Once the impact has begun, the base class is no longer asked to serve the body.
    if (mProjectileState == STATE_DESTROYING || mProjectileState == STATE_DESTROYED) return false;
    return PhysicsObject::OnService(service, packet);
}

bool Projectile::OnTask(HSIMTASK task, float dt)
{
    // Only the simulate task drives the states; other tasks go straight to the base class.
    if (task != GetSimulateTask()) return PhysicsObject::OnTask(task, dt);
    switch (mProjectileState) {
    case STATE_READY:
        break;
    case STATE_LAUNCHING:
    case STATE_LAUNCHED: {
        const IRigidBody* body = GetRigidBody();
        // Without a body the matrices keep their last contents, and the base class still gets the
        // task.
        if (body == nullptr) break;
        const bVector3 v = ToRender(body->GetLinearVelocity());
        // The model points along -x: turn it from there to the horizontal velocity.
        const float angle = std::atan2(v.y, v.x) - std::atan2(0.0f, -1.0f);
        const float turns = angle / (2.0f * 3.14159265f);
        // A full turn is 65536 units. A render velocity along +y gives a quarter turn less a half
        // turn, -0.25, so about -16384, which the mask wraps to 49152. Going through int matters,
        // because converting a negative float directly to an unsigned type is undefined.
        const unsigned short angle16 = static_cast<unsigned short>(static_cast<int>(turns * 65536.0f) & 0xffff);
        bMatrix4 rotation;
        PlaceAt(rotation, UMath::Vector3::kZero);
        eRotateZ(&mProjectileMat, &rotation, angle16);
        const bVector3 p = ToRender(body->GetPosition());
        // The position is written after the rotation, which was built around the origin.
        mProjectileMat.v3 = bVector4(p.x, p.y, p.z, 1.0f);
        PlaceAt(mSmokeEffectEmitterMatrix, body->GetPosition());
        break;
    }
    case STATE_DESTROYING:
        // The base class is not called in this state, so the impact plays out on the timer alone.
        mDestroyingTime -= dt;
        if (mDestroyingTime < 0.0f) {
            if (mOnImpactEffectEmitter != nullptr) mOnImpactEffectEmitter->Disable();
            mProjectileState = STATE_DESTROYED;
        }
        return true;
    case STATE_DESTROYED:
        return true;
    default:
        bAssertFail("false", "Projectile", __LINE__);
    }
    return PhysicsObject::OnTask(task, dt);
}

void Projectile::Render(eView* view)
{
    // The model is drawn only in flight; it vanishes on impact while the effect plays on.
    if (mProjectileState != STATE_LAUNCHING && mProjectileState != STATE_LAUNCHED) return;
    if (view != nullptr) view->Render(mProjectileModel, &mProjectileMat, 0, nullptr);
    // The smoke follows the matrix that OnTask last filled, even when there is no view to draw
    // into.
    if (mSmokeEffectEmitter != nullptr) mSmokeEffectEmitter->MoveTo(&mSmokeEffectEmitterMatrix);
}
