// World collisions of a full rigid body: the collider around it, boxes of
// world objects, barrier walls and collision instances, the impulse against
// each, the wall reactions of player cars and the records they post.
#include <cmath>

#include "core/umath/UMath.h"
#include "devlink/ScreenPrintf.h"
#include "events/EventSys.h"
#include "events/generated/EventClasses.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimSurface.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WCollider.h"
#include "world/WCollisionItems.h"
#include "world/WWorldPos.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;
using Dynamics::Collision::Moment;
using Dynamics::Collision::Plane;

// Prints wall contacts of the player's body on screen from ResolveWorldCollision when set.
bool Tweak_ShowWallCollisionInfo = false;

namespace {

const UMath::Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr int kWorldIterations = 16;
// UpdateCollider uses this when the active radius is smaller, so a body of radius 0.4 still
// gathers the world within 3.
constexpr float kMinColliderRadius = 3.0f;
// Gives a world object's moment a mass and inertia. The object is also marked immobile, so it is
// not meant to move.
constexpr float kWorldObjectMass = 1000000.0f;
// Speed at which a wall reaction shifts the centre of gravity fully (80 mph).
constexpr float kFullReactionSpeed = 35.7624f;
// |n . forward| from which a wall is hit head-on (45 degrees).
constexpr float kHeadOn = 0.707f;

float WallFrictionScale(const Attrib::Collection* surface)
{
    // The surface is null for barrier and instance hits whose fType is not 2, as OnWCollide passes
    // them on.
    return SimSurface(surface).WALL_FRICTION_SCALE();
}

}  // namespace

void RigidBody::PostCollision(const Sim::Collision::Info& info)
{
    // Without the event system the record is dropped, while the collision response itself still
    // stands.
    if (!EventSys::Exists()) return;
    // The event is built in memory that EventSys hands out, so nothing here keeps or deletes it.
    new (EventSys::Event::Allocate(sizeof(ECollision), 0)) ECollision(info);
}

void RigidBody::FillWorldRecord(Sim::Collision::Info& info, const Moment& moment, const UMath::Vector3& normal,
                                const UMath::Vector3& point, const UMath::Vector3& velocityBefore) const
{
    const State& s = *mState;
    info.normal = normal;
    info.position = point;
    info.objA = OwnerHandle();
    // The caller passes the velocity from before the impulse, since the record describes how the
    // body came in.
    info.objAVel = velocityBefore;
    info.sliding = moment.mFrictionState == Dynamics::Collision::Dynamic ? 1u : 0u;
    info.slidingVel = moment.mSlidingVelocity;
    info.closingVel = moment.mClosingVelocity;
    info.force = Length(moment.mForce);
    // A force of 8000 on a mass of 1600 gives 5. The world side has no impulse, and a massless
    // body reports zero rather than dividing by it.
    info.impulseA = s.mass > 0.0f ? info.force / s.mass : 0.0f;
    info.impulseB = 0.0f;
    info.armA = ToBody(Sub(point, s.position), s.bodyMatrix);
}

void RigidBody::SetUpContact(Plane& plane, Moment& moment, const UMath::Vector3& point, const UMath::Vector3& normal,
                             float staticFriction, float kineticFriction, float frictionScale,
                             const UMath::Vector3& elasticity) const
{
    plane.point = point;
    plane.normal = normal;
    plane.friction.mUs = staticFriction;
    // Sliding friction may not exceed static friction: 0.6 static with 0.8 kinetic gives 0.6 for
    // both. The surface scale follows the cap.
    plane.friction.mUk = VU0_floatmin(kineticFriction, staticFriction);
    plane.friction *= frictionScale;
    moment.mElasticity = ElasticityAlong(normal, elasticity);
}

float RigidBody::ElasticityAlong(const UMath::Vector3& normal, const UMath::Vector3& elasticity) const
{
    // Each body axis has its own elasticity, weighted by how far the normal lies along it. A
    // body-space normal (0.6, 0, 0.8) with elasticity (0.5, 0.1, 0.5) gives the length of (0.3, 0,
    // 0.4), which is 0.5. The sign of the normal drops out, so both bodies of a pair can use the
    // same one.
    return Length(Mul(ToBody(normal, mState->bodyMatrix), elasticity));
}

HSIMABLE RigidBody::OwnerHandle() const
{
    const ISimable* owner = GetIOwner();
    return owner != nullptr ? owner->GetInstanceHandle() : nullptr;
}

