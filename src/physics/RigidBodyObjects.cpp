// Collisions between full rigid bodies: each body's broad-phase entry, the
// pair test the broad phase calls, the separation of bodies that sink into
// each other, the impulse exchange and the collision record it posts.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "core/Korb.hpp"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/PhysicsObject.h"
#include "physics/RBGrid.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/SimCollisionInfo.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;
using Dynamics::Collision::Moment;
using Dynamics::Collision::Plane;
using Primitive = RigidBody::Primitive;

namespace {

constexpr int kReactIterations = 32;
// At or below this depth Separate declines, and the contact then brings neither an impulse nor a
// record.
constexpr float kMinDepth = 1e-6f;
// Keeps Separate from dividing by a closing speed near zero; the shares then come from the masses.
constexpr float kMinClosing = 1e-6f;
constexpr float kShareSlack = 1e-6f;
// Pairs nearer than this are always tested, however small their radii.
constexpr float kAlwaysTestDistance = 1.0f;
// A vehicle meeting a prop that reacts to its switch sees the prop this much lighter.
constexpr float kSwitchReactScale = 0.1f;

// The owner's vehicle tuning flag that switches the moment scales of collisions.
bool MomentSwitch(const RigidBody& body)
{
    const PhysicsObject* owner = body.GetOwner();
    if (owner == nullptr || body.GetSimableType() != SIMABLE_VEHICLE) return false;
    // The class is checked before the attributes are read as a pvehicle, so an owner tuned by
    // another class counts as unswitched.
    if (owner->GetAttributes().GetClass() != Attrib::Gen::pvehicle::ClassKey()) return false;
    return Attrib::Gen::pvehicle(owner->GetAttributes()).MOMENT_SWITCH();
}

// A smashable prop that answers the vehicles' moment switch.
bool MomentSwitchReacts(const RigidBody& body)
{
    const PhysicsObject* owner = body.GetOwner();
    if (owner == nullptr || body.GetSimableType() != SIMABLE_SMACKABLE) return false;
    return Attrib::Gen::smackable(owner->GetAttributes()).MOMENT_SWITCH_REACTS();
}

bool IsPassive(const Primitive& p) { return (p.mFlags & Primitive::kPassive) != 0; }

}  // namespace

// --- broad phase -------------------------------------------------------------------------

bool RigidBody::CanCollideWithObjects() const
{
    // Sleeping bodies stay eligible, so a moving body can still hit one; ResolveObjectCollision
    // then sets it active unless it is held.
    return mPrimitives.mSize > 0 && !mSpecs.NO_OBJECT_COLLISION() && mState->mode != kNotModelled &&
           mState->mode != kFrozen;
}

bool RigidBody::CanCollideWith(const RigidBody& other) const
{
    // The pair is dropped when both animate; one animating body still collides with one that does
    // not.
    return !((mState->status & kAnimating) && (other.mState->status & kAnimating));
}

void RigidBody::UpdateGrid(int& xCount, int& zCount)
{
    // Contact flags start the tick clear. For an active body OnBeginFrame has already copied the
    // last tick's flags to statusPrev, so this has to run after it.
    mState->status &= static_cast<unsigned short>(~(kWorldCollision | kObjectCollision | kPassiveCollision));
    const bool collides = CanCollideWithObjects();
    // The grid entry follows eligibility: gained or dropped here, otherwise moved to the position
    // just integrated. mGrid is null exactly while the body has no entry.
    if (collides && mGrid == nullptr) {
        mGrid = RBGrid::Add(mState->index, this, mState->position, mPrimitives.mRadius);
    } else if (!collides && mGrid != nullptr) {
        RBGrid::Remove(mGrid);
        mGrid = nullptr;
    } else if (mGrid != nullptr) {
        mGrid->Set(mState->position, mPrimitives.mRadius, xCount, zCount);
    }
}

// --- narrow phase ------------------------------------------------------------------------

void RigidBody::OnObjectOverlap(RigidBody& a, RigidBody& b, float)
{
    const float reach = a.mPrimitives.mRadius + b.mPrimitives.mRadius;
    // Squares are compared. Radii of 0.3 and 0.4 reach 0.7, squared 0.49, which the floor lifts to
    // 1, so that pair is tested up to one unit apart.
    const float limit = VU0_floatmax(kAlwaysTestDistance, reach * reach);
    if (LengthSq(Sub(a.mState->position, b.mState->position)) > limit) return;
    if (!a.CanCollideWith(b) || !b.CanCollideWith(a)) return;

    Geometry ga, gb;
    for (Primitive* pa = a.mPrimitives.GetHead(); pa != a.mPrimitives.EndOfList(); pa = pa->GetNext()) {
        if (!pa->Takes(Primitive::kObjects)) continue;
        pa->SetCollision(*a.mState, ga);
        for (Primitive* pb = b.mPrimitives.GetHead(); pb != b.mPrimitives.EndOfList(); pb = pb->GetNext()) {
            if (!pb->Takes(Primitive::kObjects)) continue;
            pb->SetCollision(*b.mState, gb);
            // The result is written into ga, so overlap, normal and point have to be used before
            // the next test.
            if (!Geometry::FindIntersection(&ga, &gb, &ga)) continue;
            // Overlap is negative while the shapes sink into each other; the response works with a
            // positive depth.
            const float depth = -ga.GetOverlap();
            // A passive primitive against an active one is recorded on the passive side alone. Two
            // passive ones leave no trace, and two active ones get the full response.
            if (IsPassive(*pa) && !IsPassive(*pb)) {
                a.SetPassiveCollision(b, *pa);
            } else if (IsPassive(*pb) && !IsPassive(*pa)) {
                b.SetPassiveCollision(a, *pb);
            } else if (!IsPassive(*pa)) {
                ResolveObjectCollision(a, b, *pa, *pb, ga.GetCollisionNormal(), ga.GetCollisionPoint(), depth,
                                       ga.PenetratesOther() != 0);
            }
        }
    }
}

