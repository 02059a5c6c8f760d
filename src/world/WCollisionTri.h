// A collision triangle as the world hands it out: three world-space points,
// each followed by one word, so the points read as three UMath::Vector4.
#pragma once

#include "core/umath/UMathTypes.h"

namespace Attrib { class Collection; }

struct WCollisionTri {
    UMath::Vector3 fPt0;
    const Attrib::Collection* fSurfaceRef;  // surface attributes, or null
    UMath::Vector3 fPt1;
    unsigned int fFlags;
    UMath::Vector3 fPt2;
    unsigned int fSurface;  // surface index and flags
};
static_assert(sizeof(WCollisionTri) == 48);
