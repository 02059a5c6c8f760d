// The spike strip's step: the strip's box against the wheels of every body it touches.
#include "vehicle/SpikeStrip.h"

#include "core/memory/MemoryOperators.h"
#include "physics/CollisionGeometry.h"
#include "physics/RigidBody.h"
#include "physics/SimpleRigidBody.h"
#include "physics/VehicleBehavior.h"
#include "physics/dynamics/DynamicsGeometry.h"
#include "sim/SimCollisionMap.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/ISimpleBody.h"
#include "sim/interfaces/ISpikeable.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITriggerableModel.h"

namespace {

// Finds the tyres of touching bodies that meet the strip's box and punctures them. A simulation
// step builds that box from the strip's model, walks the body's collision map bit by bit, and
// hands each body found to OnCollide, which tests its wheels one at a time. When the map is empty,
// a model that can be a trigger is placed back in the world and the strip's owner is killed. The
// step depends on mBody, which is found at construction and looked up again when the rigid body
// behaviour changes.
constexpr unsigned int kMapBits = RigidBody::kMaxBodies + SimpleRigidBody::kMaxBodies;

}  // namespace

Behavior::Prototype gSpikeStripPrototype VEHICLE_BEHAVIOR_ROW(33)(UCrc32("SpikeStrip"), SpikeStrip::Construct);

Behavior* SpikeStrip::Construct(const BehaviorParams& bp)
{
    return new (kMemCategory_Physics, "SpikeStrip", 0) SpikeStrip(bp);
}

SpikeStrip::SpikeStrip(const BehaviorParams& bp) : Behavior(bp, 0), mBody(nullptr)
{
    if (ISimable* owner = GetIOwner()) owner->QueryInterface(&mBody);
    if (mBody != nullptr) SetupBody();
}

// Needs a non-null mBody, which both callers check. A replaced body has to go through here again,
// since the flags belong to the body and not to the strip.
void SpikeStrip::SetupBody() { mBody->ModifyFlags(kClearFlags, kSetFlags); }

void SpikeStrip::OnBehaviorChange(const UCrc32& mechanic)
{
    if (mechanic != UCrc32(BEHAVIOR_MECHANIC_RIGIDBODY.GetHash32())) return;
    // Cleared before the query so that the old body's pointer cannot linger if no new one is
    // found.
    mBody = nullptr;
    QueryBehavior(mechanic, &mBody);
    if (mBody != nullptr) SetupBody();
}

void SpikeStrip::OnTaskSimulate(float dT)
{
    ISimable* owner = GetIOwner();
    IModel* model = owner != nullptr ? owner->GetModel() : nullptr;
    if (mBody == nullptr || model == nullptr) return;
    const CollisionGeometry::Bounds* bounds = model->GetCollisionGeometry();
    if (bounds == nullptr) return;

    const SimCollisionMap* map = mBody->GetCollisionMap();
    if (map != nullptr && map->CollisionWithAny()) {
        UMath::Matrix4 orientation;
        model->GetTransform(orientation);
        const UMath::Vector3 position{orientation.v3.x, orientation.v3.y, orientation.v3.z};
        // The translation has been copied to position, which Set takes separately, so the matrix
        // must carry rotation alone.
        orientation.v3 = UMath::Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        Dynamics::Collision::Geometry strip;
        strip.Set(orientation, position, bounds->fHalfDimensions.Decompress(), Dynamics::Collision::Geometry::BOX,
                  UMath::Vector3{0.0f, 0.0f, 0.0f});
        for (unsigned int bit = 0; bit < kMapBits; ++bit) {
            // The map is an array of 64-bit words: bit 70, for example, is bit 6 of word 1.
            if (((map->fBitMap[bit / 64] >> (bit % 64)) & 1u) == 0) continue;
            IRigidBody* body = bit < RigidBody::kMaxBodies ? RigidBody::Get(bit) : SimpleRigidBody::Get(bit - 64);
            if (body != nullptr) OnCollide(strip, body, dT);
        }
        return;
    }
    // Nothing touches the strip: it waits in the world as a trigger again.
    ITriggerableModel* trigger = nullptr;
    if (model->QueryInterface(&trigger)) {
        UMath::Matrix4 transform;
        owner->GetTransform(transform);
        trigger->PlaceTrigger(transform, true);
        // Killed last, because the transform for the trigger is read from the owner.
        owner->Kill();
    }
}

void SpikeStrip::OnCollide(const Dynamics::Collision::Geometry& strip, IRigidBody* body, float dT)
{
    ISimable* car = body->GetOwner();
    ISpikeable* spikeable = nullptr;
    ISuspension* suspension = nullptr;
    if (car == nullptr || !car->QueryInterface(&spikeable) || !car->QueryInterface(&suspension)) return;
    UMath::Matrix4 orientation;
    body->GetMatrix4(orientation);
    const UMath::Vector3& v = body->GetLinearVelocity();
    // Displacement over this step, given to the wheel boxes while the strip's own is zero: 30
    // units per second for 0.02 s gives 0.6 units.
    const UMath::Vector3 travel{v.x * dT, v.y * dT, v.z * dT};
    for (unsigned int i = 0; i < suspension->GetNumWheels(); ++i) {
        if (!suspension->IsWheelOnGround(i) || spikeable->GetTireDamage(i) != TIRE_DAMAGE_NONE) continue;
        const float r = suspension->GetWheelRadius(i);
        Dynamics::Collision::Geometry wheel;
        // The box takes the body's orientation, so steering does not turn it. A radius of 0.35
        // gives a box 0.3 wide and 0.7 in height and length.
        wheel.Set(orientation, suspension->GetWheelCenterPos(i), UMath::Vector3{kWheelHalfWidth, r, r},
                  Dynamics::Collision::Geometry::BOX, travel);
        if (Dynamics::Collision::Geometry::FindIntersection(&strip, &wheel, &wheel)) spikeable->Puncture(i);
    }
}
