// The trigger manager's body tests: where a body will be two steps ahead
// against a trigger's sphere, upright cylinder or box.
#include "physics/dynamics/DynamicsGeometry.h"
#include "sim/OBB.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/WTrigger.h"
#include "world/WTriggerManager.h"

namespace {

using Dynamics::Collision::Geometry;

// The body's reach and where it will be two steps ahead.
struct Probe {
    float radius;
    float reachSq;
    UMath::Vector3 step;
    UMath::Vector3 p;

    Probe(const IRigidBody* body, const WTrigger* trigger, float dt)
    {
        radius = body->GetRadius();
        const float reach = radius + 2.0f * dt * body->GetSpeed() + trigger->fPosRadius.w;
        reachSq = reach * reach;
        const UMath::Vector3& v = body->GetLinearVelocity();
        const UMath::Vector3& at = body->GetPosition();
        step = {v.x * 2.0f * dt, v.y * 2.0f * dt, v.z * 2.0f * dt};
        p = {at.x + step.x, at.y + step.y, at.z + step.z};
    }

    float DistSq(const UMath::Vector4& c) const
    {
        const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
        return dx * dx + dy * dy + dz * dz;
    }
    float XZDistSq(const UMath::Vector4& c) const
    {
        const float dx = p.x - c.x, dz = p.z - c.z;
        return dx * dx + dz * dz;
    }
    // The body's vertical span against the cylinder's.
    bool WithinHeight(const WTrigger* t) const
    {
        const float half = 0.5f * t->fHeight;
        return p.y + radius >= t->fPosRadius.y - half && p.y - radius < t->fPosRadius.y + half;
    }
};

bool DirectionFails(const IRigidBody* body, const WTrigger* trigger)
{
    return (trigger->fFlags & WTrigger::kDirectional) != 0 && !trigger->TestDirection(body->GetLinearVelocity());
}

UMath::Vector3 Centre(const WTrigger* t) { return {t->fPosRadius.x, t->fPosRadius.y, t->fPosRadius.z}; }

UMath::Vector3 HalfExtents(const WTrigger* t)
{
    return {0.5f * t->fMatRow0Width.w, 0.5f * t->fHeight, 0.5f * t->fMatRow2Length.w};
}

// The trigger's box, standing still.
Geometry TriggerBox(const WTrigger* trigger)
{
    UMath::Matrix4 m;
    trigger->MakeMatrix(m, false, false);
    Geometry box;
    box.Set(m, Centre(trigger), HalfExtents(trigger), Geometry::BOX, UMath::Vector3{0.0f, 0.0f, 0.0f});
    return box;
}

}  // namespace

int WTriggerManager::CheckCollideRB(const IRigidBody* body, const WTrigger* trigger, float dt) const
{
    const Probe probe(body, trigger, dt);
    if (trigger->fShape == WTrigger::kShape_Sphere) {
        if (probe.DistSq(trigger->fPosRadius) > probe.reachSq) return 0;
        return DirectionFails(body, trigger) ? 0 : 1;
    }
    if (probe.XZDistSq(trigger->fPosRadius) > probe.reachSq) return 0;
    if (DirectionFails(body, trigger)) return 0;
    switch (trigger->fShape) {
    case WTrigger::kShape_Cylinder:
        return probe.WithinHeight(trigger) ? 1 : 0;
    case WTrigger::kShape_Box: {
        // An overlap test on the face axes of both boxes: the contact finder
        // of the body collisions reports nothing for a box wholly inside another.
        UMath::Matrix4 m;
        body->GetMatrix4(m);
        OBB mine;
        mine.Reset(m, probe.p, body->GetDimension());
        UMath::Matrix4 axes;
        trigger->MakeMatrix(axes, false, false);
        OBB theirs;
        theirs.Reset(axes, Centre(trigger), HalfExtents(trigger));
        return mine.CheckOBBOverlap(theirs) ? 1 : 0;
    }
    default:
        return 0;
    }
}

int WTriggerManager::CheckCollideSRB(const IRigidBody* body, const WTrigger* trigger, float dt) const
{
    const Probe probe(body, trigger, dt);
    switch (trigger->fShape) {
    case WTrigger::kShape_Box: {
        // No reach test first: the sphere against the box decides.
        if (DirectionFails(body, trigger)) return 0;
        UMath::Matrix4 m;
        body->GetMatrix4(m);
        Geometry sphere;
        sphere.Set(m, probe.p, UMath::Vector3{probe.radius, probe.radius, probe.radius}, Geometry::SPHERE,
                   probe.step);
        Geometry box = TriggerBox(trigger);
        return Geometry::FindIntersection(&box, &sphere, &box) ? 1 : 0;
    }
    case WTrigger::kShape_Sphere:
        // An exact touch counts as outside here.
        if (probe.DistSq(trigger->fPosRadius) >= probe.reachSq) return 0;
        return DirectionFails(body, trigger) ? 0 : 1;
    case WTrigger::kShape_Cylinder:
        if (probe.XZDistSq(trigger->fPosRadius) >= probe.reachSq) return 0;
        if (DirectionFails(body, trigger)) return 0;
        return probe.WithinHeight(trigger) ? 1 : 0;
    default:
        return 0;
    }
}
