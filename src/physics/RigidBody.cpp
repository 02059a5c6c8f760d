// Full rigid bodies: the pool of state records, construction and
// destruction, the force accumulators, setters and queries.
#include "physics/RigidBody.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/Articulation.h"
#include "physics/RBGrid.h"
#include "physics/RigidBodyPassive.h"
#include "physics/dynamics/DynamicsVector.h"
#include "world/WCollider.h"
#include "world/WWorldPos.h"

using namespace Dynamics::Vec;

namespace {

// One state record for each slot of the table of bodies; a body keeps its
// record from construction to destruction.
RigidBody::State gStatePool[RigidBody::kMaxBodies];

// Keeps every dimension above zero, so a flat body with a height of 0 gets 0.001.
constexpr float kMinDimension = 0.001f;

}  // namespace

Attrib::Gen::rigidbodyspecs RigidBody::LookupSpecs(const PhysicsObject* owner)
{
    Attrib::Gen::rigidbodyspecs specs(owner != nullptr ? owner->GetAttributes().GetCollection() : 0u, 0);
    // An owner without specs of its own, or no owner at all, falls back to the "default"
    // collection.
    if (!specs.IsValid()) specs = Attrib::Gen::rigidbodyspecs(Attrib::StringHash32("default"), 0);
    return specs;
}

// Finds the lowest free slot but does not reserve it: the constructor claims it by filling mMaps.
// A full table gives kNoSlot, which must be caught before construction because the slot indexes
// the state pool.
unsigned char RigidBody::AssignSlot()
{
    for (int i = 0; i < kMaxBodies; ++i) {
        if (mMaps[i] == nullptr) return static_cast<unsigned char>(i);
    }
    return kNoSlot;
}

Behavior* RigidBody::Construct(const BehaviorParams& bp) { return ConstructAs<RigidBody>(bp, "RigidBody"); }

// The body's interfaces answer for its owner, so that the owner and its other
// behaviours find the body; a body without an owner answers for itself.
RigidBody::RigidBody(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot)
    : Behavior(bp, 2),
      RigidBodyBodySide(InterfaceHost(bp, this)),
      RigidBodyCollisionSide(InterfaceHost(bp, this)),
      mState(&gStatePool[slot]),
      mSpecs(LookupSpecs(bp.fowner)),
      mGroundNormal{0.0f, 1.0f, 0.0f, 0.0f},
      mDimension{1.0f, 1.0f, 1.0f},
      mWCollider(nullptr),
      mCOG{0.0f, 0.0f, 0.0f},
      mGeoms(params.fgeoms),
      mGrid(nullptr),
      mCollisionMask(params.fCollisionMask),
      mSimableType(bp.fowner != nullptr ? bp.fowner->GetSimableType() : SIMABLE_INVALID),
      mDetachForce(0.0f),
      mCanWeSkipEveryOtherFrame(true)
{
    VU0_MATRIX4Init(mInvWorldTensor);
    TheRigidBodies.AddTail(this);

    State& s = *mState;
    // The record may have served an earlier body, so it is wiped before anything is written to it.
    s = State{};
    s.index = slot;
    s.mass = params.finitMass;
    s.position = params.finitPos;
    // A body that starts inactive gets no velocity, and is put to sleep further down.
    if (params.factive) {
        s.linearVel = params.finitVel;
        s.angularVel = params.finitAngVel;
    }
    VU0_MATRIX4Init(s.bodyMatrix);
    s.inertiaTensor = params.finitMoment;
    // Needs a nonzero starting mass; SetMass later refuses anything that is not positive.
    s.oom = 1.0f / s.mass;
    s.mode = kActive;
    s.radius = Length(params.fdimension);
    // Has to follow the inertia tensor, from which it works out the inverse world tensor.
    SetOrientation(params.finitMat);
    mGrid = RBGrid::Add(slot, this, params.finitPos, s.radius);

    mCOG = mSpecs.CG();
    mDimension = {VU0_floatmax(params.fdimension.x, kMinDimension), VU0_floatmax(params.fdimension.y, kMinDimension),
                  VU0_floatmax(params.fdimension.z, kMinDimension)};
    if (!params.factive) s.mode = kSleeping;
    // The drag bits are set once, from the specs, and only for drags that are not zero.
    if (LengthSq(XYZ(mSpecs.LINEAR_DRAG())) > 0.0f) s.status |= kLinearDrag;
    if (LengthSq(XYZ(mSpecs.ANGULAR_DRAG())) > 0.0f) s.status |= kAngularDrag;
    // Other bodies start without world collisions and get them when Wake first runs.
    if (mSimableType == SIMABLE_VEHICLE) s.status |= kWorldCollisionsOn;
    mWCollider = WCollider::Create(bp.fowner != nullptr ? bp.fowner->GetWorldID() : 0u,
                                   WCollider::kColliderShape_Cylinder, 28, mCollisionMask);
    CreateGeometries();

    // From here on Get can return the body, so the record and the collider are filled in first.
    mMaps[slot] = this;
    ++mCount;
    s.status |= kConstructed;
}