// Builds each primitive's geometry from the current state just before its test. A test may push
// the body, and the next primitive then starts from the corrected position.
template <class Test>
void RigidBody::ForEachWorldPrimitive(const Test& test)
{
    for (Primitive* p = mPrimitives.GetHead(); p != mPrimitives.EndOfList(); p = p->GetNext()) {
        if (!p->Takes(Primitive::kWorld)) continue;
        Geometry geom;
        p->SetCollision(*mState, geom);
        test(geom, p);
    }
}

void RigidBody::UpdateCollider()
{
    State& s = *mState;
    // Runs before DoWorldCollisions, which searches the lists this refresh is for. The owner's
    // world position follows because it is given the same collider.
    if (mWCollider != nullptr)
        mWCollider->Refresh(s.position, VU0_floatmax(mPrimitives.mActiveRadius, kMinColliderRadius), true);
    if (PhysicsObject* owner = GetOwner(); owner != nullptr)
        owner->GetWPos().Update(s.position, mGroundNormal, true, mWCollider, true);
}

bool RigidBody::CanCollideWithWorld() const
{
    // kWorldCollisionsOn is set, among other places, when another body's impulse moves this one.
    return (mState->status & kWorldCollisionsOn) != 0 && !mSpecs.NO_WORLD_COLLISION() && !IsSleeping() &&
           mPrimitives.mSize > 0;
}

bool RigidBody::CanCollideWithGround() const
{
    return !mSpecs.NO_GROUND_COLLISION() && mState->mode == kActive;
}

void RigidBody::DoWorldCollisions(float dt)
{
    UpdatePreCollision();
    // Objects come first, then barriers, then instances, and a hit in one moves the body before
    // the next looks. The ground has its own condition, so a body with NO_WORLD_COLLISION can
    // still meet instances.
    if (CanCollideWithWorld()) {
        DoObbCollision(dt);
        DoBarrierCollision(dt);
    }
    if (CanCollideWithGround() && mWCollider != nullptr && !mWCollider->fInstanceCacheList.empty()) {
        if (mSpecs.INSTANCE_3D())
            DoInstanceCollision3d(dt);
        else
            DoInstanceCollision2d(dt);
    }
}

// --- world objects -----------------------------------------------------------------------

void RigidBody::DoObbCollision(float dt)
{
    if (mWCollider == nullptr || mWCollider->fObbList.empty()) return;
    WCollisionMgr mgr(mCollisionMask, 3);
    for (unsigned int i = 0; i < mWCollider->fObbList.size(); ++i) {
        const WCollisionObject& object = *mWCollider->fObbList[i];
        Geometry objectGeom;
        UMath::Vector3 objectVel;
        mgr.BuildGeomFromWorldObb(object, dt, objectGeom, objectVel);
        ForEachWorldPrimitive([&](Geometry& geom, const Primitive* p) {
            // The results go to the body's side, the normal pointing out of the object.
            if (!Geometry::FindIntersection(&geom, &objectGeom, &geom)) return;
            SetStatus(kObjectCollision, true);
            const UMath::Vector3 n = geom.GetCollisionNormal();
            // Overlap is negative here, so the body moves out along the normal. This precedes the
            // response, whose moment is built from the corrected position.
            mState->position = Add(mState->position, Scale(n, -geom.GetOverlap()));
            Sim::Collision::Info info;
            // If the response is refused the push stays, but no record is posted.
            if (ResolveWorldOBBCollision(n, geom.GetCollisionPoint(), info, objectGeom, objectVel, p->mMaterial,
                                         object.fSurface)) {
                SetStatus(kWorldCollision, true);
                PostCollision(info);
            }
        });
    }
}