// --- response ----------------------------------------------------------------------------

void RigidBody::ModifyCollision(const RigidBody& other, const Plane&, Moment& moment)
{
    // A braking force of zero marks a hold that cannot come loose; an attached body carries its
    // detach force instead. If the other body is immobile, this one is not marked as held here.
    if (!other.IsImmobile()) {
        if (mSpecs.IMMOBILE()) {
            moment.mImmobile = true;
            moment.mBrakingForce = 0.0f;
        } else if (IsAttachedToWorld()) {
            moment.mImmobile = true;
            moment.mBrakingForce = mDetachForce;
        }
    }
    // Between two vehicles where one has the switch, the one without it takes VEHICLE_MOMENT_SCALE
    // and the switched one OBJ_MOMENT_SCALE. With both or neither switched, both take
    // OBJ_MOMENT_SCALE.
    const bool vehicles = mSimableType == SIMABLE_VEHICLE && other.mSimableType == SIMABLE_VEHICLE;
    const bool switched = mSimableType == SIMABLE_VEHICLE && MomentSwitch(*this);
    const UMath::Vector4& s =
        vehicles && !switched && MomentSwitch(other) ? mSpecs.VEHICLE_MOMENT_SCALE() : mSpecs.OBJ_MOMENT_SCALE();
    moment.mInertialScale = UVector3(s.x, s.y, s.z);
    // The mass changes for this contact alone: 1500 with w 0.5 reacts as 750. Zero or less leaves
    // it as it is.
    if (s.w > 0.0f) moment.SetMass(moment.mMass * s.w);
    if (switched && MomentSwitchReacts(other) && !other.IsAttachedToWorld()) {
        moment.SetMass(moment.mMass * kSwitchReactScale);
        moment.mInertialScale = Scale(moment.mInertialScale, kSwitchReactScale);
    }
    if (IsAnchored()) moment.mFixedCG = true;
}

bool RigidBody::Separate(RigidBody& a, bool aImmobile, RigidBody& b, bool bImmobile, const UMath::Vector3& normal,
                         UMath::Vector3& point, float depth, bool aPenetrates)
{
    if (depth <= kMinDepth) return false;
    // Refusing here also ends the response in ResolveObjectCollision, so two held bodies exchange
    // no impulse.
    if (aImmobile && bImmobile) return false;
    float moveA = aImmobile ? 0.0f : 1.0f;
    float moveB = bImmobile ? 0.0f : 1.0f;
    if (!aImmobile && !bImmobile) {
        const State& sa = *a.mState;
        const State& sb = *b.mState;
        // The normal points from b towards a, so both speeds are positive when that body moves
        // towards the other.
        const float va = -Dot(sa.linearVel, normal);
        const float vb = Dot(sb.linearVel, normal);
        const float s = va + vb;
        // Speeds of 3 and 1 give shares 0.75 and 0.25. Speeds of 5 and -1 give 1.25 and -0.25,
        // which the limits below turn into 1 and 0. When the props part, s is negative and the
        // shares swap, so the one leaving faster is moved less.
        if (std::fabs(s) > kMinClosing && a.mSimableType == SIMABLE_SMACKABLE && b.mSimableType == SIMABLE_SMACKABLE) {
            // Props share the way back by how fast each came in.
            moveA = (s > 0.0f ? va : vb) / s;
            moveB = (s > 0.0f ? vb : va) / s;
            if (moveA > 1.0f) {
                moveA = 1.0f;
                moveB = 0.0f;
            } else if (moveB > 1.0f) {
                moveB = 1.0f;
                moveA = 0.0f;
            }
        } else if (sa.mass + sb.mass > 0.0f) {
            // Otherwise the lighter body moves further.
            moveA = sb.mass / (sa.mass + sb.mass);
            // Masses of 1000 for a and 3000 for b move a by 0.75 of the depth and b by 0.25.
            moveB = sa.mass / (sa.mass + sb.mass);
        } else {
            moveA = moveB = 0.5f;
        }
        bAssertMsg(moveA + moveB <= 1.0f + kShareSlack, "(moveA+moveB) <= 1.f+UMath::Epsilon");
    }
    const UMath::Vector3 dA = Scale(normal, depth * moveA);
    const UMath::Vector3 dB = Scale(normal, -depth * moveB);
    a.mState->position = Add(a.mState->position, dA);
    b.mState->position = Add(b.mState->position, dB);
    point = Add(point, aPenetrates ? dA : dB);
    return true;
}

