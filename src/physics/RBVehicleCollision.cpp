// How vehicle bodies meet other bodies and walls: who may touch whom, the
// reaction records by the other driver's class, the player's anti-roll
// rules, and a trailer that is never held still against a held body.
#include <cmath>

#include "core/umath/UMath.h"
#include "physics/PhysicsObject.h"
#include "physics/RBVehicle.h"
#include "physics/dynamics/DynamicsMoment.h"
#include "physics/dynamics/DynamicsVector.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/IVehicle.h"

using namespace Dynamics::Vec;
using Dynamics::Collision::Moment;
using Dynamics::Collision::Plane;

namespace {

// The player's collision centre sits this far below a car contact.
constexpr float kPlayerContactDrop = 0.125f;
// At or below this a collision mass counts as unset. The constructor starts mCollisionMass at 0,
// so a body meets others with its own mass until SetCollisionMass gives it one.
constexpr float kMinCollisionMass = 1e-6f;

template <class T>
T* OwnerInterface(const RigidBody& body)
{
    ISimable* owner = body.GetIOwner();
    T* out = nullptr;
    if (owner != nullptr) owner->QueryInterface(&out);
    return out;
}

const IRBVehicle* VehicleBody(const RigidBody& body)
{
    const IRBVehicle* out = nullptr;
    static_cast<const IRigidBody&>(body).QueryInterface(&out);
    return out;
}

// Asks through the owner because the other body may not be a vehicle. A body without an owner or a
// suspension gives 0, which ModifyCollision reads as off its wheels.
int WheelsOnGroundOf(const RigidBody& body)
{
    const PhysicsObject* owner = body.GetOwner();
    ISuspension* suspension = nullptr;
    if (owner == nullptr || !owner->QueryBehavior(UCrc32(BEHAVIOR_MECHANIC_SUSPENSION.GetHash32()), &suspension))
        return 0;
    return suspension != nullptr ? suspension->GetNumWheelsOnGround() : 0;
}

// Marks the body as immobile for this one contact. ModifyCollision leaves a held moment's mass and
// inertia alone afterwards.
void Hold(Moment& moment)
{
    moment.mImmobile = true;
    moment.mBrakingForce = 0.0f;
}

}  // namespace

// --- reaction records --------------------------------------------------------------------

const RBVehicle::Reaction& RBVehicle::ChooseReaction(DriverClass driverClass, const Plane& plane) const
{
    // Two flags pick one of four records: a contact ahead that is not head-on, for example, takes
    // FRONT_GLANCE.
    const Attrib::Gen::collisionreactions& r = GetReactions(driverClass);
    const ContactSide side = ClassifyContact(plane);
    if (side.ahead) return side.headOn ? r.FRONT_HEADON() : r.FRONT_GLANCE();
    return side.headOn ? r.REAR_HEADON() : r.REAR_GLANCE();
}

const RBVehicle::Reaction& RBVehicle::ChooseTrafficReaction(const Plane& plane) const
{
    const Attrib::Gen::rigidbodyspecs& s = GetSpecs();
    const ContactSide side = ClassifyContact(plane);
    // A record the tuning lacks reads as zeros.
    if (side.ahead) return side.headOn ? s.TRAFFIC_REACTION_FRONT_HEADON() : s.TRAFFIC_REACTION_FRONT_GLANCE();
    return side.headOn ? s.TRAFFIC_REACTION_REAR_HEADON() : s.TRAFFIC_REACTION_REAR_GLANCE();
}

void RBVehicle::ApplyReaction(const Reaction& r, Moment& moment) const
{
    // The bonus may be negative. The sum stays within 0 to 1, so 0.8 with a bonus of 0.5 gives 1.
    moment.mElasticity = UMath::Clamp(moment.mElasticity + r.ElasticityBonus, 0.0f, 1.0f);
    // A record of zeros must not wipe out the mass, so a Scale of 0 means no scaling. Mass and
    // inertia take the same factor, which keeps push and spin in proportion.
    if (r.Scale > 0.0f) {
        moment.mInertiaP = Scale(moment.mInertiaP, r.Scale);
        moment.SetMass(moment.mMass * r.Scale);
    }
    moment.mCG = Add(moment.mCG, UMath::Vector3{0.0f, r.HeightShift, r.ForwardShift});
}

// --- who touches whom --------------------------------------------------------------------

