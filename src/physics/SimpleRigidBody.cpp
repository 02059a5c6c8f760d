// Simple rigid bodies: the slots and their records, motion, queries, and the
// global step that moves every body and maps its overlaps.
#include "physics/SimpleRigidBody.h"

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/umath/UMath.h"
#include "core/umath/VU0.h"
#include "physics/PhysicsObject.h"
#include "physics/RigidBody.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/OBB.h"
#include "sim/Sim.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Geometry;

namespace {

// One record for each slot; a body keeps its record from construction to destruction.
SimpleRigidBody::Volatile gVolatilePool[SimpleRigidBody::kMaxBodies];

// Both factors apply once per integration step and are not scaled by dt, so the slowdown depends
// on the number of steps: a linear speed of 100 becomes 99 after one step and about 36.6 after a
// hundred.
constexpr float kLinearDamping = 0.99f;
constexpr float kAngularDamping = 0.98f;
// The first map bit of the simple bodies; the full bodies take the bits below.
constexpr unsigned int kSimpleBitBase = 64;

// The bit number picks a 64-bit word and a place in it: bit 69 lands in word 1, place 5. Numbers
// from 192 up are dropped, which keeps the write inside the three words.
void SetMapBit(SimCollisionMap& map, unsigned int bit)
{
    if (bit < 3 * 64) map.fBitMap[bit / 64] |= uint64_t{1} << (bit % 64);
}

UMath::Matrix4 MatrixOf(const UMath::Vector4& q)
{
    UMath::Matrix4 m;
    VU0_quattom4(q, m);
    return m;
}

}  // namespace

// --- slots and lifetime ------------------------------------------------------------------

unsigned char SimpleRigidBody::AssignSlot()
{
    // The lowest free slot wins, and finding it reserves nothing. The slot counts as taken only
    // once the constructor has stored the body in mMaps.
    for (int i = 0; i < kMaxBodies; ++i) {
        if (mMaps[i] == nullptr) return static_cast<unsigned char>(i);
    }
    return kNoSlot;
}

Behavior* SimpleRigidBody::Construct(const BehaviorParams& bp)
{
    const unsigned char slot = AssignSlot();
    // A 97th body would have neither a table entry, a record nor a map.
    if (slot == kNoSlot) return nullptr;
    const RBSimpleParams* params = bp.fparams.As<RBSimpleParams>();
    return new (kMemCategory_Physics, "SimpleRigidBody", 0) SimpleRigidBody(bp, *params, slot);
}

SimpleRigidBody::SimpleRigidBody(const BehaviorParams& bp, const RBSimpleParams& params, unsigned char slot)
    : Behavior(bp, 2),
      IRigidBody(InterfaceHost(bp, this)),
      ISimpleBody(InterfaceHost(bp, this)),
      mData(&gVolatilePool[slot])
{
    bAssert(slot < kMaxBodies);
    TheSimpleBodies.AddTail(this);
    Volatile& d = *mData;
    // Slots are reused, so the record is reset before it is filled.
    d = Volatile{};
    d.index = slot;
    d.position = params.finitPos;
    d.linearVel = params.finitVel;
    d.angularVel = params.finitAngVel;
    d.radius = params.finitRadius;
    d.mass = params.finitMass;
    // With no flags set the body neither moves, turns nor damps until ModifyFlags is called. It
    // does take part in both kinds of overlap test, since those flags switch tests off rather than
    // on.
    d.flags = 0;
    mCollisionMap[slot].Clear();
    mMaps[slot] = this;
    ++mCount;
    VU0_m4toquat(params.finitMat, d.orientation);
}

SimpleRigidBody::~SimpleRigidBody()
{
    bTNode<SimpleRigidBody>::Remove();
    // The index is read first because the record that holds it is wiped at the end.
    const unsigned char slot = mData->index;
    // The slot is given up only if it still belongs to this body. Other bodies' maps may keep this
    // body's bit until the next Update.
    if (slot < kMaxBodies && mMaps[slot] == this) {
        mCollisionMap[slot].Clear();
        mMaps[slot] = nullptr;
        --mCount;
    }
    *mData = Volatile{};
}

// The unsigned index makes a negative number huge, so the range check rejects it too. Expect null
// for a bit read from a map if that body has since been destroyed.
IRigidBody* SimpleRigidBody::Get(unsigned int index)
{
    if (index >= static_cast<unsigned int>(kMaxBodies) || mMaps[index] == nullptr) return nullptr;
    return mMaps[index];
}

void SimpleRigidBody::ModifyFlags(unsigned int clear, unsigned int set)
{
    // Clearing comes before setting, so a bit named in both masks ends up set. Flags 0x000C with
    // clear 0x0004 and set 0x0200 give 0x0208.
    mData->flags = static_cast<unsigned short>((mData->flags & ~clear) | set);
}

