// The car passes the display frame calls for each view.
#pragma once

class eView;

// Every live car in the view; the shadow pass draws them with `shadow` 1.
void DrawTestCars(eView* view, int flags, int shadow);
// The cars not faded out of the view.
void DrawTestCars_NoFade(eView* view, int flags);
// The cars' light flares and exhaust flames.
void RenderVehicleFlares(eView* view, int flags, int type);
void RenderVehicleBackFire(eView* view);