RigidBody::~RigidBody()
{
    RBGrid::Remove(mGrid);
    const unsigned char slot = mState->index;
    // The slot is freed only if it still points to this body, so the count drops once for each
    // registered body.
    if (slot < kMaxBodies && mMaps[slot] == this) {
        mMaps[slot] = nullptr;
        --mCount;
    }
    if (mWCollider != nullptr) WCollider::Destroy(mWCollider);
    mPrimitives.DeleteAllElements();
    delete mPassiveCollisions;
    Dynamics::Articulation::Release(this);
    bTNode<RigidBody>::Remove();
    *mState = State{};
}

void RigidBody::InitRigidBodySystem() { bAssert(TheRigidBodies.IsEmpty()); }
void RigidBody::ShutdownRigidBodySystem() { bAssert(TheRigidBodies.IsEmpty()); }

IRigidBody* RigidBody::Get(unsigned int index)
{
    // Slots are used again after a body dies, so an index kept too long may return a different
    // body instead of null.
    if (index >= static_cast<unsigned int>(kMaxBodies) || mMaps[index] == nullptr) return nullptr;
    return mMaps[index];
}

void RigidBody::Reset()
{
    if (mWCollider != nullptr) mWCollider->Clear();
    UpdateCollider();
}

// Takes a mask, so several bits can be changed in one call.
void RigidBody::SetStatus(unsigned short bit, bool on)
{
    if (on)
        mState->status |= bit;
    else
        mState->status &= static_cast<unsigned short>(~bit);
}

// --- forces ------------------------------------------------------------------------------

void RigidBody::Wake()
{
    // A force does not bring back a body that is not modelled. Sleeping and frozen bodies do
    // become active.
    if (mState->mode == kNotModelled) return;
    mState->mode = kActive;
    mState->status |= kWorldCollisionsOn;
    Detach();
}

void RigidBody::Detach()
{
    // The owner's event sequencer takes no stimulus yet, so leaving the
    // world is only the status change.
    SetStatus(kAttachedToWorld, false);
}

UMath::Vector3 RigidBody::WorldCenterOfGravity() const
{
    // mCOG is in body space, so it is turned into world axes before the position is added.
    return Add(ToWorld(mCOG, mState->bodyMatrix), mState->position);
}

void RigidBody::Resolve(const UMath::Vector3& force, const UMath::Vector3& torque)
{
    // The accumulators only add, so a single NaN would spoil every later sum.
    bAssert(!UMath::IsNaN(force) && !UMath::IsNaN(torque));
    Wake();
    mState->force = Add(mState->force, force);
    mState->torque = Add(mState->torque, torque);
}

void RigidBody::ResolveForce(const UMath::Vector3& force)
{
    bAssert(!UMath::IsNaN(force));
    Wake();
    mState->force = Add(mState->force, force);
}

void RigidBody::ResolveTorque(const UMath::Vector3& torque)
{
    bAssert(!UMath::IsNaN(torque));
    Wake();
    mState->torque = Add(mState->torque, torque);
}

void RigidBody::ResolveForce(const UMath::Vector3& force, const UMath::Vector3& point)
{
    bAssert(!UMath::IsNaN(force) && !UMath::IsNaN(point));
    Wake();
    // The lever runs from the centre of gravity, not from the body's position. A force of (0, 10,
    // 0) applied 2 along x from that centre adds a torque of (0, 0, 20).
    mState->torque = Add(mState->torque, Cross(Sub(point, WorldCenterOfGravity()), force));
    mState->force = Add(mState->force, force);
}

