// The sun lighting and track-shadow mapping that the object-lit layers and
// the car layers share.
#pragma once

#include "core/math/bVector.h"
#include "host/gx/GX.h"
#include "host/gx/MTX.h"

namespace Rendering {

// Light 0 at the sun (given in world space), lighting colour 0 with the
// signed cosine around grey: the rasterised colour is 0.5 + 0.5 cos; fill
// and key in registers 0 and 1. Returns the sun in view space.
bVector3 SunLighting(const bMatrix4& worldView, const bVector3& sunWorld, GXColor fill, GXColor key);
// The specular texture's basis, half-way between the light (view space) and
// the viewing direction, after the object's model-view rotation.
void SpecularBasis(const bVector3& lightView, const bMatrix4& objectView, Mtx out);
bVector3 Normalised(const bVector3& v);
// World position to the track shadow texture over the rectangle min..max
// (x, y); a degenerate extent maps onto the texture's first texel.
bMatrix4 TrackShadowScaleOffset(const bVector2& min, const bVector2& max);

}  // namespace Rendering
