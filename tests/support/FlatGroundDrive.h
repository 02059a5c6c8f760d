// Cars on flat ground without a world: one wide asphalt face handed to a
// car's collider before each step (there is no world to gather it from).
#pragma once

#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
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

}  // namespace FlatGroundDrive
