// What a collider caches of the collision world: collision instances with
// their ground faces, barrier walls and the boxes of world objects.
// Interim: least forms of these records until the collision world is built;
// the only instance is the ground plane y = 0, and barriers and world boxes
// exist only where a caller hands them to a collider.
#pragma once

#include "core/umath/UMathTypes.h"
#include "world/WCollisionTri.h"

// Interim: a collision instance is its one ground face.
struct WCollisionInstance {
    WCollisionTri fGroundFace;
};

// Interim: a barrier is a vertical wall standing on the segment fPt0 -> fPt1,
// fHeight tall; collisions see it as a thin wall that faces the side the
// colliding shape's centre is on.
struct WCollisionBarrierListEntry {
    UMath::Vector3 fPt0;
    UMath::Vector3 fPt1;
    float fHeight;
    const Attrib::Collection* fSurfaceRef;  // the surface a contact reports, or null
};

// Interim: a world object's box: its axes (rows 0 to 2: right, up, forward),
// its foot in row 3 and its half extents.
struct WCollisionObject {
    UMath::Matrix4 fMat;
    UMath::Vector3 fDimensions;
    const Attrib::Collection* fSurfaceRef;
};

// Interim: the instance of the ground plane y = 0 that every collider holds.
const WCollisionInstance& WCollisionGroundInstance();