// Adds only the turning effect of a force at a point; the force itself is not accumulated.
void RigidBody::ResolveTorque(const UMath::Vector3& force, const UMath::Vector3& point)
{
    bAssert(!UMath::IsNaN(force) && !UMath::IsNaN(point));
    Wake();
    mState->torque = Add(mState->torque, Cross(Sub(point, WorldCenterOfGravity()), force));
}

void RigidBody::Accelerate(const UMath::Vector3& acceleration, float dt)
{
    // Unlike the Resolve calls this does not wake the body: a sleeping or frozen one ignores it.
    if (mState->mode == kActive) mState->linearVel = Add(mState->linearVel, Scale(acceleration, dt));
}

void RigidBody::Damp(float amount)
{
    // An amount of 0.25 keeps three quarters of the motion and of the pending forces, and 1 clears
    // them. Nothing clamps it, and above 1 the motion would reverse.
    const float keep = 1.0f - amount;
    mState->linearVel = Scale(mState->linearVel, keep);
    mState->angularVel = Scale(mState->angularVel, keep);
    mState->force = Scale(mState->force, keep);
    mState->torque = Scale(mState->torque, keep);
}

// --- pose and mass -----------------------------------------------------------------------

void RigidBody::RefreshInverseTensor()
{
    // Depends on the body matrix, so it has to run after each change of orientation.
    mState->inertiaTensor.GetInverseWorldTensor(mState->bodyMatrix, mInvWorldTensor);
}

void RigidBody::SetPosition(const UMath::Vector3& position)
{
    bAssert(!UMath::IsNaN(position));
    // Changes only the record. PlaceObject also calls Reset, which refreshes the collider for a
    // jump to a new place.
    mState->position = position;
}

void RigidBody::SetLinearVelocity(const UMath::Vector3& velocity)
{
    bAssert(!UMath::IsNaN(velocity));
    mState->linearVel = velocity;
}

void RigidBody::SetAngularVelocity(const UMath::Vector3& velocity)
{
    bAssert(!UMath::IsNaN(velocity));
    mState->angularVel = velocity;
}

void RigidBody::SetRadius(float radius)
{
    bAssert(!UMath::IsNaN(radius));
    mState->radius = radius;
}

void RigidBody::SetOrientation(const UMath::Matrix4& orientation)
{
    bAssert(!UMath::IsNaN(orientation));
    VU0_m4toquat(orientation, mState->orientation);
    mState->bodyMatrix = orientation;
    // The matrix holds rotation only. The position is kept apart and added where needed, as in
    // ConvertLocalToWorld.
    mState->bodyMatrix.v3 = {0.0f, 0.0f, 0.0f, 1.0f};
    RefreshInverseTensor();
}

// Expects a unit quaternion, as nothing here normalises it.
void RigidBody::SetOrientation(const UMath::Vector4& orientation)
{
    bAssert(!UMath::IsNaN(orientation));
    mState->orientation = orientation;
    VU0_quattom4(orientation, mState->bodyMatrix);
    RefreshInverseTensor();
}

void RigidBody::SetRotation(const UMath::Matrix4& rotation)
{
    UMath::Vector4 q;
    VU0_m4toquat(rotation, q);
    SetOrientation(q);
    // Puts back the caller's exact matrix in place of the one rebuilt from the quaternion.
    mState->bodyMatrix = rotation;
}

void RigidBody::SetUpright()
{
    // Up becomes world up; forward keeps its heading on the ground plane and
    // right completes the frame, so matrix, quaternion and tensor agree.
    UMath::Matrix4 m = mState->bodyMatrix;
    const UMath::Vector3 up{0.0f, 1.0f, 0.0f};
    UMath::Vector3 forward{m.v2.x, 0.0f, m.v2.z};
    // The right vector still tells the heading here: right (1, 0, 0) crossed with up gives forward
    // (0, 0, 1).
    if (LengthSq(forward) < 1e-12f) forward = Cross(XYZ(m.v0), up);  // was pointing straight up or down
    // Right was no help either, so a fixed heading avoids dividing by a zero length below.
    if (LengthSq(forward) < 1e-12f) forward = {0.0f, 0.0f, 1.0f};
    forward = Scale(forward, 1.0f / Length(forward));
    const UMath::Vector3 right = Cross(up, forward);
    m.v0 = UMath::Vector4Make(right, 0.0f);
    m.v1 = UMath::Vector4Make(up, 0.0f);
    m.v2 = UMath::Vector4Make(forward, 0.0f);
    SetOrientation(m);
}

