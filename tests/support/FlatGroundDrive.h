// A car driven on flat ground without a world: one wide asphalt face handed
// to the car's collider before each step (there is no world to gather it
// from), and the step of the car, its engine, its suspension and the rigid
// bodies at a fixed 1/60 s.
#pragma once

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "events/EventSys.h"
#include "physics/Behavior.h"
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "sim/SimInternal.h"
#include "sim/interfaces/IRigidBody.h"
#include "world/WCollider.h"

namespace FlatGroundDrive {

constexpr float kDt = 1.0f / 60.0f;

inline const Attrib::Collection* Asphalt()
{
    return Attrib::FindCollection(Attrib::StringHash32("simsurface"), Attrib::StringHash32("asphalt"));
}

inline void LayGround(IRigidBody& body)
{
    WCollider* collider = body.GetWCollider();
    collider->fTriList.clear_all();
    WCollisionTri face{};
    face.fPt0 = {-5000.0f, 0.0f, -5000.0f};
    face.fPt1 = {0.0f, 0.0f, 5000.0f};
    face.fPt2 = {5000.0f, 0.0f, -5000.0f};
    face.fSurfaceRef = Asphalt();
    collider->fTriList.add_tri(face);
}

// One step; the events it posted are left in the queues.
inline void Step(PVehicle& car, Behavior& engine, Behavior& suspension)
{
    LayGround(*car.GetRigidBody());
    Sim::Internal::mTime += kDt;
    car.OnTaskSimulate(kDt);
    engine.OnTaskSimulate(kDt);
    suspension.OnTaskSimulate(kDt);
    RigidBody::PushSP(nullptr);
    RigidBody::Update(kDt);
    RigidBody::PopSP();
}

}  // namespace FlatGroundDrive