bool RBVehicle::CanCollideWith(const RigidBody& other) const
{
    if (!mObjectCollisionsEnabled) return false;
    // With flags of -1 this body makes no viewport test. Otherwise both values must be equal, so a
    // body with flags 1 refuses one still at -1.
    if (other.GetSimableType() == SIMABLE_VEHICLE && mCarCollisionsViewportFlags != -1) {
        const IRBVehicle* body = VehicleBody(other);
        if (body != nullptr && body->GetCarCollisionViewportFlags() != mCarCollisionsViewportFlags) return false;
    }
    return RigidBody::CanCollideWith(other);
}

// --- object contacts ---------------------------------------------------------------------

void RBVehicle::ModifyCollision(const RigidBody& other, const Plane& plane, Moment& moment)
{
    // The base goes first, since the rules below amend the moment it leaves.
    RigidBody::ModifyCollision(other, plane, moment);
    if (GetState().status & kAnimating) {
        Hold(moment);
    } else if (other.GetSimableType() == SIMABLE_VEHICLE) {
        const IVehicle* vehicle = OwnerInterface<IVehicle>(other);
        const DriverClass otherClass = vehicle != nullptr ? vehicle->GetDriverClass() : DRIVER_NONE;
        if (IsPlayerVehicle()) {
            // Only with both cars on their wheels: a car in the air rolls as it will.
            if (WheelsOnGround() > 2 && WheelsOnGroundOf(other) > 2) {
                // Traffic and roadblock cops use the records in the body's own specs. Against
                // other classes the centre's height follows the contact, which shortens the lever
                // that would roll the car: a contact at height 1.0 on a body at 0.6 gives 0.275.
                if (otherClass == DRIVER_TRAFFIC || otherClass == DRIVER_ROADBLOCKCOP)
                    ApplyReaction(ChooseTrafficReaction(plane), moment);
                else
                    moment.mCG.y = plane.point.y - GetPosition().y - kPlayerContactDrop;
            }
        } else if (vehicle != nullptr && GetReactions(otherClass).IsValid()) {
            ApplyReaction(ChooseReaction(otherClass, plane), moment);
        }
    } else if (other.GetSimableType() == SIMABLE_SMACKABLE && !other.IsImmobile()) {
        const PhysicsObject* owner = other.GetOwner();
        // A prop with this attribute does not push the vehicle back, so the vehicle is held for
        // the contact.
        if (owner != nullptr && Attrib::Gen::smackable(owner->GetAttributes()).NO_VEHICLE_RESPONSE()) Hold(moment);
    }
    if (mCollisionMass > kMinCollisionMass && !moment.mImmobile) {
        const float mass = GetMass();
        // Inertia follows the mass ratio: a 1000 body with a collision mass of 1500 gets 1.5 times
        // the inertia. A body with no mass gets none, which avoids a division by zero.
        moment.mInertiaP = Scale(moment.mInertiaP, mass > 0.0f ? mCollisionMass / mass : 0.0f);
        moment.SetMass(mCollisionMass);
    }
    // Comes after the reactions and the player's height rule, so it is an offset on top of either.
    moment.mCG = Add(moment.mCG, mCollisionCOG);
}

void RBVehicle::FreeAgainstHeld(const RigidBody& other, Moment& moment)
{
    if (!other.IsImmobile()) return;
    moment.mImmobile = false;
    moment.mBrakingForce = 0.0f;
}

void RBTrailer::ModifyCollision(const RigidBody& other, const Plane& plane, Moment& moment)
{
    // The base call may hold the trailer, so the release has to come after it.
    RBVehicle::ModifyCollision(other, plane, moment);
    FreeAgainstHeld(other, moment);
}

// --- walls -------------------------------------------------------------------------------

void RBVehicle::ModifyCollision(const Attrib::Collection* surface, Plane& plane, Moment& moment)
{
    RigidBody::ModifyCollision(surface, plane, moment);
    if (IsPlayerVehicle()) {
        // Straight into a wall the car stops square instead of spinning or rolling.
        const UMath::Vector3& forward = GetForwardVector();
        // Positive when the car moves against the plane's normal, that is, into the wall.
        const float closing = -Dot(GetLinearVelocity(), plane.normal);
        const float a = UMath::Ramp(closing, 0.0f, 5.0f);
        // Nose first gives 1, side-on 0.5 and tail first 0. At a closing speed of 5 the yaw
        // inertia is thus multiplied by 9, 5 or 1.
        const float b = UMath::Ramp(-Dot(plane.normal, forward), -1.0f, 1.0f);
        moment.mInertiaP.y *= 1.0f + 8.0f * a * b;
        moment.mElasticity = 0.0f;
        moment.mCG.y *= 0.2f;
    } else {
        moment.mCG.y = 0.0f;
    }
}
