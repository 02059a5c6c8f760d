// Joints: the list, making and releasing them, and the per-step pass that
// brings each pair of lever points together and matches their velocities.
#include "physics/Articulation.h"

#include <bit>
#include <cstdint>

#include "core/memory/MemoryOperators.h"
#include "physics/ArticulationMath.h"
#include "physics/dynamics/DynamicsContact.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"

namespace Dynamics {
namespace Articulation {

using namespace Vec;

// Keeps the joints in one global list and holds each pair of bodies together at a shared point.
// Create first drops the older joints of both bodies, then adds one and returns its handle, by
// which Constrain finds the joint again to hang angular limits on it. Resolve walks the list: a
// joint picks a meeting point, moves its bodies onto it, corrects their velocities and last runs
// its limits, which count on the lever points already lying there. A joint with both levers
// immobile is left untouched, limits included.
const float kFloatScaleUp = std::bit_cast<float>(std::uint32_t{0x00800000});
// 2 to the power 126, which a float can still hold.
const float kFloatScaleDown = 1.0f / kFloatScaleUp;

bTList<Joint> JoinList;

namespace {

constexpr int kReactIterations = 32;
// Create adds 4 before use, so the first joint gets 4 and the next 8; 0 is what Create returns on
// failure.
HJOINT gNextHandle = 0;

Joint* Find(HJOINT handle)
{
    for (Joint* j = JoinList.GetHead(); j != JoinList.EndOfList(); j = j->GetNext()) {
        if (j->mHandle == handle) return j;
    }
    return nullptr;
}

void WriteBack(IEntity& entity, const Collision::Moment& moment)
{
    entity.SetLinearVelocity(moment.mLinearVelocity);
    entity.SetAngularVelocity(moment.mAngularVelocity);
}

}  // namespace

// --- levers ------------------------------------------------------------------------------

UMath::Vector3 Lever::WorldPoint() const
{
    return Add(ToWorld(mArm, mEntity->GetRotation()), mEntity->GetPosition());
}

void Lever::SetFulcrum(const UMath::Vector3& f, bool rotate) const
{
    if (rotate) {
        const UMath::Vector3 arm = ToWorld(mArm, mEntity->GetRotation());
        const UMath::Vector3 toFulcrum = Sub(f, mEntity->GetPosition());
        // The Quaternion below divides by both lengths, so a body whose joint point or target sits
        // on its own origin is moved without being turned.
        if (LengthSq(arm) > 0.0f && LengthSq(toFulcrum) > 0.0f)
            mEntity->SetOrientation(Normalised(Mul(Quaternion(arm, toFulcrum), mEntity->GetOrientation())));
    }
    // The arm is turned afresh because SetOrientation may just have changed the rotation. The
    // joint point lands on f even when f is nearer or farther than the arm is long.
    mEntity->SetPosition(Sub(f, ToWorld(mArm, mEntity->GetRotation())));
}

// --- joints ------------------------------------------------------------------------------

void Joint::Resolve()
{
    if (mFemale.mEntity == nullptr || mMale.mEntity == nullptr) return;
    if (mFemale.mImmoblie && mMale.mImmoblie) return;
    const UMath::Vector3 pf = mFemale.WorldPoint();
    const UMath::Vector3 pm = mMale.WorldPoint();
    // The heavier body moves less towards the other.
    float w;
    // A held side keeps its place: a w of 0 puts f on the male point, 1 on the female point.
    if (mMale.mImmoblie) {
        w = 0.0f;
    } else if (mFemale.mImmoblie) {
        w = 1.0f;
    } else {
        const float mf = mFemale.mEntity->GetMass();
        // With a female of 3000 and a male of 1000, w is 0.75: f lies three quarters of the way
        // from pm to pf, so the male point covers 0.75 of the gap and the female point 0.25.
        w = mf / (mf + mMale.mEntity->GetMass());
    }
    const UMath::Vector3 f = Add(Scale(pm, 1.0f - w), Scale(pf, w));
    mFemale.SetFulcrum(f, !mFemale.mImmoblie);
    mMale.SetFulcrum(f, !mMale.mImmoblie);

    // The moments are built after both SetFulcrum calls, so they start from the moved bodies;
    // velocities go back only if React returns true.
    Collision::Joint joint;
    joint.fulcrum = f;
    if (mMale.mImmoblie) {
        Collision::Moment female(*mFemale.mEntity);
        if (female.React(joint, kReactIterations)) WriteBack(*mFemale.mEntity, female);
    } else if (mFemale.mImmoblie) {
        Collision::Moment male(*mMale.mEntity);
        if (male.React(joint, kReactIterations)) WriteBack(*mMale.mEntity, male);
    } else {
        Collision::Moment female(*mFemale.mEntity);
        Collision::Moment male(*mMale.mEntity);
        if (female.React(male, joint, kReactIterations)) {
            WriteBack(*mFemale.mEntity, female);
            WriteBack(*mMale.mEntity, male);
        }
    }
    for (Constraint* c = mConstraints.GetHead(); c != mConstraints.EndOfList(); c = c->GetNext()) c->Resolve(f);
}

// --- the list ----------------------------------------------------------------------------

HJOINT Create(IEntity* entityA, const UMath::Vector3& pointA, IEntity* entityB, const UMath::Vector3& pointB,
              unsigned int flags)
{
    // Handles of the dropped joints go stale: Find no longer matches them and Constrain then does
    // nothing. The old joints are gone even if the allocation below fails.
    Release(entityA);
    Release(entityB);
    const Lever female{pointA, entityA, (flags & 0x2) != 0};
    const Lever male{pointB, entityB, (flags & 0x1) != 0};
    gNextHandle += 4;
    Joint* joint = new (kMemCategory_Physics, "Joint", 0) Joint(female, male, gNextHandle);
    if (joint == nullptr) return 0;
    JoinList.AddTail(joint);
    return joint->mHandle;
}

void Release(const IEntity* entity)
{
    Joint* j = JoinList.GetHead();
    while (j != JoinList.EndOfList()) {
        // Read before the delete, which would take the link with it.
        Joint* next = j->GetNext();
        if (j->Has(entity)) {
            j->Remove();
            delete j;
        }
        j = next;
    }
}

bool IsJoined(const IEntity* a)
{
    for (const Joint* j = JoinList.GetHead(); j != JoinList.EndOfList(); j = j->GetNext()) {
        if (j->Has(a)) return true;
    }
    return false;
}

bool IsJoined(const IEntity* a, const IEntity* b)
{
    for (const Joint* j = JoinList.GetHead(); j != JoinList.EndOfList(); j = j->GetNext()) {
        if (j->Has(a) && j->Has(b)) return true;
    }
    return false;
}

void Constrain(HJOINT handle, const IEntity* entity, const UMath::Matrix4& frame, float innerDegrees,
               float outerDegrees, const UMath::Vector3& post, eConstraint type)
{
    Joint* joint = Find(handle);
    if (joint == nullptr) return;
    // The constraint's female is the side that entity is on, so it may well be the joint's male.
    const bool female = joint->mFemale.mEntity == entity;
    const Lever& own = female ? joint->mFemale : joint->mMale;
    const Lever& other = female ? joint->mMale : joint->mFemale;
    // The constraint keeps references to the levers inside the joint, not copies, so it must not
    // outlive the joint.
    Constraint* c = new (kMemCategory_Physics, "Constraint", 0)
        Constraint(own, other, frame, innerDegrees, outerDegrees, post, type);
    if (c != nullptr) joint->mConstraints.AddTail(c);
}

void Resolve()
{
    for (Joint* j = JoinList.GetHead(); j != JoinList.EndOfList(); j = j->GetNext()) j->Resolve();
}

}  // namespace Articulation
}  // namespace Dynamics
