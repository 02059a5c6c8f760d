// Explosions: the factory, the growing sphere and the push it gives each
// body it overlaps that can be exploded.
#include "physics/Explosion.h"

#include <algorithm>

#include "core/com/UCOMFactory.h"
#include "core/memory/MemoryOperators.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/IExplodeable.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimpleBody.h"

namespace {

// Registers a factory prototype that builds an explosion from its request, then runs it step by
// step. Each simulation step first tests the sphere at its current size against the bodies marked
// in its collision map, then grows it or kills it. A body that passes the distance test and the
// exact intersection test is handed to its owner's explosion handler. Push and TellCause are
// static helpers which such a handler can call back into, as the vehicle does.
UCOM::Factory<Sim::Param, ISimable, UCrc32>::Prototype gExplosionPrototype(UCrc32("Explosion"), Explosion::Construct);

// Simple-body flags of the sphere: tested against full bodies as a moving
// sphere, never against another explosion's sphere, and hits triggers.
constexpr unsigned int kSphereFlags = 0xc100;
// Map bits: 64 full-body slots, then 96 simple-body slots.
constexpr unsigned int kMapBits = RigidBody::kMaxBodies + SimpleRigidBody::kMaxBodies;

const UCrc32& RigidBodyMechanic()
{
    // Built on the first call, so the hash does not depend on the order in which global objects
    // are constructed.
    static const UCrc32 mechanic(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32());
    return mechanic;
}

float Dot(const UMath::Vector3& a, const UMath::Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

ISimable* Explosion::Construct(Sim::Param param)
{
    // The request holds its position by reference, so the caller's vector must outlive this call.
    const ExplosionParams& params = *param.As<ExplosionParams>();
    if (!Sim::CanSpawnSimpleRigidBody(params.fPosition, true)) return nullptr;
    return new (kMemCategory_Physics, "Explosion", 0) Explosion(params);
}

Explosion::Explosion(const ExplosionParams& params)
    : PhysicsObject("explosion", "default", SIMABLE_EXPLOSION, nullptr, 0),
      IExplosion(this),
      mExpansionSpeed(params.fExpansionSpeed),
      mExpansionRadius(params.fRadius),
      mSource(params.fSource),
      mIRBSimple(nullptr),
      mEffectSource(params.fEffectSource),
      mCausality(nullptr),
      mCauseTime(0.0f),
      mDamages(params.fDamage),
      mTargets(params.fTargets)
{
    const UMath::Vector3 zero{0.0f, 0.0f, 0.0f};
    // A start radius below the minimum is raised to it: a request for 0 begins at 0.01 m.
    const RBSimpleParams body{params.fPosition, zero, zero, UMath::Matrix4::kIdentity,
                              std::max(params.fStartRadius, kMinRadius), 1.0f};
    LoadBehavior(RigidBodyMechanic(), UCrc32("SimpleRigidBody"), Sim::Param::Of(body));
    // If the source model cannot be found, the explosion has a null cause and time 0 until
    // SetCausality gives it one.
    if (const IModel* source = IModel::FindInstance(mSource)) {
        mCausality = source->GetCausality();
        mCauseTime = source->GetCausalityTime();
    }
}

Explosion::~Explosion() = default;

const UMath::Vector3& Explosion::GetOrigin() const
{
    const IRigidBody* body = GetRigidBody();
    // The result is a reference, so the fallback has to be a lasting constant and not a local.
    return body ? body->GetPosition() : UMath::Vector3::kZero;
}

float Explosion::GetRadius() const
{
    const IRigidBody* body = GetRigidBody();
    return body ? body->GetRadius() : 0.0f;
}

void Explosion::SetCausality(HCAUSE cause, float time)
{
    mCausality = cause;
    mCauseTime = time;
}

void Explosion::OnBehaviorChange(const UCrc32& mechanic)
{
    // Cleared before the query, so a failed one leaves null, which TestCollisions takes as nothing
    // to test.
    mIRBSimple = nullptr;
    if (QueryBehavior(mechanic, &mIRBSimple) && mIRBSimple != nullptr) mIRBSimple->ModifyFlags(0, kSphereFlags);
    PhysicsObject::OnBehaviorChange(mechanic);
}

void Explosion::OnTaskSimulate(float dt)
{
    // Testing comes before growth, so bodies meet the radius the sphere had at the start of the
    // step.
    TestCollisions(dt);
    IRigidBody* body = GetRigidBody();
    if (body == nullptr) return;
    const float radius = body->GetRadius() + mExpansionSpeed * dt;
    // A radius that lands exactly on the maximum is still applied; the explosion dies on the step
    // that would pass it.
    if (radius > mExpansionRadius)
        Kill();
    else
        body->SetRadius(radius);
}

void Explosion::TestCollisions(float dt)
{
    if (mIRBSimple == nullptr) return;
    const SimCollisionMap* map = mIRBSimple->GetCollisionMap();
    if (map == nullptr || !map->CollisionWithAny()) return;
    const IRigidBody* self = GetRigidBody();
    const float radius = self->GetRadius();
    Dynamics::Collision::Geometry sphere;
    sphere.Set(UMath::Matrix4::kIdentity, self->GetPosition(), UMath::Vector3{radius, radius, radius},
               Dynamics::Collision::Geometry::SPHERE, UMath::Vector3::kZero);
    for (unsigned int bit = 0; bit < kMapBits; ++bit) {
        // Bits are packed 64 to a word. Bit 70 is bit 6 of word 1 and stands for simple body 6.
        if (((map->fBitMap[bit / 64] >> (bit % 64)) & 1u) == 0) continue;
        IRigidBody* body = bit < RigidBody::kMaxBodies ? RigidBody::Get(bit) : SimpleRigidBody::Get(bit - 64);
        if (body == nullptr) continue;
        // Without a source model there is nothing to spare.
        if (!mEffectSource && mSource != nullptr) {
            // The source is recognised by its model handle, so a body whose owner has no
            // renderable is never spared.
            const ISimable* owner = body->GetOwner();
            const IRenderable* renderable = nullptr;
            if (owner != nullptr && owner->QueryInterface(&renderable) &&
                renderable->GetModelHandle() == mSource)
                continue;
        }
        OnCollide(body, dt, radius, sphere);
    }
}

void Explosion::OnCollide(IRigidBody* body, float dt, float radius, const Dynamics::Collision::Geometry& sphere)
{
    ISimable* owner = body->GetOwner();
    IExplodeable* target = nullptr;
    if (owner == nullptr || !owner->QueryInterface(&target)) return;
    const UMath::Vector4& centre = sphere.GetPosition();
    const UMath::Vector3& position = body->GetPosition();
    const UMath::Vector3 d{position.x - centre.x, position.y - centre.y, position.z - centre.z};
    const float reach = radius + body->GetRadius();
    // A cheap sphere test on squared distances, which saves a square root. Radii 3 and 2 give a
    // reach of 5, so a body at distance 5 or more is dropped.
    if (Dot(d, d) >= reach * reach) return;

    UMath::Matrix4 matrix;
    body->GetMatrix4(matrix);
    UMath::Vector3 dimension;
    body->GetDimension(dimension);
    Dynamics::Collision::Geometry box;
    box.Set(matrix, position, dimension, Dynamics::Collision::Geometry::BOX, UMath::Vector3::kZero);
    // The intersection test takes pointers it may write through, so it gets a copy and the shared
    // sphere stays intact for the next body. The box also receives the result, from which normal
    // and point are read.
    Dynamics::Collision::Geometry probe = sphere;
    if (!Dynamics::Collision::Geometry::FindIntersection(&probe, &box, &box)) return;
    const UMath::Vector3 normal{box.GetCollisionNormal().x, box.GetCollisionNormal().y, box.GetCollisionNormal().z};
    const UMath::Vector3 point{box.GetCollisionPoint().x, box.GetCollisionPoint().y, box.GetCollisionPoint().z};
    target->OnExplosion(normal, point, dt, this);
}

// ---- The push that every explodable body shares ------------------------------------------

void Explosion::Push(IRigidBody* body, const UMath::Vector3& normal, const UMath::Vector3& point, float dt,
                     float target)
{
    if (body == nullptr || dt <= 0.0f) return;
    UMath::Vector3 velocity;
    body->GetPointVelocity(point, velocity);
    // Only the speed along the normal counts. A point already moving at the target speed or faster
    // is left alone, so the push never slows it.
    const float along = Dot(velocity, normal);
    if (along >= target) return;
    // Force is mass times speed change over time. With target 10, along 4, mass 1000 and dt 0.02
    // it is 6 * 1000 / 0.02 = 300000.
    const float scale = (target - along) * body->GetMass() / dt;
    body->ResolveForce(UMath::Vector3{normal.x * scale, normal.y * scale, normal.z * scale}, point);
}

void Explosion::TellCause(ISimable* target, IExplosion* explosion)
{
    // A target that already has a cause keeps it, and nobody is told.
    if (target->GetCausality() != nullptr || explosion->GetCausality() == nullptr) return;
    if (ICause* cause = ICause::FindInstance(explosion->GetCausality())) cause->OnCausedExplosion(explosion, target);
}
