// What a collider caches of the collision world: collision instances with
// their ground faces, barrier walls and the boxes of world objects.
// Interim: until the collider and the queries are built, every collider
// holds one ground instance whose one face is the plane y = 0; barriers and
// world boxes exist only where a caller hands them to a collider.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollisionRecords.h"

// Interim: a barrier is a vertical wall standing on the segment fPt0 -> fPt1,
// fHeight tall; collisions see it as a thin wall that faces the side the
// colliding shape's centre is on.
struct WCollisionBarrierListEntry {
    UMath::Vector3 fPt0;
    UMath::Vector3 fPt1;
    float fHeight;
    const Attrib::Collection* fSurfaceRef;  // the surface a contact reports, or null
};

// Interim: the ground instance every collider holds, and its one face (the plane y = 0).
const WCollisionInstance& WCollisionGroundInstance();
const WCollisionTri& WCollisionGroundFace();
// Interim: the surface the ground face reports (none by default), so a test
// can stand a wheel on a named surface.
void SetWCollisionGroundSurface(const Attrib::Collection* surface);