// --- motion ------------------------------------------------------------------------------

void SimpleRigidBody::Accelerate(const UMath::Vector3& acceleration, float dt)
{
    if (mData->flags & kMoves) mData->linearVel = Add(mData->linearVel, Scale(acceleration, dt));
}

void SimpleRigidBody::ResolveForce(const UMath::Vector3& force)
{
    // The force acts for one simulation time step. The flag is tested here as well as in
    // Accelerate, so a body that doesn't move is never divided by its mass.
    if (mData->flags & kMoves) Accelerate(Scale(force, 1.0f / mData->mass), Sim::GetTimeStep());
}

void SimpleRigidBody::PlaceObject(const UMath::Matrix4& orientation, const UMath::Vector3& position)
{
    mData->position = position;
    SetOrientation(orientation);
    // Placing a body also stops it; a caller that wants it moving must set the velocities
    // afterwards.
    mData->linearVel = mData->angularVel = {0.0f, 0.0f, 0.0f};
}

void SimpleRigidBody::SetOrientation(const UMath::Matrix4& orientation)
{
    VU0_m4toquat(orientation, mData->orientation);
}

void SimpleRigidBody::ApplyFriction()
{
    if ((mData->flags & kDamped) == 0) return;
    mData->linearVel = Scale(mData->linearVel, kLinearDamping);
    mData->angularVel = Scale(mData->angularVel, kAngularDamping);
}

void SimpleRigidBody::DoIntegration(float dt)
{
    // Friction comes first, so the position advances with the damped velocity: a damped, moving
    // body at speed 10 travels 9.9 * dt.
    ApplyFriction();
    Volatile& d = *mData;
    if (d.flags & kMoves) d.position = Add(d.position, Scale(d.linearVel, dt));
    if (d.flags & kRotates) d.orientation = Spin(d.orientation, d.angularVel, dt);
}

// --- queries -----------------------------------------------------------------------------

SimableType SimpleRigidBody::GetSimableType() const
{
    const PhysicsObject* owner = GetOwner();
    return owner != nullptr ? owner->GetSimableType() : SIMABLE_INVALID;
}

float SimpleRigidBody::GetSpeed() const { return Length(mData->linearVel); }
float SimpleRigidBody::GetSpeedXZ() const { return VU0_v3lengthxz(mData->linearVel); }

void SimpleRigidBody::GetForwardVector(UMath::Vector3& out) const
{
    VU0_ExtractZAxis3FromQuat(mData->orientation, out);
}
void SimpleRigidBody::GetRightVector(UMath::Vector3& out) const
{
    VU0_ExtractXAxis3FromQuat(mData->orientation, out);
}
void SimpleRigidBody::GetUpVector(UMath::Vector3& out) const { VU0_ExtractYAxis3FromQuat(mData->orientation, out); }

void SimpleRigidBody::GetMatrix4(UMath::Matrix4& out) const { VU0_quattom4(mData->orientation, out); }

// A player's human yields 0x10044, any other human 0x10048, and a body without an owner just 0x40.
unsigned int SimpleRigidBody::GetTriggerFlags() const
{
    if (!CanHitTrigger()) return 0;
    unsigned int flags = 0x40;
    const PhysicsObject* owner = GetOwner();
    if (owner == nullptr) return flags;
    const SimableType type = owner->GetSimableType();
    if (type == SIMABLE_EXPLOSION) flags |= 0x10;
    if (type == SIMABLE_HUMAN) {
        flags |= 0x10000;
        if (!owner->IsPlayer()) flags |= 0x08;
    }
    if (owner->IsPlayer()) flags |= 0x04;
    return flags;
}

void SimpleRigidBody::GetPointVelocity(const UMath::Vector3& point, UMath::Vector3& out) const
{
    // The spin adds angular velocity cross offset, with the point in world space. Spinning at (0,
    // 2, 0), a point 3 units along x gains (0, 0, -6).
    out = Add(mData->linearVel, Cross(mData->angularVel, Sub(point, mData->position)));
}

void SimpleRigidBody::ConvertLocalToWorld(UMath::Vector3& vector, bool translate) const
{
    // Rotation must precede translation, as the offset is in world axes. Pass false for
    // directions, which have no position.
    VU0_v3quatrotate(mData->orientation, vector, vector);
    if (translate) vector = Add(vector, mData->position);
}

void SimpleRigidBody::ConvertWorldToLocal(UMath::Vector3& vector, bool translate) const
{
    // This undoes ConvertLocalToWorld in reverse order. The transposed quaternion is the inverse
    // only while the orientation has unit length.
    if (translate) vector = Sub(vector, mData->position);
    UMath::Vector4 inverse;
    VU0_qtranspose(mData->orientation, inverse);
    VU0_v3quatrotate(inverse, vector, vector);
}