bool RigidBody::ResolveWorldOBBCollision(const UMath::Vector3& normal, const UMath::Vector3& point,
                                         Sim::Collision::Info& info, const Geometry& worldGeometry,
                                         const UMath::Vector3& worldVelocity,
                                         const Attrib::Collection* primitiveSurface,
                                         const Attrib::Collection* worldSurface)
{
    State& s = *mState;
    Moment body(static_cast<const Dynamics::IEntity&>(*this));
    // The body is treated as free and the object as held, so the velocity change falls on the
    // body.
    body.mImmobile = false;
    body.mBrakingForce = 0.0f;

    UMath::Matrix4 axes = UMath::Matrix4::kIdentity;
    // The box's three normals become the rows of its orientation matrix.
    axes.v0 = UMath::Vector4Make(worldGeometry.mNormal[0], 0.0f);
    axes.v1 = UMath::Vector4Make(worldGeometry.mNormal[1], 0.0f);
    axes.v2 = UMath::Vector4Make(worldGeometry.mNormal[2], 0.0f);
    const UMath::Vector3 half = worldGeometry.mDimension;
    // Inertia::Box takes full lengths, so the half extents are doubled.
    Moment object(axes, kWorldObjectMass,
                  Dynamics::Inertia::Box(kWorldObjectMass, 2.0f * half.x, 2.0f * half.y, 2.0f * half.z), kZero,
                  worldVelocity, kZero, XYZ(worldGeometry.GetPosition()));
    object.mImmobile = true;
    object.mBrakingForce = 0.0f;

    Plane plane;
    // World objects use the body's object friction, while barriers and instances use its wall
    // friction; both are scaled by the surface hit.
    SetUpContact(plane, body, point, normal, mSpecs.OBJ_FRICTION(0), mSpecs.OBJ_FRICTION(1),
                 WallFrictionScale(worldSurface), XYZ(mSpecs.WORLD_ELASTICITY()));
    ModifyCollision(worldSurface, plane, body);

    const UMath::Vector3 velocityBefore = s.linearVel;
    // Nothing has been written to the state yet, so a refusal leaves velocity and mode as they
    // were.
    if (!body.React(object, plane, kWorldIterations)) return false;
    FillWorldRecord(info, body, normal, point, velocityBefore);
    info.type = Sim::Collision::Info::WORLD;
    info.objAsurface = primitiveSurface;
    info.objBsurface = worldSurface;
    info.objBVel = worldVelocity;
    s.linearVel = body.mLinearVelocity;
    s.angularVel = body.mAngularVelocity;
    s.mode = kActive;
    return true;
}

// --- barriers and instances --------------------------------------------------------------

void RigidBody::DoBarrierCollision(float dt)
{
    if (mWCollider == nullptr || mWCollider->fBarrierList.empty()) return;
    const State& s = *mState;
    // With a single primitive this pre-test would cost as much as the real one.
    if (mPrimitives.mSize > 1) {
        // One sphere around the whole body first: most ticks touch no wall.
        Geometry bound;
        // The active radius includes the primitives' offsets, so a sphere about the body's
        // position encloses all that are not passive.
        const float r = mPrimitives.mActiveRadius;
        bound.Set(UMath::Matrix4::kIdentity, s.position, UMath::Vector3{r, r, r}, Geometry::SPHERE,
                  Scale(s.linearVel, dt));
        // No callback is passed, so this asks whether there is a hit without moving the body or
        // posting a record.
        if (!WCollisionMgr(mCollisionMask, 3).Collide(&bound, &mWCollider->fBarrierList, nullptr, nullptr, true))
            return;
    }
    // Each hit comes back through OnWCollide with the primitive as its user data.
    ForEachWorldPrimitive([this](Geometry& geom, Primitive* p) {
        WCollisionMgr(mCollisionMask, 3)
            .Collide(&geom, &mWCollider->fBarrierList, this, p, p->mShape == Geometry::SPHERE);
    });
}

void RigidBody::DoInstanceCollision3d(float)
{
    // mWCollider is used without a check; DoWorldCollisions has made sure it exists and that the
    // list is not empty.
    ForEachWorldPrimitive([this](Geometry& geom, Primitive* p) {
        WCollisionMgr(mCollisionMask, 3).Collide(&geom, &mWCollider->fInstanceCacheList, this, p);
    });
}

bool RigidBody::OnWCollide(const WCollisionMgr::WorldCollisionInfo& info, const UMath::Vector3& point,
                           void* userData)
{
    SetStatus(kWorldCollision, true);
    const UMath::Vector3 n = XYZ(info.fNormal);
    // w holds the distance to push out along the normal: 0.05 on an upward normal lifts the body
    // by 0.05. Zero or less leaves it in place.
    if (info.fNormal.w > 0.0f) mState->position = Add(mState->position, Scale(n, info.fNormal.w));
    // The cast holds because the Collide calls that name this body as listener pass a Primitive;
    // null is allowed and gives no surface.
    const Primitive* primitive = static_cast<const Primitive*>(userData);
    const Attrib::Collection* surface = nullptr;
    // fBle is read for this type alone; other hits go on with a null surface.
    if (info.fType == 2) surface = info.fBle.fSurfaceRef;
    Sim::Collision::Info record;
    // A return of zero means that no impulse was applied, so the unfilled record must not be
    // posted.
    if (ResolveWorldCollision(n, point, &record, primitive != nullptr ? primitive->mMaterial : nullptr, surface,
                              kZero) > 0.0f)
        PostCollision(record);
    return true;
}

