// Test helper for the trigger tests: things made of a simulable and a body
// behind IRigidBody (full or simple) that a test places and moves, and the
// events the triggers fired, read from the event queues.
#pragma once

#include <cmath>
#include <vector>

#include "events/EventQueue.h"
#include "events/generated/EventClasses.h"
#include "../sim/InterfaceStubs.h"

namespace TriggerBodies {

struct Body : Stubs::StubRigidBody {
    using StubRigidBody::StubRigidBody;
    ISimable* GetOwner() const override { return owner; }
    bool IsSimple() const override { return simple; }
    float GetRadius() const override { return radius; }
    const UMath::Vector3& GetPosition() const override { return position; }
    const UMath::Vector3& GetLinearVelocity() const override { return velocity; }
    float GetSpeed() const override
    {
        return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
    }
    void GetMatrix4(UMath::Matrix4& out) const override { out = UMath::Matrix4::kIdentity; }
    UMath::Vector3 GetDimension() const override { return {radius, radius, radius}; }
    void GetDimension(UMath::Vector3& out) const override { out = GetDimension(); }
    unsigned int GetTriggerFlags() const override { return triggerFlags; }

    ISimable* owner = nullptr;
    bool simple = false;
    float radius = 0.5f;
    UMath::Vector3 position{0.0f, 0.0f, 0.0f};
    UMath::Vector3 velocity{0.0f, 0.0f, 0.0f};
    unsigned int triggerFlags = 0x40;
};

struct Car : Stubs::StubSimable {
    using StubSimable::StubSimable;
    IRigidBody* GetRigidBody() override { return body; }
    const IRigidBody* GetRigidBody() const override { return body; }
    bool IsOwnedByPlayer() const override { return player; }
    bool IsPlayer() const override { return player; }
    unsigned int GetWorldID() const override { return worldId; }
    IRigidBody* body = nullptr;
    bool player = false;
    unsigned int worldId = 0;
};

// A thing at rest at a point.
struct Thing : UCOM::Object {
    explicit Thing(const UMath::Vector3& at, bool simple = false) : UCOM::Object(2), car(this), body(this)
    {
        car.body = &body;
        body.owner = &car;
        body.simple = simple;
        body.position = at;
    }
    HSIMABLE Handle() const { return car.GetInstanceHandle(); }
    Car car;
    Body body;
};

// The handles of the EDestroyVehicle events waiting in the queues, oldest
// first; the queues are emptied.
inline std::vector<HSIMABLE> TakeFired()
{
    std::vector<HSIMABLE> fired;
    for (int q = 0; q < EventSys::NUM_QUEUES; ++q) {
        EventSys::Internal::Queue* queue = EventSys::Internal::Queues[q];
        if (queue == nullptr) continue;
        for (unsigned char* p = queue->mDeletionPoint; p < queue->mCreationPoint;) {
            auto* e = reinterpret_cast<EventSys::Event*>(p);
            if (auto* d = dynamic_cast<EDestroyVehicle*>(e)) fired.push_back(d->fhSimable);
            p += e->fEventSize;
        }
    }
    EventSys::ClearQueues(-1);
    return fired;
}

}  // namespace TriggerBodies