// --- the step ----------------------------------------------------------------------------

float SimpleRigidBody::TestRadius() const { return VU0_floatmax(kMinRadius, mData->radius); }

void SimpleRigidBody::Update(float dt, void*)
{
    for (SimpleRigidBody* b = TheSimpleBodies.GetHead(); b != TheSimpleBodies.EndOfList(); b = b->GetNext())
        b->DoIntegration(dt);
    // Maps are cleared after every body has moved and before any test, so their bits all describe
    // the same positions.
    for (SimCollisionMap& map : mCollisionMap) map.Clear();
    for (SimpleRigidBody* a = TheSimpleBodies.GetHead(); a != TheSimpleBodies.EndOfList(); a = a->GetNext()) {
        if (a->CanCollideWithRB()) a->DoRBCollisions(dt);
        if (!a->CanCollideWithSRB()) continue;
        // Starting after a visits each pair once, which is enough because DoSRBCollisions marks
        // both maps.
        for (SimpleRigidBody* b = a->GetNext(); b != TheSimpleBodies.EndOfList(); b = b->GetNext()) {
            if (b->CanCollideWithSRB()) DoSRBCollisions(*a, *b);
        }
    }
}

void SimpleRigidBody::DoSRBCollisions(SimpleRigidBody& a, SimpleRigidBody& b)
{
    const Volatile& da = *a.mData;
    const Volatile& db = *b.mData;
    // One body carrying the flag is enough to rule the pair out. Two bodies without owners both
    // report SIMABLE_INVALID and so count as the same kind.
    if (((da.flags | db.flags) & kNoSameTypeHits) && a.GetSimableType() == b.GetSimableType()) return;
    const float ra = a.TestRadius();
    const float rb = b.TestRadius();
    // Spheres that exactly touch don't overlap. Radii of 0.1 and 1 are tested as 0.25 and 1, so
    // the centres must be closer than 1.25.
    if (LengthSq(Sub(da.position, db.position)) >= (ra + rb) * (ra + rb)) return;
    // Boxes can only narrow the sphere result, and only when both bodies ask for them; otherwise
    // the spheres decide.
    if ((da.flags & kBoxVsSimple) && (db.flags & kBoxVsSimple)) {
        // Each box reaches along its own z axis as far as the body travels in a second.
        OBB boxA, boxB;
        boxA.Reset(MatrixOf(da.orientation), da.position, {ra, ra, ra * Length(da.linearVel)});
        boxB.Reset(MatrixOf(db.orientation), db.position, {rb, rb, rb * Length(db.linearVel)});
        if (!boxA.CheckOBBOverlap(boxB)) return;
    }
    SetMapBit(mCollisionMap[da.index], kSimpleBitBase + db.index);
    SetMapBit(mCollisionMap[db.index], kSimpleBitBase + da.index);
}

void SimpleRigidBody::DoRBCollisions(float dt)
{
    const Volatile& d = *mData;
    const float r = TestRadius();
    Geometry own;
    bool hasGeometry = true;
    const UMath::Vector3 delta = Scale(d.linearVel, dt);
    // The swept sphere wins if both shape flags are set. With neither, the sphere distance below
    // decides alone.
    if (d.flags & kSweptSphere)
        own.Set(UMath::Matrix4::kIdentity, d.position, {r, r, r}, Geometry::SPHERE, delta);
    else if (d.flags & kBoxVsFull)
        own.Set(MatrixOf(d.orientation), d.position, {r, r, r}, Geometry::BOX, delta);
    else
        hasGeometry = false;

    for (RigidBody* body = RigidBody::TheRigidBodies.GetHead(); body != RigidBody::TheRigidBodies.EndOfList();
         body = body->GetNext()) {
        if (!body->IsModeling()) continue;
        const RigidBody::State& s = body->GetState();
        // The cheap distance test is widened by the relative travel in this step, so fast pairs
        // still reach the exact test: a relative speed of 30 over 0.1 seconds adds 3.
        const float reach = hasGeometry ? Length(Sub(s.linearVel, d.linearVel)) * dt : 0.0f;
        const float limit = r + s.radius + reach;
        if (LengthSq(Sub(s.position, d.position)) >= limit * limit) continue;
        if (hasGeometry) {
            Geometry other;
            other.Set(s.bodyMatrix, s.position, body->GetDimensionRef(), Geometry::BOX, Scale(s.linearVel, dt));
            if (!Geometry::FindIntersection(&other, &own, &other)) continue;
        }
        // Only this body's map is marked; the full body gets no bit here.
        SetMapBit(mCollisionMap[d.index], s.index);
    }
}

namespace {
Behavior::Prototype gSimpleRigidBodyPrototype(UCrc32("SimpleRigidBody"), SimpleRigidBody::Construct);
}  // namespace