float RigidBody::ResolveWorldCollision(const UMath::Vector3& normal, const UMath::Vector3& point,
                                       Sim::Collision::Info* info, const Attrib::Collection* primitiveSurface,
                                       const Attrib::Collection* surface, const UMath::Vector3& worldVelocity)
{
    State& s = *mState;
    Moment moment(static_cast<const Dynamics::IEntity&>(*this));
    Plane plane;
    SetUpContact(plane, moment, point, normal, mSpecs.WALL_FRICTION(0), mSpecs.WALL_FRICTION(1),
                 WallFrictionScale(surface), XYZ(mSpecs.WORLD_ELASTICITY()));
    ModifyCollision(surface, plane, moment);
    // The contact is solved relative to the world's motion, and the same velocity is added back at
    // the end. A body at 10 against a surface moving at 2 the same way reacts at 8.
    moment.mLinearVelocity = Sub(moment.mLinearVelocity, worldVelocity);

    const UMath::Vector3 velocityBefore = s.linearVel;
    // Leaves before the state is written, so the velocities are kept and info stays unfilled.
    if (!moment.React(plane, kWorldIterations)) return 0.0f;
    const float force = Length(moment.mForce);
    if (info != nullptr) {
        FillWorldRecord(*info, moment, normal, point, velocityBefore);
        info->type = Sim::Collision::Info::WORLD;
        info->objAsurface = primitiveSurface;
        info->objBsurface = surface;
        const PhysicsObject* owner = GetOwner();
        if (Tweak_ShowWallCollisionInfo && owner != nullptr && owner->IsPlayer()) {
            ScreenPrintf(-300, 200, 2.0f, kScreenPrintfWhite,
                         "WALLCOL N[%4.3f %4.3f %4.3f] Pos[%6.1f %6.1f %6.1f] F=%8.1f", normal.x, normal.y, normal.z,
                         point.x, point.y, point.z, force);
        }
    }
    s.angularVel = moment.mAngularVelocity;
    s.linearVel = Add(moment.mLinearVelocity, worldVelocity);
    return force;
}

// --- wall reactions ----------------------------------------------------------------------

void RigidBody::ModifyCollision(const Attrib::Collection*, Plane& plane, Moment& moment)
{
    PhysicsObject* owner = GetOwner();
    // Wall reactions apply to player vehicles; other bodies go straight to the world moment scale
    // at the end.
    if (mSimableType == SIMABLE_VEHICLE && owner != nullptr && owner->IsPlayer() &&
        UCOM::QueryInterface<IVehicle>(static_cast<ISimable*>(owner)) != nullptr) {
        const WallReaction& r = ChooseWallReaction(plane);
        // The bonus may be negative, and the sum is held between 0 and 1: 0.3 with a bonus of 0.9
        // gives 1.
        moment.mElasticity = UMath::Clamp(moment.mElasticity + r.ElasticityBonus, 0.0f, 1.0f);
        // Zero means no scaling, so a record of zeros leaves mass and inertia alone instead of
        // wiping them out.
        if (r.Scale > 0.0f) {
            moment.mInertiaP = Scale(moment.mInertiaP, r.Scale);
            moment.SetMass(moment.mMass * r.Scale);
        }
        // The height shift grows with speed, from nothing at rest to its full value at
        // kFullReactionSpeed. The forward shift does not depend on speed.
        const float rise = UMath::Ramp(GetSpeed(), 0.0f, kFullReactionSpeed) * r.HeightShift;
        moment.mCG = Add(moment.mCG, UMath::Vector3{0.0f, rise, r.ForwardShift});
    }
    moment.mInertialScale = XYZ(mSpecs.WORLD_MOMENT_SCALE());
}

const RigidBody::WallReaction& RigidBody::ChooseWallReaction(const Plane& plane) const
{
    // Front or rear and head-on or glancing together pick one of four tuning records.
    const ContactSide side = ClassifyContact(plane);
    // A record the tuning lacks reads as zeros.
    if (side.ahead) return side.headOn ? mSpecs.WALL_REACTION_FRONT_HEADON() : mSpecs.WALL_REACTION_FRONT_GLANCE();
    return side.headOn ? mSpecs.WALL_REACTION_REAR_HEADON() : mSpecs.WALL_REACTION_REAR_GLANCE();
}

RigidBody::ContactSide RigidBody::ClassifyContact(const Plane& plane) const
{
    const UMath::Vector3 forward = GetForwardVector();
    // A contact exactly level with the body's position counts as rear. The absolute value makes
    // the normal's direction irrelevant: at 30 degrees to forward it gives 0.866, a head-on hit,
    // and at 60 degrees 0.5, a glancing one.
    return {Dot(Sub(plane.point, mState->position), forward) > 0.0f, std::fabs(Dot(plane.normal, forward)) >= kHeadOn};
}
