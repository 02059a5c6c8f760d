// The full rigid body of a knocked prop.
#include "physics/RBSmackable.h"

#include "physics/Articulation.h"
#include "physics/PhysicsObject.h"
#include "physics/Smackable.h"
#include "world/WWorldPos.h"

namespace {

Behavior::Prototype gRBSmackablePrototype(UCrc32("RBSmackable"), RBSmackable::Construct);

}  // namespace

Behavior* RBSmackable::Construct(const BehaviorParams& bp) { return ConstructAs<RBSmackable>(bp, "RBSmackable"); }

RBSmackable::RBSmackable(const BehaviorParams& bp, const RBComplexParams& params, unsigned char slot)
    : RigidBody(bp, params, slot), mFrame(0)
{
    // Matched by the decrement in the destructor, so the count follows the bodies alive.
    ++Smackable_RigidCount;
}

RBSmackable::~RBSmackable() { --Smackable_RigidCount; }

void RBSmackable::OnTaskSimulate(float dt)
{
    RigidBody::OnTaskSimulate(dt);
    // Asked after the base step, so the answer reflects the state this tick left; it is set again
    // each tick, so a body that stops qualifying returns to full rate.
    SetCanWeSkipEveryOtherFrame(ShouldSleep());
    ++mFrame;
}

// Each test here can only veto sleep: a joint, an earlier object collision, or an owner that is
// missing or has no valid world face. The base class decides the rest.
bool RBSmackable::ShouldSleep() const
{
    if (Dynamics::Articulation::IsJoined(this)) return false;
    if (HasHadObjectCollision()) return false;
    const PhysicsObject* owner = GetOwner();
    if (owner == nullptr || !owner->GetWPos().FaceValid()) return false;
    return RigidBody::ShouldSleep();
}

bool RBSmackable::CanCollideWith(const RigidBody& other) const
{
    if (Dynamics::Articulation::IsJoined(this, &other)) return false;
    return RigidBody::CanCollideWith(other);
}

bool RBSmackable::CanCollideWithGround() const { return !IsAttachedToWorld() && RigidBody::CanCollideWithGround(); }

bool RBSmackable::CanCollideWithWorld() const { return !IsAttachedToWorld() && RigidBody::CanCollideWithWorld(); }
