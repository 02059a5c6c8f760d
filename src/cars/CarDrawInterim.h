// The car drawing the display frame calls in each of its car passes.
// Interim: until the car rendering is built, the view's car passes submit
// each connected car's model (see CarRenderConnInterim.cpp), flares and
// flames submit nothing, and each pass is counted.
#pragma once

class eView;

// The cars of the view; the shadow pass draws them with `shadow` 1.
void DrawTestCars(eView* view, int flags, int shadow);
void DrawTestCars_NoFade(eView* view, int flags);
// The cars' light flares and exhaust flames.
void RenderVehicleFlares(eView* view, int flags, int type);
void RenderVehicleBackFire(eView* view);

namespace CarDrawInterim {
// Interim: passes made since the start, so a test can see which ran.
inline int sDrawTestCars = 0;
inline int sDrawTestCarsNoFade = 0;
}  // namespace CarDrawInterim
