// Producers the display frame calls whose own work comes later: the sun and
// the car shadow maps.
// Interim: each does nothing until its layer and producer are built.
#pragma once

#include "core/CoreTypes.h"
#include "core/math/bVector.h"
#include "render/ePoly.h"

class View;
class eView;

// Interim: no sun is placed.
void eRenderSun(View* view);

namespace Rendering {
class CarShadowMap {
public:
    // Interim: the shadow-map view is not placed.
    static void updateView(eView* view);
    // Interim: the player's shadow-map texture generation; the identity
    // until the car shadow map is built.
    static void createTexGenMtx(float (*mtx)[4], int player, const bMatrix4* localToWorld);
};
}  // namespace Rendering