bool RigidBody::ResolveObjectCollision(RigidBody& a, RigidBody& b, const Primitive& primA, const Primitive& primB,
                                       const UMath::Vector3& normal, UMath::Vector3 point, float depth,
                                       bool aPenetrates)
{
    if (!a.DoPenetration(b) || !b.DoPenetration(a)) return false;
    Moment ma(static_cast<const Dynamics::IEntity&>(a));
    Moment mb(static_cast<const Dynamics::IEntity&>(b));
    // Set before Separate and React can refuse, so the flag may be on although no impulse
    // followed.
    a.SetStatus(kObjectCollision, true);
    b.SetStatus(kObjectCollision, true);

    Plane plane;
    // Friction is the geometric mean of both bodies: 0.4 and 0.9 give 0.6, and zero on either side
    // gives none. The call fills the plane and ma, so b's elasticity is set separately.
    a.SetUpContact(plane, ma, point, normal, std::sqrt(a.mSpecs.OBJ_FRICTION(0) * b.mSpecs.OBJ_FRICTION(0)),
                   std::sqrt(a.mSpecs.OBJ_FRICTION(1) * b.mSpecs.OBJ_FRICTION(1)), 1.0f, a.mSpecs.ELASTICITY());
    mb.mElasticity = b.ElasticityAlong(normal, b.mSpecs.ELASTICITY());

    a.ModifyCollision(b, plane, ma);
    b.ModifyCollision(a, plane, mb);
    if (ma.mImmobile && mb.mImmobile) {
        // Two held bodies: any that can come loose meets the other as if free.
        for (Moment* m : {&ma, &mb}) {
            if (m->mBrakingForce > 0.0f) {
                m->mImmobile = false;
                m->mBrakingForce = 0.0f;
            }
        }
    }
    if (!Separate(a, ma.mImmobile, b, mb.mImmobile, normal, point, depth, aPenetrates)) return false;

    // The moments were built before Separate moved the bodies. Without this the impulse would act
    // on the old positions and contact point.
    ma.mPosition = a.mState->position;
    mb.mPosition = b.mState->position;
    plane.point = point;
    const UMath::Vector3 velA = a.mState->linearVel;
    const UMath::Vector3 velB = b.mState->linearVel;
    // On refusal the bodies stay separated but keep their velocities, and nothing is posted.
    if (!ma.React(mb, plane, kReactIterations)) return false;

    Sim::Collision::Info info;
    info.position = point;
    info.objAsurface = primA.mMaterial;
    info.objBsurface = primB.mMaterial;
    info.normal = normal;
    info.type = Sim::Collision::Info::OBJECT;
    info.objAImmobile = ma.mImmobile;
    info.objBImmobile = mb.mImmobile;
    // Read after React: a body still attached to the world whose moment is no longer held has come
    // loose.
    info.objADetached = a.IsAttachedToWorld() && !ma.mImmobile;
    info.objBDetached = b.IsAttachedToWorld() && !mb.mImmobile;
    info.sliding = ma.mFrictionState == Dynamics::Collision::Dynamic || mb.mFrictionState == Dynamics::Collision::Dynamic;
    info.closingVel = ma.mClosingVelocity;
    info.slidingVel = ma.mSlidingVelocity;
    info.force = Length(ma.mForce);
    info.armA = ToBody(Sub(point, a.mState->position), a.mState->bodyMatrix);
    info.armB = ToBody(Sub(point, b.mState->position), b.mState->bodyMatrix);
    info.objA = a.OwnerHandle();
    info.objB = b.OwnerHandle();
    info.objAVel = velA;
    info.objBVel = velB;
    // A body that was held takes the impulse as the other body felt it.
    const float massA = ma.mImmobile ? b.mState->mass : a.mState->mass;
    // With a held, b of mass 1200 and a force of 6000, both impulses come to 5.
    const float massB = mb.mImmobile ? a.mState->mass : b.mState->mass;
    info.impulseA = massA > 0.0f ? info.force / massA : 0.0f;
    info.impulseB = massB > 0.0f ? info.force / massB : 0.0f;

    for (auto [body, moment] : {std::pair<RigidBody*, Moment*>{&a, &ma}, {&b, &mb}}) {
        // A held body keeps its velocities and mode. The others become active, and
        // kWorldCollisionsOn is what CanCollideWithWorld asks for.
        if (moment->mImmobile) continue;
        body->mState->linearVel = moment->mLinearVelocity;
        body->mState->angularVel = moment->mAngularVelocity;
        body->mState->mode = kActive;
        body->mState->status |= kWorldCollisionsOn;
    }
    PostCollision(info);
    if (info.objADetached) a.Detach();
    if (info.objBDetached) b.Detach();
    return true;
}