void RigidBody::SetMass(float mass)
{
    // Written as a negated test so that NaN is refused along with zero and negative masses.
    if (mass == mState->mass || !(mass > 0.0f)) return;
    // Uses the old mass, so it must come before the new one is stored. Going from 1000 to 1500
    // scales the tensor by 1.5.
    mState->inertiaTensor = Scale(mState->inertiaTensor, mass / mState->mass);
    mState->mass = mass;
    mState->oom = 1.0f / mass;
}

void RigidBody::PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position)
{
    State& s = *mState;
    // Placing makes the body active whatever its mode was, even if it was not modelled.
    s.mode = kActive;
    SetOrientation(orientation);
    SetStatus(kAttachedToWorld, false);
    // Old motion and pending forces are dropped, so the body starts at rest in its new place.
    s.force = s.torque = s.linearVel = s.angularVel = {0.0f, 0.0f, 0.0f};
    s.position = position;
    s.leversInContact = 0;
    SetStatus(kWorldCollisionsOn, mSimableType == SIMABLE_VEHICLE);
    // With both copies equal, the placement itself does not show up as a change of status.
    s.statusPrev = s.status;
    // Comes last, so that the collider is refreshed with the new position in the record.
    Reset();
}

void RigidBody::SetWorldCollisionMask(unsigned int mask)
{
    // An unchanged mask returns early and spares the collider a needless clear.
    if (mask == mCollisionMask) return;
    mCollisionMask = mask;
    if (mWCollider != nullptr) mWCollider->fExclusionFlags = mask;
    Reset();
}

void RigidBody::AttachedToWorld(bool attached, float detachForce)
{
    SetStatus(kAttachedToWorld, attached);
    mDetachForce = detachForce;
}

void RigidBody::EnableModeling()
{
    if (mState->mode != kNotModelled) return;
    mState->mode = kActive;
    if (PhysicsObject* owner = GetOwner(); owner != nullptr) {
        UMath::Vector4 plane;
        // Brings the owner's world position up to date with where the body is now.
        owner->GetWPos().Update(mState->position, plane, true, mWCollider, false);
    }
}

// Sets the mode outright, so enabling also rouses a sleeping body. A frozen body becomes active
// again at the next force, through Wake.
void RigidBody::EnableObjectCollisions(bool enable) { mState->mode = enable ? kActive : kFrozen; }

// --- queries -----------------------------------------------------------------------------

float RigidBody::GetSpeed() const { return Length(mState->linearVel); }
float RigidBody::GetSpeedXZ() const { return VU0_v3lengthxz(mState->linearVel); }

unsigned int RigidBody::GetTriggerFlags() const
{
    // RBVehicle adds its own flags only when this is not 0, so a sleeping vehicle has no trigger
    // flags at all.
    return (!IsTriggering() || IsSleeping()) ? 0u : 0x40u;
}

void RigidBody::GetPointVelocity(const UMath::Vector3& point, UMath::Vector3& out) const
{
    // Linear velocity plus spin crossed with the lever from the centre of gravity. A spin of (0,
    // 2, 0) adds (6, 0, 0) at a point 3 ahead along z.
    out = Add(mState->linearVel, Cross(mState->angularVel, Sub(point, WorldCenterOfGravity())));
}

// About 1 when upright on the ground, 0 on its side and -1 on its roof. The normal starts out
// pointing straight up.
float RigidBody::GetOrientToGround() const { return Dot(GetUpVector(), XYZ(mGroundNormal)); }

void RigidBody::ConvertLocalToWorld(UMath::Vector3& vector, bool translate) const
{
    // Pass translate for points and leave it off for directions, which are only turned.
    vector = ToWorld(vector, mState->bodyMatrix);
    if (translate) vector = Add(vector, mState->position);
}

void RigidBody::ConvertWorldToLocal(UMath::Vector3& vector, bool translate) const
{
    // Undoes ConvertLocalToWorld in reverse order: the position comes off while the vector is
    // still in world axes.
    if (translate) vector = Sub(vector, mState->position);
    vector = ToBody(vector, mState->bodyMatrix);
}

namespace {
Behavior::Prototype gRigidBodyPrototype(UCrc32("RigidBody"), RigidBody::Construct);
}  // namespace
