// The players' car shadow maps: a camera aimed from the sun at the player's
// car with an orthographic projection fitted around the car's box, and the
// matrix that projects shadow receivers into the map.
#pragma once

#include "core/math/bVector.h"

class eView;

namespace Rendering {

class CarShadowMap {
public:
    // For a shadow-map view (5 to 8); keeps the last good projection when
    // the car is missing or its box is degenerate.
    static void updateView(eView* view);
    // Object space of l2w to the player's shadow-map coordinates.
    static void createTexGenMtx(float tgMtx[3][4], int playerId, const bMatrix4* l2w);

    static float msTexGenProjMtx[4][3][4];
};

}  // namespace Rendering
